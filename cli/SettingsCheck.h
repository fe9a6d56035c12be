#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "cli/CliOptions.h"
#include "settings/SettingsFile.h"

// A settings file read as the window's "Load" reads it, on a new record, and
// the lines that Load would not take as they stand.

struct TReplacedLine {
    int line = 0;              // 1 to 8
    std::optional<int> value;  // the file's number; none when the line is unusable
    int becomes = 0;           // what the record holds after Load
    QString text;              // one line for the user
};

struct TLoadedFile {
    TSettingsValues values;  // the lines as read
    TExServo record;         // a new record after Load
    std::vector<TReplacedLine> replaced;
};

// Throws EInOutError when the file cannot be opened or read.
TLoadedFile LoadSettingsFile(const QString& path);

// The value of a setting in a record, as the window shows it (Limit: the index).
int SettingValue(const TExServo& record, TSettingName name);
// Applies one value through the record's setters.
void ApplySetting(TExServo& record, TSettingName name, int value);
