#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The command line of kestrune-cli, parsed and checked before anything is opened.

enum class TCliCommand { None, Ports, Read, Program, Reset, Show, Diff };

// The seven settings by the window's names, in the window's order.
enum class TSettingName {
    PulseStretch,
    Speed,
    Punch,
    DeadBandWidth,
    Damping,
    ProtectionTimer,
    Limit
};
inline constexpr int kSettingNameCount = 7;

// One --set NAME=VALUE, its value already within the setting's rules.
struct TSetValue {
    TSettingName name;
    int value;
};

// The port as given: COMn (number set) or a device path of the system's own.
struct TPortArgument {
    QString text = QStringLiteral("COM1");
    int number = 1;  // 0 for a device path
    QString device;  // the path, for a device path
};

struct TCliOptions {
    TCliCommand command = TCliCommand::None;
    bool help = false;
    bool version = false;
    QStringList files;  // the command's file arguments
    TPortArgument port;
    bool adapter = false;
    int retries = 0;
    int timeoutMs = 3000;
    bool json = false;
    bool hex = false;
    QString output;  // read -o
    std::vector<TSetValue> sets;
    bool verify = false;
    QString backup;
    bool each = false;
};

constexpr int kMinTimeoutMs = 1;
constexpr int kMaxTimeoutMs = 600'000;
constexpr int kMaxRetries = 1000;
constexpr int kMaxComPort = 255;

struct TParsedCommandLine {
    std::optional<TCliOptions> options;
    QString error;  // one line, when options is empty
};

// args without the program's name.
TParsedCommandLine ParseCommandLine(const QStringList& args);

QString CommandName(TCliCommand command);
QString SettingName(TSettingName name);
std::optional<TSettingName> SettingFromName(const QString& name);
// "1 to 10", "1 or 2", "0 to 50".
QString SettingRange(TSettingName name);
bool SettingAccepts(TSettingName name, int value);
