#include "cli/SettingsCheck.h"

#include <algorithm>
#include <array>

#include "cli/CliText.h"

namespace {

// The settings' names are the same in every language; the limits' are words.
constexpr std::array<const char*, kSettingsLineCount> kLineNames = {
    "PulseStretch",
    "Speed",
    "Punch",
    "DeadBandWidth",
    "Damping",
    "ProtectionTimer",
    QT_TRANSLATE_NOOP("CliText", "upper limit"),
    QT_TRANSLATE_NOOP("CliText", "lower limit")};

constexpr std::array<TSettingName, 6> kLineSettings = {
    TSettingName::PulseStretch,  TSettingName::Speed,   TSettingName::Punch,
    TSettingName::DeadBandWidth, TSettingName::Damping, TSettingName::ProtectionTimer};

std::array<int, kSettingsLineCount> Lines(const TSettingsValues& v) {
    return {v.Stretch, v.Speed,           v.Punch,     v.DeadBand,
            v.Damping, v.ProtectionTimer, v.LimitHigh, v.LimitLow};
}

QString Rule(int line) {
    if (line <= 6)
        return SettingRange(kLineSettings[std::size_t(line - 1)]);
    if (line == 7)
        return CliText::tr("%1 to %2 in steps of %3, adding up to %4 with line 8")
            .arg(kLimitHighMin)
            .arg(kLimitHighMax)
            .arg(kLimitStep)
            .arg(kLimitHighMin + kLimitLowMax);
    return CliText::tr("%1 to %2 in steps of %3, adding up to %4 with line 7")
        .arg(kLimitLowMin)
        .arg(kLimitLowMax)
        .arg(kLimitStep)
        .arg(kLimitHighMin + kLimitLowMax);
}

// Punch and ProtectionTimer keep what they had; the others take a fallback.
bool KeepsValue(int line) {
    return line == 3 || line == 6;
}

TReplacedLine Replaced(int line, int value, int stored) {
    TReplacedLine r;
    r.line = line;
    if (value != kUnusableSettingLine)
        r.value = value;
    if (!KeepsValue(line))
        r.becomes = stored;
    const QString name = CliText::tr(kLineNames[static_cast<std::size_t>(line - 1)]);
    const QString what =
        r.value ? CliText::tr("%1 is outside the range (%2)").arg(value).arg(Rule(line))
                : CliText::tr("no usable number (range: %1)").arg(Rule(line));
    const QString load = KeepsValue(line) ? CliText::tr("Load keeps the current %1").arg(name)
                                          : CliText::tr("Load would use %1").arg(stored);
    r.text = CliText::tr("line %1 (%2): %3; %4").arg(line).arg(name, what, load);
    return r;
}

// A pair stands for a Limit only when both limits are that one index's: a pair
// taken from one usable half would change the other, which nobody gave.
bool LimitInRange(const TSettingsValues& v) {
    const int index = (v.LimitHigh - kLimitHighMin) / kLimitStep;
    return IsLimitIndex(index) && v.LimitHigh == kLimitHighMin + kLimitStep * index &&
           v.LimitLow == kLimitLowMax - kLimitStep * index;
}

}  // namespace

TLoadedFile CheckSettingsFile(const TSettingsValues& values) {
    TLoadedFile loaded;
    loaded.values = values;
    TRecordSetters setters(loaded.record);
    ApplySettingsValues(values, setters);
    const auto read = Lines(values);
    const auto stored = Lines(SettingsValuesOf(loaded.record));
    for (int i = 0; i < kSettingsLineCount; ++i) {
        const std::size_t at = std::size_t(i);
        // A setting line against its range, not against what a new record holds:
        // a 0 that Load keeps in a new record would otherwise look taken.
        const bool replaced =
            i < 6 ? !SettingAccepts(kLineSettings[at], read[at]) : read[at] != stored[at];
        if (!replaced)
            continue;
        loaded.replaced.push_back(Replaced(i + 1, read[at], stored[at]));
        if (KeepsValue(i + 1))
            loaded.kept.push_back(kLineSettings[at]);
    }
    return loaded;
}

std::vector<TSettingName> OutsideRanges(const TSettingsValues& v) {
    std::vector<TSettingName> outside;
    const auto lines = Lines(v);
    for (std::size_t i = 0; i < kLineSettings.size(); ++i)
        if (!SettingAccepts(kLineSettings[i], lines[i]))
            outside.push_back(kLineSettings[i]);
    if (!LimitInRange(v))
        outside.push_back(TSettingName::Limit);
    return outside;
}

int SettingValue(const TExServo& record, TSettingName name) {
    switch (name) {
        case TSettingName::PulseStretch:
            return record.Stretch;
        case TSettingName::Speed:
            return record.Speed;
        case TSettingName::Punch:
            return record.Punch;
        case TSettingName::DeadBandWidth:
            return record.DeadBand;
        case TSettingName::Damping:
            return record.Damping;
        case TSettingName::ProtectionTimer:
            return record.ProtectionTimer;
        case TSettingName::Limit:
            return LimitIndex(record);
    }
    return 0;
}

std::optional<int> HeldValue(const TSettingsValues& v, TSettingName name) {
    if (name != TSettingName::Limit) {
        const auto at = std::find(kLineSettings.begin(), kLineSettings.end(), name);
        return Lines(v)[std::size_t(at - kLineSettings.begin())];
    }
    if (!LimitInRange(v))
        return std::nullopt;
    return LimitIndexFromPair(v.LimitHigh, v.LimitLow);
}

void ApplySetting(TExServo& record, TSettingName name, int value) {
    TRecordSetters setters(record);
    switch (name) {
        case TSettingName::PulseStretch:
            return setters.ApplyStretch(value);
        case TSettingName::Speed:
            return setters.ApplySpeed(value);
        case TSettingName::Punch:
            return setters.ApplyPunch(value);
        case TSettingName::DeadBandWidth:
            return setters.ApplyDeadBand(value);
        case TSettingName::Damping:
            return setters.ApplyDamping(value);
        case TSettingName::ProtectionTimer:
            return setters.ApplyProtectionTimer(value);
        case TSettingName::Limit:
            return setters.ApplyLimit(value);
    }
}

void TRecordingSetters::ApplyStretch(int value) {
    held_.Stretch = value;
    setters_.ApplyStretch(value);
}
void TRecordingSetters::ApplySpeed(int value) {
    held_.Speed = value;
    setters_.ApplySpeed(value);
}
void TRecordingSetters::ApplyPunch(int value) {
    held_.Punch = value;
    setters_.ApplyPunch(value);
}
void TRecordingSetters::ApplyDeadBand(int value) {
    held_.DeadBand = value;
    setters_.ApplyDeadBand(value);
}
void TRecordingSetters::ApplyDamping(int value) {
    held_.Damping = value;
    setters_.ApplyDamping(value);
}
void TRecordingSetters::ApplyProtectionTimer(int value) {
    held_.ProtectionTimer = value;
    setters_.ApplyProtectionTimer(value);
}
void TRecordingSetters::ApplyLimit(int index) {
    held_.LimitHigh = kLimitHighMin + kLimitStep * index;
    held_.LimitLow = kLimitLowMax - kLimitStep * index;
    setters_.ApplyLimit(index);
}
void TRecordingSetters::ApplyLimitPair(int high, int low) {
    held_.LimitHigh = high;
    held_.LimitLow = low;
    setters_.ApplyLimitPair(high, low);
}
