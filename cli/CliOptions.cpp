#include "cli/CliOptions.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "cli/CliFiles.h"
#include "cli/CliText.h"
#include "platform/comm/PortNames.h"
#include "platform/core/PathBytes.h"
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

#define KESTRUNE_CLI_COMMAND(name, arguments, help)
#define KESTRUNE_CLI_OPTION(name, shortName, value, commands, help) \
    TCliOptionInfo{name, shortName, value, commands, help},
constexpr TCliOptionInfo kOptions[] = {
#include "cli/CliTable.def"
};
#undef KESTRUNE_CLI_OPTION
#undef KESTRUNE_CLI_COMMAND

const TCliOptionInfo* FindOption(const QString& name) {
    for (const TCliOptionInfo& option : kOptions)
        if (name == QLatin1String(option.name) ||
            (*option.shortName && name == QLatin1String(option.shortName)))
            return &option;
    return nullptr;
}

bool TakesOption(const TCliOptionInfo& option, const char* command) {
    return QString::fromLatin1(option.commands)
        .split(QLatin1Char(' '))
        .contains(QLatin1String(command));
}

// Text without the blanks (spaces, tabs) at either end.
QString WithoutBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    const auto blank = [&](qsizetype i) { return text[i] == u' ' || text[i] == u'\t'; };
    while (first < last && blank(first)) ++first;
    while (last > first && blank(last - 1)) --last;
    return text.mid(first, last - first);
}

std::optional<int> WholeNumberIn(const QString& text, int least, int greatest) {
    const std::optional<int> value = ParseWholeNumber(text);
    if (!value || *value < least || *value > greatest)
        return std::nullopt;
    return value;
}

#ifdef _WIN32
const QString kDeviceExample = QString::fromStdString(ComPortPath(10));
#else
const QString kDeviceExample = QStringLiteral("/dev/ttyUSB0");
#endif

// "COMn" (any case, n from 1 without leading zeros) or a device path: one with
// a '/', or on Windows one such as "\\.\COM10".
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
#ifdef _WIN32
    if (!text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\')))
        return std::nullopt;
#else
    if (!text.contains(QLatin1Char('/')))
        return std::nullopt;
#endif
    port.number = 0;
    port.device = text;
    return port;
}

class TParser {
  public:
    explicit TParser(const std::vector<std::string>& args) : args_(args) {}

    TParsedCommandLine Run() {
        for (const std::string& arg : args_) {
            if (arg == "--")
                break;
            json_ = json_ || arg == "--json";
        }
        bool optionsEnded = false;
        std::vector<std::string> positional;
        for (index_ = 0; index_ < args_.size(); ++index_) {
            const std::string& arg = args_[index_];
            if (optionsEnded || arg.empty() || arg[0] != '-' || arg == kStandardStream) {
                positional.push_back(arg);
                continue;
            }
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            if (!TakeOption(arg))
                return Failed();
        }
        if (!positional.empty()) {
            const std::string name = positional.front();
            positional.erase(positional.begin());
            for (const TCommandInfo& info : kCommands)
                if (name == info.name)
                    command_ = &info;
            if (!command_ && options_.help && name == "settings" && positional.empty()) {
                options_.helpSettings = true;
                return Done();
            }
            if (!command_)
                return Fail(CliText::tr("unknown command \"%1\" (commands: ports, read, program, "
                                        "reset, show, diff; see kestrune-cli --help)")
                                .arg(ReadablePath(name)));
            options_.command = command_->command;
        }
        if (options_.help || options_.version)
            return Done();
        if (!command_)
            return Fail(CliText::tr("no command given (see kestrune-cli --help)"));
        for (const TCliOptionInfo* option : given_) {
            if (!TakesOption(*option, command_->name))
                return Fail(CliText::tr("%1 does not take %2 (see kestrune-cli %1 --help)")
                                .arg(QLatin1String(command_->name), QLatin1String(option->name)));
        }
        if (int(positional.size()) < command_->minFiles ||
            int(positional.size()) > command_->maxFiles)
            return Fail(FileCountError(positional));
        options_.files = positional;
        return CheckCombinations();
    }

  private:
    bool TakeOption(const std::string& arg) {
        std::string name = arg;
        std::optional<std::string> inlineValue;
        const std::size_t equals = arg.find('=');
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos && equals > 2) {
            name = arg.substr(0, equals);
            inlineValue = arg.substr(equals + 1);
        }
        const TCliOptionInfo* info = FindOption(QString::fromUtf8(name));
        if (!info) {
            error_ =
                CliText::tr("unknown option %1 (see kestrune-cli --help)").arg(ReadablePath(name));
            return false;
        }
        const QString canonical = QLatin1String(info->name);
        given_.push_back(info);
        if (!*info->value) {
            if (inlineValue) {
                error_ = CliText::tr("%1 takes no value").arg(canonical);
                return false;
            }
            return TakeFlag(canonical);
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (index_ + 1 < args_.size()) {
            value = args_[++index_];
        } else {
            error_ = CliText::tr("%1 needs a value").arg(canonical);
            return false;
        }
        return TakeValue(canonical, value);
    }

    bool TakeFlag(const QString& name) {
        static const std::pair<const char*, bool TCliOptions::*> kFlags[] = {
            {"--adapter", &TCliOptions::adapter}, {"--json", &TCliOptions::json},
            {"--hex", &TCliOptions::hex},         {"--verify", &TCliOptions::verify},
            {"--each", &TCliOptions::each},       {"--force", &TCliOptions::force},
            {"--dry-run", &TCliOptions::dryRun},  {"--quiet", &TCliOptions::quiet},
            {"--verbose", &TCliOptions::verbose}, {"--help", &TCliOptions::help},
            {"--version", &TCliOptions::version},
        };
        for (const auto& [flag, member] : kFlags)
            if (name == QLatin1String(flag))
                options_.*member = true;
        return true;
    }

    bool TakeValue(const QString& name, const std::string& bytes) {
        const QString value = QString::fromUtf8(bytes);
        if (name == QLatin1String("--port")) {
            const std::optional<TPortArgument> port = PortFromText(value);
            if (!port)
                return Bad(CliText::tr("--port %1: give COM1 to COM%2 or a device path such as "
                                       "%3")
                               .arg(ReadablePath(bytes))
                               .arg(kMaxComPort)
                               .arg(kDeviceExample));
            options_.port = *port;
        } else if (name == QLatin1String("--retries")) {
            const std::optional<int> n = WholeNumberIn(value, 0, kMaxRetries);
            if (!n)
                return Bad(CliText::tr("--retries %1: give a whole number from 0 to %2")
                               .arg(ReadablePath(bytes))
                               .arg(kMaxRetries));
            options_.retries = *n;
        } else if (name == QLatin1String("--timeout")) {
            const std::optional<int> ms = WholeNumberIn(value, kMinTimeoutMs, kMaxTimeoutMs);
            if (!ms)
                return Bad(CliText::tr("--timeout %1: give milliseconds from %2 to %3")
                               .arg(ReadablePath(bytes))
                               .arg(kMinTimeoutMs)
                               .arg(kMaxTimeoutMs));
            options_.timeoutMs = *ms;
        } else if (name == QLatin1String("--output")) {
            if (bytes.empty())
                return Bad(CliText::tr("--output needs a file name (- for standard output)"));
            options_.output = bytes;
        } else if (name == QLatin1String("--backup")) {
            if (bytes.empty())
                return Bad(CliText::tr("--backup needs a file or folder name"));
            if (bytes == kStandardStream)
                return Bad(CliText::tr(
                    "--backup -: a backup needs a file or a folder, not standard output"));
            options_.backup = bytes;
        } else if (name == QLatin1String("--set")) {
            return TakeSet(value);
        }
        return true;
    }

    // A limit in microseconds as the index it stands for: on a step of 10 within
    // its range, so that the other limit follows the rule exactly.
    std::optional<int> LimitFromMicroseconds(bool high, int us) const {
        const int least = high ? kLimitHighMin : kLimitLowMin;
        const int greatest = high ? kLimitHighMax : kLimitLowMax;
        if (us < least || us > greatest || (us - least) % kLimitStep != 0)
            return std::nullopt;
        return high ? (us - kLimitHighMin) / kLimitStep : (kLimitLowMax - us) / kLimitStep;
    }

    bool TakeSet(const QString& text) {
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return Bad(
                CliText::tr("--set %1: write NAME=VALUE, for example --set Punch=5").arg(text));
        // Blanks around the name and the value are no part of either.
        const QString name = WithoutBlanks(text.left(equals));
        const QString valueText = WithoutBlanks(text.mid(equals + 1));
        const std::optional<int> value = ParseWholeNumber(valueText);
        std::optional<TSettingName> setting = SettingFromName(name);
        std::optional<int> accepted;
        QString range;
        for (const bool high : {true, false}) {
            const QLatin1String limitName(high ? kLimitHighName : kLimitLowName);
            if (name.compare(limitName, Qt::CaseInsensitive) != 0)
                continue;
            setting = TSettingName::Limit;
            if (value)
                accepted = LimitFromMicroseconds(high, *value);
            range = CliText::tr("%1 takes %2 to %3 in steps of %4 (microseconds)")
                        .arg(limitName)
                        .arg(high ? kLimitHighMin : kLimitLowMin)
                        .arg(high ? kLimitHighMax : kLimitLowMax)
                        .arg(kLimitStep);
        }
        if (!setting)
            return Bad(CliText::tr("--set %1: no setting named %2 (PulseStretch, Speed, Punch, "
                                   "DeadBandWidth, Damping, ProtectionTimer, Limit, LimitHigh, "
                                   "LimitLow; kestrune-cli --help settings)")
                           .arg(text, name));
        if (range.isEmpty()) {
            // The window's setters would replace a value outside the rules: refuse it here.
            if (value && SettingAccepts(*setting, *value))
                accepted = value;
            range = CliText::tr("%1 takes %2").arg(SettingName(*setting), SettingRange(*setting));
        }
        if (!accepted)
            return Bad(CliText::tr("--set %1: %2").arg(text, range));
        TSetValue set{*setting, *accepted};
        set.givesHigh = name.compare(QLatin1String(kLimitLowName), Qt::CaseInsensitive) != 0;
        set.givesLow = name.compare(QLatin1String(kLimitHighName), Qt::CaseInsensitive) != 0;
        for (TSetValue& earlier : options_.sets)
            if (earlier.name == *setting)
                return MergeSet(earlier, set, text);
        options_.sets.push_back(set);
        return true;
    }

    // A later --set of a setting replaces the earlier one, except that the two
    // limits make one Limit together, and only when they stand for the same one.
    bool MergeSet(TSetValue& earlier, const TSetValue& later, const QString& text) {
        const bool otherHalf = earlier.name == TSettingName::Limit &&
                               !(earlier.givesHigh && earlier.givesLow) &&
                               earlier.givesHigh != later.givesHigh;
        if (otherHalf && earlier.value != later.value)
            return Bad(CliText::tr("--set %1: LimitHigh and LimitLow together must be one "
                                   "Limit (LimitHigh %2 goes with LimitLow %3)")
                           .arg(text)
                           .arg(kLimitHighMin + kLimitStep * earlier.value)
                           .arg(kLimitLowMax - kLimitStep * earlier.value));
        if (earlier.value == later.value) {
            earlier.givesHigh = earlier.givesHigh || later.givesHigh;
            earlier.givesLow = earlier.givesLow || later.givesLow;
            return true;
        }
        earlier = later;
        return true;
    }

    QString FileCountError(const std::vector<std::string>& files) const {
        const QString name = QLatin1String(command_->name);
        switch (command_->command) {
            case TCliCommand::Show:
                return CliText::tr("show needs one settings FILE (- for standard input)");
            case TCliCommand::Diff:
                return CliText::tr("diff needs two settings files, FILE_A and FILE_B");
            case TCliCommand::Program:
                return CliText::tr("program takes one settings FILE, not %1").arg(files.size());
            default:
                return CliText::tr("%1 takes no file or value (unexpected \"%2\")")
                    .arg(name, ReadablePath(files.front()));
        }
    }

    TParsedCommandLine CheckCombinations() {
        const TCliOptions& o = options_;
        const auto standardInputs = std::count(o.files.begin(), o.files.end(), kStandardStream);
        if (standardInputs > 1)
            return Fail(CliText::tr("- (standard input) given twice: it can be read only once"));
        if (o.quiet && o.verbose)
            return Fail(CliText::tr("-q and -v cannot go together"));
        if (o.output == kStandardStream && o.json)
            return Fail(CliText::tr(
                "-o - writes the settings file to standard output, where --json writes too; "
                "give -o a file name"));
        if (o.command == TCliCommand::Program && o.files.empty() && o.sets.empty())
            return Fail(CliText::tr("program needs a settings FILE or --set NAME=VALUE"));
        if (o.each && !o.backup.empty() && !IsFolderName(o.backup))
            return Fail(CliText::tr(
                "--backup names one file and cannot go with --each; give a folder (DIR/) for "
                "one backup per servo"));
        if (o.each && o.dryRun)
            return Fail(CliText::tr("--dry-run shows one servo and cannot go with --each"));
        if (o.each && standardInputs > 0)
            return Fail(CliText::tr(
                "program - reads the settings from standard input, where --each waits for Enter; "
                "give a file"));
        if (o.adapter && o.command == TCliCommand::Program) {
            // The adapter starts each exchange itself: it can take settings but cannot be
            // asked for them in the same run.
            if (o.files.empty())
                return Fail(CliText::tr(
                    "with --adapter, program needs a settings FILE: --set alone reads the "
                    "settings first, and Ombrivax cannot be asked for them"));
            if (o.verify || !o.backup.empty() || o.dryRun)
                return Fail(CliText::tr(
                    "--verify, --backup and --dry-run need a servo wired to the port, not "
                    "Ombrivax"));
        }
        return Done();
    }

    bool Bad(const QString& message) {
        error_ = message;
        return false;
    }
    TParsedCommandLine Fail(const QString& message) {
        return {std::nullopt, message, json_, CommandWord()};
    }
    TParsedCommandLine Failed() { return Fail(error_); }
    TParsedCommandLine Done() { return {options_, QString(), options_.json, options_.command}; }

    // The command the line names, found past the options and their values, for
    // the error of a line that is refused before its command was taken.
    TCliCommand CommandWord() const {
        if (command_)
            return command_->command;
        for (std::size_t i = 0; i < args_.size(); ++i) {
            const std::string& arg = args_[i];
            if (arg == "--") {
                if (i + 1 < args_.size())
                    return CommandOfName(args_[i + 1]);
                break;
            }
            if (!arg.empty() && arg[0] == '-' && arg != kStandardStream) {
                const std::size_t equals = arg.find('=');
                const TCliOptionInfo* info = FindOption(QString::fromUtf8(arg.substr(0, equals)));
                if (info && *info->value && equals == std::string::npos)
                    ++i;  // its value
                continue;
            }
            return CommandOfName(arg);
        }
        return TCliCommand::None;
    }

    static TCliCommand CommandOfName(const std::string& name) {
        for (const TCommandInfo& info : kCommands)
            if (name == info.name)
                return info.command;
        return TCliCommand::None;
    }

    const std::vector<std::string>& args_;
    std::size_t index_ = 0;
    TCliOptions options_;
    const TCommandInfo* command_ = nullptr;
    std::vector<const TCliOptionInfo*> given_;
    QString error_;
    bool json_ = false;
};

}  // namespace

TParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    return TParser(args).Run();
}

TParsedCommandLine ParseCommandLine(const QStringList& args) {
    std::vector<std::string> bytes;
    for (const QString& arg : args) bytes.push_back(PathBytes(arg));
    return ParseCommandLine(bytes);
}

std::vector<TCliOptionInfo> CliOptionTable() {
    return {std::begin(kOptions), std::end(kOptions)};
}

std::vector<TCliCommandInfo> CliCommandTable() {
#define KESTRUNE_CLI_COMMAND(name, arguments, help) TCliCommandInfo{name, arguments, help},
#define KESTRUNE_CLI_OPTION(name, shortName, value, commands, help)
    return {
#include "cli/CliTable.def"
    };
#undef KESTRUNE_CLI_OPTION
#undef KESTRUNE_CLI_COMMAND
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
            return CliText::tr("%1 to %2").arg(kRadioMin).arg(kStretchMax);
        case TSettingName::Speed:
            return CliText::tr("%1 to %2").arg(kRadioMin).arg(kSpeedMax);
        case TSettingName::Punch:
            return CliText::tr("%1 to %2").arg(kPunchMin).arg(kPunchMax);
        case TSettingName::DeadBandWidth:
            return CliText::tr("%1 to %2").arg(kRadioMin).arg(kDeadBandMax);
        case TSettingName::Damping:
            return CliText::tr("%1 or %2").arg(kRadioMin).arg(kDampingMax);
        case TSettingName::ProtectionTimer:
            return CliText::tr("%1 to %2").arg(kTimerMin).arg(kTimerMax);
        case TSettingName::Limit:
            return CliText::tr("%1 to %2").arg(kLimitMin).arg(kLimitMax);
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
