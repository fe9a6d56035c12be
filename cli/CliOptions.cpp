/*
 * Turns the words of a command line into a checked TCliOptions, or into one error message, without
 * running the command. A single table, cli/CliTable.def, is expanded several times here: into the
 * commands, into the options, and into the functions that take each option's value. The parser
 * walks the words once, storing option values as they come and setting the other words aside. Only
 * then does it settle the command, check that the command takes the options given, count its files
 * and look at combinations, because options may stand before the command they belong to. The first
 * refusal ends the parse.
 */
#include "cli/CliOptions.h"

#include <algorithm>
#include <iterator>

#include "cli/CliFiles.h"
#include "cli/CliText.h"
#include "platform/comm/PortNames.h"
#include "platform/core/PathBytes.h"
#include "settings/NumberText.h"
#include "settings/SettingsRules.h"

namespace {

constexpr TCliCommandInfo kCommands[] = {
#define KESTRUNE_CLI_COMMAND(id, name, arguments, fewestFiles, mostFiles, help) \
    {TCliCommand::id, name, arguments, fewestFiles, mostFiles, help},
#include "cli/CliTable.def"
};

// The row order matters: TakerOf uses a row's position here as its index into a second expansion
// of the same table. A row with a value has no flag pointer, and a flag has an empty value text,
// which is how TakeOption tells the two apart.
constexpr TCliOptionInfo kOptions[] = {
#define KESTRUNE_CLI_OPTION(name, shortName, value, taker, commands, help) \
    {name, shortName, value, commands, help, nullptr},
#define KESTRUNE_CLI_FLAG(name, shortName, member, commands, help) \
    {name, shortName, "", commands, help, &TCliOptions::member},
#include "cli/CliTable.def"
};

// Returns a pointer into kOptions itself, not to a copy, since TakerOf computes the row's index
// from that address. An option without a short form has "" there, and the test for it keeps an
// empty name from matching.
const TCliOptionInfo* FindOption(const QString& name) {
    for (const TCliOptionInfo& option : kOptions)
        if (name == QLatin1String(option.name) ||
            (*option.shortName && name == QLatin1String(option.shortName)))
            return &option;
    return nullptr;
}

// Splits the list and compares whole words, so a command whose name is merely part of another's
// does not match.
bool TakesOption(const TCliOptionInfo& option, const char* command) {
    return QString::fromLatin1(option.commands)
        .split(QLatin1Char(' '))
        .contains(QLatin1String(command));
}

// Text without the blanks (spaces, tabs) at either end.
QString WithoutBlanks(const QString& text) {
    // The text kept is [first, last). For text that is all blanks the first loop brings first up
    // to last, the second then has nothing to do, and the result is empty.
    qsizetype first = 0;
    qsizetype last = text.size();
    const auto blank = [&](qsizetype i) { return text[i] == u' ' || text[i] == u'\t'; };
    while (first < last && blank(first)) ++first;
    while (last > first && blank(last - 1)) --last;
    return text.mid(first, last - first);
}

// Both bounds are allowed values. Text that is no number and a number out of range give the same
// empty result, so callers report both with one message that names the range.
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
    // Text that begins with COM is settled in this branch and never falls through to the device
    // paths. "com7" becomes the text COM7 with number 7, while "COM", "COM07" and "COM256" are
    // refused.
    if (text.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        const QString digits = text.mid(3);
        // Checked before the number is parsed, so that whatever else the parser might accept, such
        // as a sign or blanks, cannot get into a port name. A first digit 0 rules out COM0 and
        // leading zeros alike.
        bool digitsOnly = !digits.isEmpty() && digits[0] != QLatin1Char('0');
        for (QChar c : digits)
            digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const std::optional<int> number =
            digitsOnly ? WholeNumberIn(digits, 1, kMaxComPort) : std::nullopt;
        if (!number)
            return std::nullopt;
        // Rebuilt from the number, so later messages show the port in capitals however it was
        // typed.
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
    // A fresh TPortArgument stands for COM1, so the number must be cleared here to mark a device
    // path.
    port.number = 0;
    port.device = text;
    return port;
}

// Parses one command line and is used once: Run changes the members as it goes and does not reset
// them. The Take functions store a value in options_ and return true, or leave a message in error_
// and return false.
class TParser {
  public:
    explicit TParser(const std::vector<std::string>& args) : args_(args) {}

    TParsedCommandLine Run() {
        // Looks for --json ahead of the real pass, so that an error in an earlier word is still
        // reported as JSON. Words after "--" are not options and do not count.
        for (const std::string& arg : args_) {
            if (arg == "--")
                break;
            json_ = json_ || arg == "--json";
        }
        bool optionsEnded = false;
        std::vector<std::string> positional;
        for (index_ = 0; index_ < args_.size(); ++index_) {
            const std::string& arg = args_[index_];
            // A lone "-" is a file, not an option, and an empty word is kept as a positional too.
            // After "--" every word lands here, which lets a file name begin with a dash.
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
            // A copy, not a reference: the erase on the next line shifts the remaining words into
            // its place. What is left in positional are the command's files.
            const std::string name = positional.front();
            positional.erase(positional.begin());
            for (const TCliCommandInfo& info : kCommands)
                if (name == info.name)
                    command_ = &info;
            // "settings" is a help topic and not a command, so it must be caught before the
            // unknown command error. It counts only with --help and with no further word; the
            // command then stays None.
            if (!command_ && options_.help && name == "settings" && positional.empty()) {
                options_.helpSettings = true;
                return Done();
            }
            if (!command_)
                return Fail(CliText::tr("unknown command \"%1\" (commands: %2; see kestrune-cli "
                                        "--help)")
                                .arg(ReadablePath(name), CommandNames()));
            options_.command = command_->command;
        }
        // Leaves before the checks on options, files and combinations, so "show --help" works
        // without the file that show needs. An unknown command has already been refused by now,
        // even with --help.
        if (options_.help || options_.version)
            return Done();
        if (!command_)
            return Fail(CliText::tr("no command given (see kestrune-cli --help)"));
        // This check has to wait until all words are read, as an option may come before the
        // command. given_ also holds options whose value is already stored, so a refusal here
        // discards options_ as a whole.
        for (const TCliOptionInfo* option : given_) {
            if (!TakesOption(*option, command_->name))
                return Fail(CliText::tr("%1 does not take %2 (see kestrune-cli %1 --help)")
                                .arg(QLatin1String(command_->name), QLatin1String(option->name)));
        }
        if (int(positional.size()) < command_->fewestFiles ||
            int(positional.size()) > command_->mostFiles)
            return Fail(FileCountError(positional));
        options_.files = positional;
        return CheckCombinations();
    }

  private:
    bool TakeOption(const std::string& arg) {
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only long options are split, and at the first '=': "--set=Punch=5" gives the name --set
        // and the value Punch=5. With "--=x" the '=' is at index 2, so the word stays whole and is
        // refused as unknown.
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
        // Messages use the long name, even when the user typed the short one.
        const QString canonical = QLatin1String(info->name);
        given_.push_back(info);
        if (!*info->value) {
            if (inlineValue) {
                error_ = CliText::tr("%1 takes no value").arg(canonical);
                return false;
            }
            options_.*info->flag = true;
            return true;
        }
        std::string value;
        if (inlineValue) {
            // "--output=" arrives here as a value that is present but empty; refusing it is left
            // to the option's own Take function.
            value = *inlineValue;
        } else if (index_ + 1 < args_.size()) {
            // The next word is the value whatever it looks like, so "-o -" works and "--retries
            // -1" gets the message about the range. Advancing index_ also keeps Run from reading
            // that word again as a file or an option.
            value = args_[++index_];
        } else {
            error_ = CliText::tr("%1 needs a value").arg(canonical);
            return false;
        }
        return (this->*TakerOf(*info))(value);
    }

    using TTaker = bool (TParser::*)(const std::string&);
    // What takes each option's value, in the table's order; none for a flag.
    static TTaker TakerOf(const TCliOptionInfo& option) {
        static constexpr TTaker kTakers[] = {
#define KESTRUNE_CLI_OPTION(name, shortName, value, taker, commands, help) &TParser::taker,
#define KESTRUNE_CLI_FLAG(name, shortName, member, commands, help) nullptr,
#include "cli/CliTable.def"
        };
        // Valid only for a row that lies in kOptions, as FindOption returns it; a copy of a row
        // would give a meaningless index. Flags have nullptr here, and TakeOption returns before
        // it could call one.
        return kTakers[&option - kOptions];
    }

    bool TakePort(const std::string& bytes) {
        const std::optional<TPortArgument> port = PortFromText(QString::fromUtf8(bytes));
        if (!port)
            return Bad(CliText::tr("--port %1: give COM1 to COM%2 or a device path such as "
                                   "%3")
                           .arg(ReadablePath(bytes))
                           .arg(kMaxComPort)
                           .arg(kDeviceExample));
        // Given twice, the later port replaces the earlier one. The same holds for the other
        // single values; only --set collects several.
        options_.port = *port;
        return true;
    }

    bool TakeRetries(const std::string& bytes) {
        const std::optional<int> n = WholeNumberIn(QString::fromUtf8(bytes), 0, kMaxRetries);
        if (!n)
            return Bad(CliText::tr("--retries %1: give a whole number from 0 to %2")
                           .arg(ReadablePath(bytes))
                           .arg(kMaxRetries));
        options_.retries = *n;
        return true;
    }

    bool TakeTimeout(const std::string& bytes) {
        const std::optional<int> ms =
            WholeNumberIn(QString::fromUtf8(bytes), kMinTimeoutMs, kMaxTimeoutMs);
        if (!ms)
            return Bad(CliText::tr("--timeout %1: give milliseconds from %2 to %3")
                           .arg(ReadablePath(bytes))
                           .arg(kMinTimeoutMs)
                           .arg(kMaxTimeoutMs));
        options_.timeoutMs = *ms;
        return true;
    }

    // "-" is accepted here, unlike for --backup. Whether it clashes with --json can be told only
    // after all options are read, so CheckCombinations decides that.
    bool TakeOutput(const std::string& bytes) {
        if (bytes.empty())
            return Bad(CliText::tr("--output needs a file name (- for standard output)"));
        options_.output = bytes;
        return true;
    }

    bool TakeBackup(const std::string& bytes) {
        if (bytes.empty())
            return Bad(CliText::tr("--backup needs a file or folder name"));
        if (bytes == kStandardStream)
            return Bad(
                CliText::tr("--backup -: a backup needs a file or a folder, not standard output"));
        // Whether the name is a file or a folder matters only together with --each, which may
        // still follow, so that is left to CheckCombinations.
        options_.backup = bytes;
        return true;
    }

    bool TakeSet(const std::string& bytes) {
        const QString text = QString::fromUtf8(bytes);
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        // Covers both a missing '=' (index -1) and one with nothing before it (index 0).
        if (equals <= 0)
            return Bad(
                CliText::tr("--set %1: write NAME=VALUE, for example --set Punch=5").arg(text));
        // Blanks around the name and the value are no part of either.
        const QString name = WithoutBlanks(text.left(equals));
        const QString valueText = WithoutBlanks(text.mid(equals + 1));
        // A value that is no number is not refused at once: an unknown name is reported first, and
        // otherwise the message gives the range that the setting takes.
        const std::optional<int> value = ParseWholeNumber(valueText);
        std::optional<TSettingName> setting = SettingFromName(name);
        std::optional<int> accepted;
        QString range;
        // A limit in microseconds stands for an index when it is on a step within
        // its range, so that the other limit follows the rule exactly.
        for (const TLimitLine* width : {&kLimitHigh, &kLimitLow}) {
            const QLatin1String widthName(width->name);
            if (name.compare(widthName, Qt::CaseInsensitive) != 0)
                continue;
            setting = kLimitSetting;
            if (value)
                accepted = width->IndexOf(*value);
            range = CliText::tr("%1 takes %2 to %3 in steps of %4 (microseconds)")
                        .arg(widthName)
                        .arg(width->Least())
                        .arg(width->Greatest())
                        .arg(kLimitStep);
        }
        if (!setting)
            return Bad(
                CliText::tr("--set %1: no setting named %2 (%3; kestrune-cli --help settings)")
                    .arg(text, name, SetNames()));
        // range is still empty only when the name was neither of the two limit widths, so the
        // value is checked as the setting's own number and not converted from microseconds.
        if (range.isEmpty()) {
            // The window's setters would replace a value outside the rules: refuse it here.
            if (value && SettingAccepts(*setting, *value))
                accepted = value;
            range = CliText::tr("%1 takes %2").arg(SettingName(*setting), SettingRange(*setting));
        }
        if (!accepted)
            return Bad(CliText::tr("--set %1: %2").arg(text, range));
        TSetValue set{*setting, *accepted};
        // Each flag is cleared only by the name of the other width. Limit given by its index, and
        // every other setting, keeps both flags true.
        set.givesHigh = name.compare(QLatin1String(kLimitLow.name), Qt::CaseInsensitive) != 0;
        set.givesLow = name.compare(QLatin1String(kLimitHigh.name), Qt::CaseInsensitive) != 0;
        // Keeps at most one entry for each setting in options_.sets, in the place where the
        // setting was first given.
        for (TSetValue& earlier : options_.sets)
            if (earlier.name == *setting)
                return MergeSet(earlier, set, text);
        options_.sets.push_back(set);
        return true;
    }

    static QString CommandNames() {
        QStringList names;
        for (const TCliCommandInfo& info : kCommands) names << QLatin1String(info.name);
        return ListText(names);
    }

    // The names --set takes: the settings', then the two limits'.
    static QString SetNames() {
        QStringList names;
        for (const TSettingRow& row : kSettingRows) names << QLatin1String(row.name);
        names << QLatin1String(kLimitHigh.name) << QLatin1String(kLimitLow.name);
        return ListText(names);
    }

    // A later --set of a setting replaces the earlier one, except that the two
    // limits make one Limit together, and only when they stand for the same one.
    bool MergeSet(TSetValue& earlier, const TSetValue& later, const QString& text) {
        const bool otherHalf = earlier.name == kLimitSetting &&
                               !(earlier.givesHigh && earlier.givesLow) &&
                               earlier.givesHigh != later.givesHigh;
        // With the high width given for index 3 and the low width for index 4, the line is
        // refused. The message shows both widths of the earlier index, so the user sees which
        // partner value fits.
        if (otherHalf && earlier.value != later.value)
            return Bad(CliText::tr("--set %1: %2 and %3 together must be one %4 (%2 %5 goes "
                                   "with %3 %6)")
                           .arg(text, QLatin1String(kLimitHigh.name), QLatin1String(kLimitLow.name),
                                SettingName(kLimitSetting))
                           .arg(kLimitHigh.At(earlier.value))
                           .arg(kLimitLow.At(earlier.value)));
        // The same value again only adds to what was given: high and then low for index 3 end as
        // one entry with both flags true. From then on a different width is no longer an other
        // half but replaces the entry.
        if (earlier.value == later.value) {
            earlier.givesHigh = earlier.givesHigh || later.givesHigh;
            earlier.givesLow = earlier.givesLow || later.givesLow;
            return true;
        }
        // Takes over the later entry's flags along with its value, so the width that belonged to
        // the replaced value is no longer counted as given.
        earlier = later;
        return true;
    }

    // Needs command_ to be set. The default case reads files.front(), so it suits commands that
    // can only have too many files; a command that requires a file needs a case of its own.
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

    // Rules that involve more than one option, checked last so that the order of the words does
    // not matter. The first broken rule is the one reported.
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
        // Standard input cannot serve both as the settings file and as the place where Enter is
        // awaited between servos.
        if (o.each && standardInputs > 0)
            return Fail(CliText::tr(
                "program - reads the settings from standard input, where --each waits for Enter; "
                "give a file"));
        // An empty file list means here that --set was given alone, since program with neither was
        // refused above. Such a run would have to read the settings before changing them.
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
    // Uses json_ from the early scan and not options_.json, because the parse may have stopped
    // before it reached the flag. CommandWord likewise finds the command when Run had not got to
    // it.
    TParsedCommandLine Fail(const QString& message) {
        return {std::nullopt, message, json_, CommandWord()};
    }
    TParsedCommandLine Failed() {
        return Fail(error_);
    }
    // Every word has been taken by now, so options_ holds the final flag and command. The command
    // is still None for --help or --version alone.
    TParsedCommandLine Done() {
        return {options_, QString(), options_.json, options_.command};
    }

    // The command the line names, found past the options and their values, for
    // the error of a line that is refused before its command was taken.
    TCliCommand CommandWord() const {
        if (command_)
            return command_->command;
        // Goes through the words again with the same idea of what is an option, a value or a
        // positional as Run. For "--port COM3 show" it skips COM3 and finds show. It stops at the
        // first positional, and if that names no command the answer is None.
        for (std::size_t i = 0; i < args_.size(); ++i) {
            const std::string& arg = args_[i];
            if (arg == "--") {
                if (i + 1 < args_.size())
                    return CommandOfName(args_[i + 1]);
                break;
            }
            if (!arg.empty() && arg[0] == '-' && arg != kStandardStream) {
                const std::size_t equals = arg.find('=');
                // Without '=' equals is npos and substr returns the whole word. An unknown option
                // is treated as taking no value, so the word after it is looked at as the command.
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
        for (const TCliCommandInfo& info : kCommands)
            if (name == info.name)
                return info.command;
        return TCliCommand::None;
    }

    // Only a reference: the caller's list must outlive the parser, as it does in ParseCommandLine,
    // where Run finishes before the list goes away.
    const std::vector<std::string>& args_;
    // A member and not a local of Run, so that TakeOption can step over the value it uses up.
    std::size_t index_ = 0;
    TCliOptions options_;
    // Points into kCommands, and stays null until Run has matched the first positional.
    const TCliCommandInfo* command_ = nullptr;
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
    // Converts each word to the bytes the file layer uses and then shares the other overload, so
    // both forms follow the same rules.
    for (const QString& arg : args) bytes.push_back(PathBytes(arg));
    return ParseCommandLine(bytes);
}

std::vector<TCliOptionInfo> CliOptionTable() {
    return {std::begin(kOptions), std::end(kOptions)};
}

std::vector<TCliCommandInfo> CliCommandTable() {
    return {std::begin(kCommands), std::end(kCommands)};
}

// None has no row in the table and gives an empty string.
QString CommandName(TCliCommand command) {
    for (const TCliCommandInfo& info : kCommands)
        if (info.command == command)
            return QLatin1String(info.name);
    return {};
}

QString SettingRange(TSettingName name) {
    const TSettingRow& row = SettingRow(name);
    // A setting of two values is one or the other.
    return (row.greatest == row.least + 1 ? CliText::tr("%1 or %2") : CliText::tr("%1 to %2"))
        .arg(row.least)
        .arg(row.greatest);
}
