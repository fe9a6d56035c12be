#pragma once
#include <QJsonArray>
#include <QString>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/CliOptions.h"
#include "cli/Outcome.h"
#include "cli/SettingsCheck.h"

// The settings files of the commands: one read (standard input for "-") as Load
// takes it, one written whole, and the files a command would write checked
// before anything is sent.

// A file name as shown: in the run's language, or as JSON names it in every
// language.
QString ShownFile(const std::string& path, bool forJson = false);

// A settings file as Load takes it, or why it could not be read.
struct TLoad {
    std::optional<TLoadedFile> file;
    TOutcome outcome = TOutcome::Done;  // with no file: Usage or File
    QString error;
};
TLoad LoadSettings(const std::string& path, std::FILE* input);

// The lines Load would replace or keep, for JSON.
QJsonArray ReplacedArray(const TLoadedFile& file);

// Why the command may not write its output file or its backup where they are
// named; empty when both have a place to go. `input` is the standard input that
// "-" reads, which a backup must not be.
QString TargetRefusal(const TCliOptions& options, std::FILE* input);

// Writes a settings file whole; the error line when it could not.
QString SaveSettingsFile(const std::string& path, const TSettingsValues& values);

// Where --backup saves: the file named, or a new file in the folder named,
// called after the port (or the device) and the time.
std::string BackupPath(const TCliOptions& options, const QString& device);
