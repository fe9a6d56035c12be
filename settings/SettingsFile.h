#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/DataFolder.h"
#include "platform/core/Exception.h"
#include "platform/core/Files.h"
#include "settings/SettingsRules.h"

// A file that cannot be opened, read, created or written. The message names
// the problem and the file; SystemError() is what the system said, if anything.
class EInOutError : public Exception {
  public:
    using Exception::Exception;
};

constexpr int kSettingsLineCount = kLimitLow.line;  // "Save" and "Load"
constexpr int kLastSettingsLineCount = 9;           // the eight lines and the port number
// The longest line that can be read as a number; a longer one is unusable.
// A reader takes no more than its lines could fill at that length (with CR LF),
// so a huge file costs no more than a small one, and lines past that are missing.
constexpr std::size_t kMaxLineLength = 4096;
constexpr std::size_t ReadBudget(int lineCount) {
    return std::size_t(lineCount) * (kMaxLineLength + 2);
}

// The record's values, with the port number for the last-settings file.
TSettingsValues SettingsValuesOf(const TExServo& servo, int portNumber = kUnusablePortLine);

// Lines 1 to 8 through the setters: the six settings in order, then the limit pair.
void ApplySettingsValues(const TSettingsValues& values, ISettingsSetters& setters);

// The text of a settings file (8 lines) or of the last-settings file (9 lines):
// one decimal number per line, each line ended by CR LF.
QByteArray SettingsFileText(const TSettingsValues& values);
QByteArray LastSettingsFileText(const TSettingsValues& values);

// The first `lineCount` lines of a file's text as values. CR LF, LF and CR all
// end a line; text past the read budget is not looked at.
TSettingsValues ParseSettingsText(std::string_view text, int lineCount);

// Paths are the bytes the system uses (a folder name need not be UTF-8); the
// QString forms take a name as a file dialog gives it.
std::string NativePath(const QString& path);
QString DisplayPath(const std::string& path);

// Reads lines 1 to 8 of a settings file; throws EInOutError when it cannot be
// opened or read.
TSettingsValues ReadSettingsFile(const std::string& path);
TSettingsValues ReadSettingsFile(const QString& path);
// Reads lines 1 to 9 of the last-settings file. Nothing when there is no file
// (nothing by that name, or a folder, a pipe or a device in its place); throws
// EInOutError when a file that is there cannot be opened or read (no
// permission, a read error).
std::optional<TSettingsValues> ReadLastSettingsFile(const std::string& path);
std::optional<TSettingsValues> ReadLastSettingsFile(const QString& path);

// A chosen name without an extension (no dot after the last '/') gets ".txt".
std::string WithDefaultExtension(const std::string& fileName);
QString WithDefaultExtension(const QString& fileName);

// Replaces the file's contents as a whole (ReplaceFileContents): a failure
// part-way leaves the old file as it was, and only a regular file, or the
// regular file a link names, is ever replaced. Throws EInOutError.
void WriteFileSafely(const std::string& path, const QByteArray& contents);
void WriteFileSafely(const QString& path, const QByteArray& contents);
