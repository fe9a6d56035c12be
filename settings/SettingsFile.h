#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/core/Exception.h"
#include "settings/SettingsRules.h"

// A file that cannot be opened, read, created or written. The message names
// the problem and the file.
class EInOutError : public Exception {
  public:
    using Exception::Exception;
};

// The last-settings file beside the program.
inline constexpr char kLastSettingsFileName[] = "Kestrune.ini";

constexpr int kSettingsLineCount = 8;      // "Save" and "Load"
constexpr int kLastSettingsLineCount = 9;  // the eight lines and the port number
// What an empty, missing or non-numeric line gives.
constexpr int kUnusableSettingLine = -1;
constexpr int kUnusablePortLine = 1;

// The lines of either file, in file order. Read from a file, an unusable line
// holds its fallback.
struct TSettingsValues {
    int Stretch = kUnusableSettingLine;
    int Speed = kUnusableSettingLine;
    int Punch = kUnusableSettingLine;
    int DeadBand = kUnusableSettingLine;
    int Damping = kUnusableSettingLine;
    int ProtectionTimer = kUnusableSettingLine;
    int LimitHigh = kUnusableSettingLine;
    int LimitLow = kUnusableSettingLine;
    int PortNumber = kUnusablePortLine;  // the last-settings file only

    bool operator==(const TSettingsValues&) const = default;
};

// The record's values, with the port number for the last-settings file.
TSettingsValues SettingsValuesOf(const TExServo& servo, int portNumber = kUnusablePortLine);

// Lines 1 to 8 through the setters: the six settings in order, then the limit pair.
void ApplySettingsValues(const TSettingsValues& values, ISettingsSetters& setters);

// The text of a settings file (8 lines) or of the last-settings file (9 lines):
// one decimal number per line, each line ended by CR LF.
QByteArray SettingsFileText(const TSettingsValues& values);
QByteArray LastSettingsFileText(const TSettingsValues& values);

// Reads lines 1 to 8 of a settings file; throws EInOutError when it cannot be
// opened or read.
TSettingsValues ReadSettingsFile(const QString& path);
// Reads lines 1 to 9 of the last-settings file. Nothing when it cannot be
// opened; throws EInOutError when a read fails after it has been opened.
std::optional<TSettingsValues> ReadLastSettingsFile(const QString& path);

// A chosen name without an extension (no dot after the last '/') gets ".txt".
QString WithDefaultExtension(const QString& fileName);

// Replaces the file's contents as a whole: the text goes to a temporary file in
// the same folder, which is flushed and then renamed over the old file, so a
// failure part-way leaves the old file as it was. Throws EInOutError.
void WriteFileSafely(const QString& path, const QByteArray& contents);

// Test seam: every write after this many bytes of one file fails, as on a full
// disk. A negative limit, the default, lifts it.
void SetFileWriteLimit(qint64 bytes);
