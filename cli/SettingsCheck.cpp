#include "cli/SettingsCheck.h"

#include "cli/CliText.h"

namespace {

// One line of a settings file: a setting's, or one of the limit's two widths.
struct TFileLine {
    const TSettingRow* setting;
    const TLimitLine* width;
    int TSettingsValues::*value;
    int line;
};

std::vector<TFileLine> FileLines() {
    std::vector<TFileLine> lines;
    for (const TSettingRow& row : kSettingRows)
        if (row.value)
            lines.push_back({&row, nullptr, row.value, row.line});
    for (const TLimitLine* width : {&kLimitHigh, &kLimitLow})
        lines.push_back({nullptr, width, width->value, width->line});
    return lines;
}

// The settings' names are the same in every language; the limits' are words.
QString LineName(const TFileLine& l) {
    if (l.setting)
        return SettingName(l.setting->id);
    return l.width == &kLimitHigh ? CliText::tr("upper limit") : CliText::tr("lower limit");
}

QString Rule(const TFileLine& l) {
    if (l.setting)
        return SettingRange(l.setting->id);
    const int sum = kLimitHigh.atZero + kLimitLow.atZero;
    const QString rule = l.width == &kLimitHigh
                             ? CliText::tr("%1 to %2 in steps of %3, adding up to %4 with line 8")
                             : CliText::tr("%1 to %2 in steps of %3, adding up to %4 with line 7");
    return rule.arg(l.width->Least()).arg(l.width->Greatest()).arg(kLimitStep).arg(sum);
}

bool KeepsValue(const TFileLine& l) {
    return l.setting && l.setting->Keeps();
}

TReplacedLine Replaced(const TFileLine& l, int value, int stored) {
    TReplacedLine r;
    r.line = l.line;
    if (value != kUnusableSettingLine)
        r.value = value;
    if (!KeepsValue(l))
        r.becomes = stored;
    const QString name = LineName(l);
    const QString what = r.value
                             ? CliText::tr("%1 is outside the range (%2)").arg(value).arg(Rule(l))
                             : CliText::tr("no usable number (range: %1)").arg(Rule(l));
    const QString load = KeepsValue(l) ? CliText::tr("Load keeps the current %1").arg(name)
                                       : CliText::tr("Load would use %1").arg(stored);
    r.text = CliText::tr("line %1 (%2): %3; %4").arg(l.line).arg(name, what, load);
    return r;
}

// A pair stands for a Limit only when both limits are that one index's: a pair
// taken from one usable half would change the other, which nobody gave.
bool LimitInRange(const TSettingsValues& v) {
    const int index = (v.LimitHigh - kLimitHigh.atZero) / kLimitHigh.perIndex;
    return IsLimitIndex(index) && v.LimitHigh == kLimitHigh.At(index) &&
           v.LimitLow == kLimitLow.At(index);
}

}  // namespace

TLoadedFile CheckSettingsFile(const TSettingsValues& values) {
    TLoadedFile loaded;
    loaded.values = values;
    TRecordSetters setters(loaded.record);
    ApplySettingsValues(values, setters);
    const TSettingsValues stored = SettingsValuesOf(loaded.record);
    for (const TFileLine& l : FileLines()) {
        const int read = values.*l.value;
        // A setting line against its range, not against what a new record holds:
        // a 0 that Load keeps in a new record would otherwise look taken.
        const bool replaced = l.setting ? !l.setting->Accepts(read) : read != stored.*l.value;
        if (!replaced)
            continue;
        loaded.replaced.push_back(Replaced(l, read, stored.*l.value));
        if (KeepsValue(l))
            loaded.kept.push_back(l.setting->id);
    }
    return loaded;
}

std::vector<TSettingName> OutsideRanges(const TSettingsValues& v) {
    std::vector<TSettingName> outside;
    for (const TSettingRow& row : kSettingRows)
        if (row.value && !row.Accepts(v.*row.value))
            outside.push_back(row.id);
    if (!LimitInRange(v))
        outside.push_back(kLimitSetting);
    return outside;
}

int SettingValue(const TExServo& record, TSettingName name) {
    const TSettingRow& row = SettingRow(name);
    return row.field ? record.*row.field : LimitIndex(record);
}

std::optional<int> HeldValue(const TSettingsValues& v, TSettingName name) {
    const TSettingRow& row = SettingRow(name);
    if (row.value)
        return v.*row.value;
    if (!LimitInRange(v))
        return std::nullopt;
    return LimitIndexFromPair(v.LimitHigh, v.LimitLow);
}

void ApplySetting(TExServo& record, TSettingName name, int value) {
    TRecordSetters setters(record);
    (setters.*SettingRow(name).apply)(value);
}
