#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "settings/SettingsTable.h"

// The command line of kestrune-cli, parsed and checked before anything is opened.

enum class TCliCommand {
    None,
#define KESTRUNE_CLI_COMMAND(id, ...) id,
#include "cli/CliTable.def"
};

// One --set NAME=VALUE, its value already within the setting's rules (either
// width of the limit arrives here as the index it stands for).
struct TSetValue {
    TSettingName name;
    int value;
    // The limit alone: which of its two widths the user gave (the index gives both).
    bool givesHigh = true;
    bool givesLow = true;
};

// The port as given: COMn (number set) or a device path of the system's own.
struct TPortArgument {
    QString text = QStringLiteral("COM1");
    int number = 1;  // 0 for a device path
    QString device;  // the path, for a device path
};

// "-" as a file: standard input, or for read -o standard output.
inline const std::string kStandardStream = "-";

struct TCliOptions {
    TCliCommand command = TCliCommand::None;
    bool help = false;
    bool helpSettings = false;  // --help settings: the table of the seven settings
    bool version = false;
    // File names are the bytes given on the command line, whatever they are.
    std::vector<std::string> files;  // the command's file arguments
    TPortArgument port;
    bool adapter = false;
    int retries = 0;
    int timeoutMs = 3000;
    bool json = false;
    bool hex = false;
    bool quiet = false;    // -q: errors only
    bool verbose = false;  // -v: every exchange step
    std::string output;    // read -o
    std::vector<TSetValue> sets;
    bool verify = false;
    std::string backup;  // a file, or a folder (an existing one, or a name ending in '/')
    bool force = false;  // --backup may replace an existing file
    bool dryRun = false;
    bool each = false;
};

// One row of the table in cli/CliTable.def.
struct TCliOptionInfo {
    const char* name;       // --port
    const char* shortName;  // -o, or ""
    const char* value;      // what it takes, or "" for a flag
    const char* commands;   // the commands that take it, separated by blanks
    const char* help;
    bool TCliOptions::*flag;  // what a flag sets; none for an option with a value
};
struct TCliCommandInfo {
    TCliCommand command;
    const char* name;
    const char* arguments;
    int fewestFiles;
    int mostFiles;
    const char* help;
};
std::vector<TCliOptionInfo> CliOptionTable();
std::vector<TCliCommandInfo> CliCommandTable();

constexpr int kMinTimeoutMs = 1;
constexpr int kMaxTimeoutMs = 600'000;
constexpr int kMaxRetries = 1000;
constexpr int kMaxComPort = 255;

struct TParsedCommandLine {
    std::optional<TCliOptions> options;
    QString error;      // one line, when options is empty
    bool json = false;  // --json was given, even on a command line that is refused
    // The command named, also on a command line that is refused; None when it
    // names none.
    TCliCommand command = TCliCommand::None;
};

// args without the program's name, as the bytes the system gave.
TParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
// The same with names as text (encoded as the file layer takes them).
TParsedCommandLine ParseCommandLine(const QStringList& args);

QString CommandName(TCliCommand command);
// "1 to 10", "1 or 2", "0 to 50".
QString SettingRange(TSettingName name);
