#include "cli/CliOptions.h"

#include <array>

#include "settings/NumberText.h"
#include "settings/SettingsRules.h"

namespace {

struct TCommandInfo {
    TCliCommand command;
    const char* name;
    int minFiles;
    int maxFiles;
};

constexpr std::array<TCommandInfo, 6> kCommands = {{
    {TCliCommand::Ports, "ports", 0, 0},
    {TCliCommand::Read, "read", 0, 0},
    {TCliCommand::Program, "program", 0, 1},
    {TCliCommand::Reset, "reset", 0, 0},
    {TCliCommand::Show, "show", 1, 1},
    {TCliCommand::Diff, "diff", 2, 2},
}};

constexpr std::array<const char*, kSettingNameCount> kSettingNames = {
    "PulseStretch", "Speed", "Punch", "DeadBandWidth", "Damping", "ProtectionTimer", "Limit"};

// Which commands take an option: a bit per command, in TCliCommand order.
constexpr unsigned Bit(TCliCommand command) {
    return 1u << static_cast<unsigned>(command);
}
constexpr unsigned kDeviceCommands =
    Bit(TCliCommand::Read) | Bit(TCliCommand::Program) | Bit(TCliCommand::Reset);
constexpr unsigned kAllCommands =
    kDeviceCommands | Bit(TCliCommand::Ports) | Bit(TCliCommand::Show) | Bit(TCliCommand::Diff);

struct TOptionInfo {
    const char* name;
    const char* shortName;
    bool takesValue;
    unsigned commands;
};

constexpr std::array<TOptionInfo, 11> kOptions = {{
    {"--port", nullptr, true, kDeviceCommands},
    {"--adapter", nullptr, false, kDeviceCommands},
    {"--retries", nullptr, true, kDeviceCommands},
    {"--timeout", nullptr, true, kDeviceCommands},
    {"--json", nullptr, false, kAllCommands},
    {"--hex", nullptr, false, kDeviceCommands},
    {"--output", "-o", true, Bit(TCliCommand::Read)},
    {"--set", nullptr, true, Bit(TCliCommand::Program)},
    {"--verify", nullptr, false, Bit(TCliCommand::Program) | Bit(TCliCommand::Reset)},
    {"--backup", nullptr, true, Bit(TCliCommand::Program) | Bit(TCliCommand::Reset)},
    {"--each", nullptr, false, Bit(TCliCommand::Program)},
}};

const TOptionInfo* FindOption(const QString& name) {
    for (const TOptionInfo& option : kOptions)
        if (name == QLatin1String(option.name) ||
            (option.shortName && name == QLatin1String(option.shortName)))
            return &option;
    return nullptr;
}

std::optional<int> WholeNumberIn(const QString& text, int least, int greatest) {
    const std::optional<int> value = ParseWholeNumber(text);
    if (!value || *value < least || *value > greatest)
        return std::nullopt;
    return value;
}

// "COMn" (any case, n from 1 without leading zeros) or a path with a '/'.
std::optional<TPortArgument> PortFromText(const QString& text) {
    TPortArgument port;
    port.text = text;
    if (text.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        const QString digits = text.mid(3);
        bool digitsOnly = !digits.isEmpty() && digits[0] != QLatin1Char('0');
        for (QChar c : digits)
            digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const std::optional<int> number =
            digitsOnly ? WholeNumberIn(digits, 1, kMaxComPort) : std::nullopt;
        if (!number)
            return std::nullopt;
        port.text = QStringLiteral("COM%1").arg(*number);
        port.number = *number;
        return port;
    }
    if (!text.contains(QLatin1Char('/')))
        return std::nullopt;
    port.number = 0;
    port.device = text;
    return port;
}

class TParser {
  public:
    explicit TParser(const QStringList& args) : args_(args) {}

    TParsedCommandLine Run() {
        bool optionsEnded = false;
        QStringList positional;
        for (index_ = 0; index_ < args_.size(); ++index_) {
            const QString arg = args_[index_];
            if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
                positional << arg;
                continue;
            }
            if (arg == QLatin1String("--")) {
                optionsEnded = true;
                continue;
            }
            if (!TakeOption(arg))
                return Failed();
        }
        if (!positional.isEmpty()) {
            const QString name = positional.takeFirst();
            for (const TCommandInfo& info : kCommands)
                if (name == QLatin1String(info.name))
                    command_ = &info;
            if (!command_)
                return Fail(
                    QStringLiteral("unknown command \"%1\" (commands: ports, read, program, "
                                   "reset, show, diff; see kestrune-cli --help)")
                        .arg(name));
            options_.command = command_->command;
        }
        if (options_.help || options_.version)
            return Done();
        if (!command_)
            return Fail(QStringLiteral("no command given (see kestrune-cli --help)"));
        for (const QString& option : given_) {
            const TOptionInfo* info = FindOption(option);
            if (!(info->commands & Bit(command_->command)))
                return Fail(QStringLiteral("%1 does not take %2 (see kestrune-cli %1 --help)")
                                .arg(QLatin1String(command_->name), option));
        }
        if (positional.size() < command_->minFiles || positional.size() > command_->maxFiles)
            return Fail(FileCountError(positional));
        options_.files = positional;
        return CheckCombinations();
    }

  private:
    bool TakeOption(const QString& arg) {
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options_.help = true;
            return true;
        }
        if (arg == QLatin1String("--version")) {
            options_.version = true;
            return true;
        }
        QString name = arg;
        std::optional<QString> inlineValue;
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        if (arg.startsWith(QLatin1String("--")) && equals > 0) {
            name = arg.left(equals);
            inlineValue = arg.mid(equals + 1);
        }
        const TOptionInfo* info = FindOption(name);
        if (!info) {
            error_ = QStringLiteral("unknown option %1 (see kestrune-cli --help)").arg(name);
            return false;
        }
        const QString canonical = QLatin1String(info->name);
        given_ << canonical;
        if (!info->takesValue) {
            if (inlineValue) {
                error_ = QStringLiteral("%1 takes no value").arg(canonical);
                return false;
            }
            return TakeFlag(canonical);
        }
        QString value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (index_ + 1 < args_.size()) {
            value = args_[++index_];
        } else {
            error_ = QStringLiteral("%1 needs a value").arg(canonical);
            return false;
        }
        return TakeValue(canonical, value);
    }

    bool TakeFlag(const QString& name) {
        if (name == QLatin1String("--adapter"))
            options_.adapter = true;
        else if (name == QLatin1String("--json"))
            options_.json = true;
        else if (name == QLatin1String("--hex"))
            options_.hex = true;
        else if (name == QLatin1String("--verify"))
            options_.verify = true;
        else if (name == QLatin1String("--each"))
            options_.each = true;
        return true;
    }

    bool TakeValue(const QString& name, const QString& value) {
        if (name == QLatin1String("--port")) {
            const std::optional<TPortArgument> port = PortFromText(value);
            if (!port)
                return Bad(QStringLiteral("--port %1: give COM1 to COM%2 or a device path such as "
                                          "/dev/ttyUSB0")
                               .arg(value)
                               .arg(kMaxComPort));
            options_.port = *port;
        } else if (name == QLatin1String("--retries")) {
            const std::optional<int> n = WholeNumberIn(value, 0, kMaxRetries);
            if (!n)
                return Bad(QStringLiteral("--retries %1: give a whole number from 0 to %2")
                               .arg(value)
                               .arg(kMaxRetries));
            options_.retries = *n;
        } else if (name == QLatin1String("--timeout")) {
            const std::optional<int> ms = WholeNumberIn(value, kMinTimeoutMs, kMaxTimeoutMs);
            if (!ms)
                return Bad(QStringLiteral("--timeout %1: give milliseconds from %2 to %3")
                               .arg(value)
                               .arg(kMinTimeoutMs)
                               .arg(kMaxTimeoutMs));
            options_.timeoutMs = *ms;
        } else if (name == QLatin1String("--output")) {
            if (value.isEmpty())
                return Bad(QStringLiteral("--output needs a file name"));
            options_.output = value;
        } else if (name == QLatin1String("--backup")) {
            if (value.isEmpty())
                return Bad(QStringLiteral("--backup needs a file name"));
            options_.backup = value;
        } else if (name == QLatin1String("--set")) {
            return TakeSet(value);
        }
        return true;
    }

    bool TakeSet(const QString& text) {
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return Bad(
                QStringLiteral("--set %1: write NAME=VALUE, for example --set Punch=5").arg(text));
        const QString name = text.left(equals);
        const QString valueText = text.mid(equals + 1);
        const std::optional<TSettingName> setting = SettingFromName(name);
        if (!setting)
            return Bad(QStringLiteral("--set %1: no setting named %2 (PulseStretch, Speed, Punch, "
                                      "DeadBandWidth, Damping, ProtectionTimer, Limit)")
                           .arg(text, name));
        const std::optional<int> value = ParseWholeNumber(valueText);
        // The window's setters would replace a value outside the rules: refuse it here.
        if (!value || !SettingAccepts(*setting, *value))
            return Bad(QStringLiteral("--set %1: %2 takes %3")
                           .arg(text, SettingName(*setting), SettingRange(*setting)));
        for (TSetValue& earlier : options_.sets)
            if (earlier.name == *setting) {
                earlier.value = *value;
                return true;
            }
        options_.sets.push_back({*setting, *value});
        return true;
    }

    QString FileCountError(const QStringList& files) const {
        const QString name = QLatin1String(command_->name);
        switch (command_->command) {
            case TCliCommand::Show:
                return QStringLiteral("show needs one settings FILE");
            case TCliCommand::Diff:
                return QStringLiteral("diff needs two settings files, FILE_A and FILE_B");
            case TCliCommand::Program:
                return QStringLiteral("program takes one settings FILE, not %1").arg(files.size());
            default:
                return QStringLiteral("%1 takes no file or value (unexpected \"%2\")")
                    .arg(name, files.value(0));
        }
    }

    TParsedCommandLine CheckCombinations() {
        const TCliOptions& o = options_;
        if (o.command == TCliCommand::Program && o.files.isEmpty() && o.sets.empty())
            return Fail(QStringLiteral("program needs a settings FILE or --set NAME=VALUE"));
        if (o.each && !o.backup.isEmpty())
            return Fail(QStringLiteral("--backup names one file and cannot go with --each"));
        if (o.adapter && o.command == TCliCommand::Program) {
            // The adapter starts each exchange itself: it can take settings but cannot be
            // asked for them in the same run.
            if (o.files.isEmpty())
                return Fail(QStringLiteral(
                    "with --adapter, program needs a settings FILE: --set alone reads the "
                    "settings first, which the adapter cannot be asked for"));
            if (o.verify || !o.backup.isEmpty())
                return Fail(QStringLiteral(
                    "--verify and --backup need a servo wired to the port, not the adapter"));
        }
        return Done();
    }

    bool Bad(const QString& message) {
        error_ = message;
        return false;
    }
    TParsedCommandLine Fail(const QString& message) { return {std::nullopt, message}; }
    TParsedCommandLine Failed() { return {std::nullopt, error_}; }
    TParsedCommandLine Done() { return {options_, QString()}; }

    const QStringList& args_;
    qsizetype index_ = 0;
    TCliOptions options_;
    const TCommandInfo* command_ = nullptr;
    QStringList given_;
    QString error_;
};

}  // namespace

TParsedCommandLine ParseCommandLine(const QStringList& args) {
    return TParser(args).Run();
}

QString CommandName(TCliCommand command) {
    for (const TCommandInfo& info : kCommands)
        if (info.command == command)
            return QLatin1String(info.name);
    return {};
}

QString SettingName(TSettingName name) {
    return QLatin1String(kSettingNames[static_cast<std::size_t>(name)]);
}

std::optional<TSettingName> SettingFromName(const QString& name) {
    for (std::size_t i = 0; i < kSettingNames.size(); ++i)
        if (name.compare(QLatin1String(kSettingNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<TSettingName>(i);
    return std::nullopt;
}

QString SettingRange(TSettingName name) {
    switch (name) {
        case TSettingName::PulseStretch:
            return QStringLiteral("%1 to %2").arg(kRadioMin).arg(kStretchMax);
        case TSettingName::Speed:
            return QStringLiteral("%1 to %2").arg(kRadioMin).arg(kSpeedMax);
        case TSettingName::Punch:
            return QStringLiteral("%1 to %2").arg(kPunchMin).arg(kPunchMax);
        case TSettingName::DeadBandWidth:
            return QStringLiteral("%1 to %2").arg(kRadioMin).arg(kDeadBandMax);
        case TSettingName::Damping:
            return QStringLiteral("%1 or %2").arg(kRadioMin).arg(kDampingMax);
        case TSettingName::ProtectionTimer:
            return QStringLiteral("%1 to %2").arg(kTimerMin).arg(kTimerMax);
        case TSettingName::Limit:
            return QStringLiteral("%1 to %2").arg(kLimitMin).arg(kLimitMax);
    }
    return {};
}

bool SettingAccepts(TSettingName name, int value) {
    switch (name) {
        case TSettingName::PulseStretch:
            return IsStretchValue(value);
        case TSettingName::Speed:
            return IsSpeedValue(value);
        case TSettingName::Punch:
            return IsPunchValue(value);
        case TSettingName::DeadBandWidth:
            return IsDeadBandValue(value);
        case TSettingName::Damping:
            return IsDampingValue(value);
        case TSettingName::ProtectionTimer:
            return IsProtectionTimerValue(value);
        case TSettingName::Limit:
            return IsLimitIndex(value);
    }
    return false;
}
