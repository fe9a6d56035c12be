#pragma once
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "settings/SettingsFile.h"

// Settings as a file or a servo holds them, checked against the ranges, and what
// the window's setters make of them.

struct TReplacedLine {
    int line = 0;                // 1 to 8
    std::optional<int> value;    // the file's number; none when the line is unusable
    std::optional<int> becomes;  // what Load stores; none when Load keeps the current value
    QString text;                // one line for the user
};

struct TLoadedFile {
    TSettingsValues values;  // the lines as read
    TExServo record;         // a new record after Load; a kept setting stays 0 here
    std::vector<TReplacedLine> replaced;
    std::vector<TSettingName> kept;  // Load keeps the current value of these
};

// The lines of a settings file as Load would take them: lines 1 to 6 outside
// their ranges, and limit lines that Load would change, are replaced or kept.
TLoadedFile CheckSettingsFile(const TSettingsValues& values);

// The settings whose values lie outside their ranges, so that the setters would
// put in a value of their own (a fallback, the old value, or the limit's
// fallback index). The limit's pair is outside unless both widths are in range
// and stand for one index.
std::vector<TSettingName> OutsideRanges(const TSettingsValues& values);

// The value of a setting in a record, as the window shows it (the limit: its index).
int SettingValue(const TExServo& record, TSettingName name);
// The value of a setting as held (the limit: the index its pair stands for; none
// when the pair is outside its range).
std::optional<int> HeldValue(const TSettingsValues& values, TSettingName name);
// Applies one value through the record's setters.
void ApplySetting(TExServo& record, TSettingName name, int value);
