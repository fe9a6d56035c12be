#include "cli/SettingsCheck.h"

#include <array>

namespace {

constexpr std::array<const char*, kSettingsLineCount> kLineNames = {
    "PulseStretch", "Speed",           "Punch",       "DeadBandWidth",
    "Damping",      "ProtectionTimer", "upper limit", "lower limit"};

// The line's value as read, and what the record took from it.
struct TLine {
    int value;
    int stored;
};

std::array<TLine, kSettingsLineCount> Lines(const TSettingsValues& v, const TExServo& r) {
    return {{{v.Stretch, r.Stretch},
             {v.Speed, r.Speed},
             {v.Punch, r.Punch},
             {v.DeadBand, r.DeadBand},
             {v.Damping, r.Damping},
             {v.ProtectionTimer, r.ProtectionTimer},
             {v.LimitHigh, r.LimitHigh},
             {v.LimitLow, r.LimitLow}}};
}

QString Rule(int line) {
    switch (line) {
        case 1:
            return SettingRange(TSettingName::PulseStretch);
        case 2:
            return SettingRange(TSettingName::Speed);
        case 3:
            return SettingRange(TSettingName::Punch);
        case 4:
            return SettingRange(TSettingName::DeadBandWidth);
        case 5:
            return SettingRange(TSettingName::Damping);
        case 6:
            return SettingRange(TSettingName::ProtectionTimer);
        case 7:
            return QStringLiteral("%1 to %2 in steps of %3, with line 8 making %4")
                .arg(kLimitHighMin)
                .arg(kLimitHighMax)
                .arg(kLimitStep)
                .arg(kLimitHighMin + kLimitLowMax);
        default:
            return QStringLiteral("%1 to %2 in steps of %3, with line 7 making %4")
                .arg(kLimitLowMin)
                .arg(kLimitLowMax)
                .arg(kLimitStep)
                .arg(kLimitHighMin + kLimitLowMax);
    }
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
    r.becomes = stored;
    const QString name = QLatin1String(kLineNames[static_cast<std::size_t>(line - 1)]);
    const QString what = r.value ? QStringLiteral("%1 is not %2").arg(value).arg(Rule(line))
                                 : QStringLiteral("no usable number (%1)").arg(Rule(line));
    const QString load = KeepsValue(line) ? QStringLiteral("Load keeps the current %1").arg(name)
                                          : QStringLiteral("Load takes %1").arg(stored);
    r.text = QStringLiteral("line %1 (%2): %3; %4").arg(line).arg(name, what, load);
    return r;
}

}  // namespace

TLoadedFile LoadSettingsFile(const QString& path) {
    TLoadedFile loaded;
    loaded.values = ReadSettingsFile(path);
    TRecordSetters setters(loaded.record);
    ApplySettingsValues(loaded.values, setters);
    const auto lines = Lines(loaded.values, loaded.record);
    for (int i = 0; i < kSettingsLineCount; ++i) {
        const TLine& l = lines[static_cast<std::size_t>(i)];
        if (l.value != l.stored)
            loaded.replaced.push_back(Replaced(i + 1, l.value, l.stored));
    }
    return loaded;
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
