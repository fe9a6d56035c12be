/*
 * Builds the help screens from fixed texts and from the tables of commands, options and settings,
 * so that the lists follow the tables. A text is first translated, then has its markers in braces
 * replaced by the system's own words, and is wrapped to the given width last, when its final
 * length is known. One constant, chosen at compile time, holds those words; messages outside the
 * help use it too. The screens are returned as strings, and nothing is printed here.
 */
#include "cli/CliHelp.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliText.h"
#include "cli/TerminalText.h"
#include "platform/comm/PortNames.h"
#include "settings/SettingsTable.h"

namespace {

// The help's texts, one logical line a paragraph or table row: they are
// wrapped at the terminal's width when shown. Continuation lines start after
// the last run of two or more blanks in a row (a table's last column) or under
// the line's first character. {device}, {folder}, {eof} and {stop} are the
// system's own words (THelpSystem).

const char kIntro[] = QT_TRANSLATE_NOOP("CliText", R"(Usage: kestrune-cli COMMAND [options]

Reads, programs and resets the seven settings of a servo on a serial line at 1200 bit/s, and shows and compares settings files, from a shell: the settings job of the Kestrune window, for scripts and for setting many servos alike.
)");

// QT_TRANSLATE_NOOP only marks a literal for the translation tools and leaves it in English. The
// lookup happens in CliText::tr when the text is shown, so the literal must reach it unchanged.
const char kCommandsHeading[] = QT_TRANSLATE_NOOP("CliText", "Commands:\n");
// The three option headings go with the three groups that MainHelp forms from each option's list
// of commands.
const char kCommonHeading[] =
    QT_TRANSLATE_NOOP("CliText", "Options for read, program and reset:\n");
const char kOneCommandHeading[] =
    QT_TRANSLATE_NOOP("CliText", "Options of one command (see kestrune-cli COMMAND --help):\n");
const char kEveryHeading[] = QT_TRANSLATE_NOOP("CliText", "Options for every command:\n");

// The codes are typed into this text and not taken from TOutcome, so a change to the exit codes
// has to be repeated here and in the command texts that quote them.
const char kExitCodes[] = QT_TRANSLATE_NOOP("CliText", R"(Exit codes:
  0  done
  1  diff found differences
  2  bad usage or a bad value
  3  port missing (or no serial device at its name), busy or not permitted, or removed during the command
  4  no answer (check the cable and the servo's power)
  5  the exchange failed (bad checksum, refusal, short reply)
  6  --verify found a difference
  7  a file (or standard output) could not be read or written, or a settings file has lines that Load would replace
  8  the servo's settings are outside the ranges
  9  written and acknowledged, but the settings could not be read back, so the write is unconfirmed (kestrune-cli read shows what the servo holds)
  130  stopped by {stop}: the exchange under way ended, nothing more was sent, the port was closed as after every command; the error says what had been written by then (to the servo, or to a file: whole, or not at all)

Nothing is sent to the servo unless the whole command line and its files are valid. A FILE of - is standard input (read -o -: standard output).
"kestrune-cli COMMAND --help" explains each command, with an example; "kestrune-cli --help settings" explains the seven settings.
)");

// The settings' help: a table of the rows of settings/SettingsTable.def under
// a heading whose words mark the columns, then the table's notes.
const char kSettingsIntro[] =
    QT_TRANSLATE_NOOP("CliText", "The seven settings (kestrune-cli program --set NAME=VALUE):\n");
// The spacing is part of the layout: ColumnStarts reads the columns from it. Titles must stand at
// least two blanks apart, and words inside one title exactly one blank. A translation has to keep
// to this as well.
const char kSettingsHeading[] = QT_TRANSLATE_NOOP(
    "CliText", "setting          range    factory  what it sets; which end is which");

#ifdef _WIN32
// On Windows COMn is the system's own port: no links, and no devices beside the ports.
const char kPorts[] = QT_TRANSLATE_NOOP("CliText", R"(Usage: kestrune-cli ports [--json]

Lists COM1 to COM8, the window's ports, and every higher port the system has (up to COM255): each with its device's name as Device Manager shows it, such as USB Serial Port (COM3), and its state, free when the system has the port, no device when it has not. The list is the one the system keeps in HKLM\HARDWARE\DEVICEMAP\SERIALCOMM; no port is opened, so a port that another program holds is listed as free (a command that opens it says that it is in use). --port takes COM1 to COM255, and the system's device names such as {device} as well. To use a port above COM8 in the window, give it a number from COM1 to COM8 in Device Manager (the port's Properties, Port Settings, Advanced, COM Port Number).

Example:
  kestrune-cli ports
)");
#else
const char kPorts[] = QT_TRANSLATE_NOOP("CliText", R"(Usage: kestrune-cli ports [--json]

Lists COM1 to COM8 with the device each stands for and its state (free, in use, no permission, no device), then every serial device of the machine that has hardware behind it. The names resolve as in the window: a link ports/COMn in the data folder (beside the program when run from where it was built or unpacked, else {folder}) names the device; without one, COMn is the n-th serial device. --port takes COM1 to COM255 and device paths as well.

Example:
  kestrune-cli ports
)");
#endif

// The usage lines are broken by hand, while each paragraph is one long line that is left to the
// wrapping.
const char kRead[] =
    QT_TRANSLATE_NOOP("CliText", R"(Usage: kestrune-cli read [-o FILE [--force]] [--port COMn|PATH]
                        [--adapter] [--retries N] [--timeout MS] [--json]
                        [--hex]

Reads the settings from the servo (with --adapter: waits for the adapter to send them) and prints them with the result. With -o FILE (--output FILE) it first writes them as a settings file that the window's "Load" reads; -o - writes that file to standard output and the rest to standard error. A servo that holds a setting outside its range is shown as it is, each such setting marked, no file is written, and the exit code is 8. FILE is checked before the servo is asked: a file you may not write, or a folder you may not write in, is refused (exit 7); --force replaces such a file where its folder allows.

Example:
  kestrune-cli read --port COM3 -o servo-left-knee.txt
)");

// The setting names and the index range 0 to 50 are typed here, whereas the settings' help takes
// them from the table. A change to the table has to be carried over by hand.
const char kProgram[] = QT_TRANSLATE_NOOP(
    "CliText", R"(Usage: kestrune-cli program FILE [--set NAME=VALUE ...] [options]
       kestrune-cli program --set NAME=VALUE ... [options]

Programs the servo with the settings of FILE (a settings file as the window's "Save" writes it; - reads it from standard input), or with the settings read from the servo first, in both cases changed by each --set. NAME is PulseStretch, Speed, Punch, DeadBandWidth, Damping, ProtectionTimer, Limit (the index 0 to 50), LimitHigh or LimitLow (the limit in microseconds); a value outside its range is refused (exit 2), and so is a file with a line that Load would replace (exit 7). --set alone never writes a value the servo did not hold: when the servo holds a setting outside its range, give that setting too (else exit 8). When the servo is read first (--set alone, --backup, --verify, --dry-run), each setting is printed as old → new.
  --verify       read the settings back after the write and compare all seven; exit 9 when the write was acknowledged but the check could not be read
  --backup FILE  read the servo's settings and save them to FILE first; FILE must be new (or --force), never FILE itself
  --backup DIR/  the same into DIR/<port>-<date>-<time>.txt, a new file for every servo
  --dry-run      read the servo and print old → new; send nothing
  --each         a batch: after each servo, connect the next and press Enter ({eof} to stop); one line per servo, then a summary
With --adapter, the adapter asks for the settings of FILE when you start it.

Examples:
  kestrune-cli program walker.txt --verify --backup before.txt
  kestrune-cli program --set Punch=5 --set Limit=40 --port {device}
  kestrune-cli program walker.txt --each --verify --backup backups/
)");

// The factory values are typed out here too, and must agree with the factory column of
// kSettingRows, which the settings' help prints.
const char kReset[] = QT_TRANSLATE_NOOP(
    "CliText", R"(Usage: kestrune-cli reset [--backup FILE|DIR/] [--verify] [options]

Gives the servo its factory settings (PulseStretch 3, Speed 3, Punch 1, DeadBandWidth 2, Damping 1, ProtectionTimer 10, Limit 50), as the window's "Reset". The adapter cannot reset a servo: --adapter is refused.
  --backup FILE  read and save the servo's settings first to a new FILE (or DIR/<port>-<date>-<time>.txt); no reset if that fails
  --verify       read the settings back afterwards and compare them

Example:
  kestrune-cli reset --backup old.txt --verify
)");

// The exit code 7 is the File outcome that ShowCommand sets once any line was replaced or kept.
const char kShow[] = QT_TRANSLATE_NOOP("CliText", R"(Usage: kestrune-cli show FILE [--json]

Prints the settings of a settings file (- reads standard input) as the window's "Load" takes them, and says which lines Load would replace or keep (an unusable line, or a value outside its range); then the exit code is 7, so that a script can tell a clean file from a repaired one. No port is opened.

Example:
  kestrune-cli show ServoData.txt
)");

// When the files differ and a line was replaced as well, the code is 7 and not 1, as DiffCommand
// sets File over Different.
const char kDiff[] = QT_TRANSLATE_NOOP("CliText", R"(Usage: kestrune-cli diff FILE_A FILE_B [--json]

Compares the settings of two settings files (one of them may be - for standard input) as the window's "Load" takes them and prints each setting that differs. Exits with 1 when they differ, 0 when they are the same, 7 when Load would replace or keep a line of either file. No port is opened.

Example:
  kestrune-cli diff left-knee.txt right-knee.txt
)");

// The words that differ from system to system, for the help and the messages.
struct THelpSystem {
    // The device and folder go into the text as they are. The members marked as texts are
    // translated when they are used, so their literals need QT_TRANSLATE_NOOP.
    const char* device;         // a serial device's name; null: COM12's device name
    const char* folder;         // the data folder of an installed program
    const char* eof;            // the keys that end standard input on a terminal (a text)
    const char* stop;           // what ends a command as Ctrl-C does (a text)
    const char* ports;          // the ports command's line in the command list; null: the table's
    const char* notSerialPort;  // what to do when COMn (%1) names no serial device (a text)
};

#ifdef _WIN32
// Filled by position, and all members have the same type: two values in the wrong order would
// still compile and show up only in the help.
constexpr THelpSystem kThisSystem = {
    nullptr,
    "%APPDATA%\\Kestrune",
    QT_TRANSLATE_NOOP("CliText", "Ctrl-Z then Enter"),
    QT_TRANSLATE_NOOP("CliText", "Ctrl-C or Ctrl-Break"),
    QT_TRANSLATE_NOOP("CliText",
                      "COM1 to COM8 and every higher port the system has, with its device's name "
                      "and state"),
    QT_TRANSLATE_NOOP("CliText",
                      "give the COMn of a serial port instead of %1, or a device name such as "
                      "{device} (kestrune-cli ports lists the ports)")};
#else
constexpr THelpSystem kThisSystem = {
    "/dev/ttyUSB0",
    "~/.config/Kestrune",
    "Ctrl-D",
    QT_TRANSLATE_NOOP("CliText", "Ctrl-C, SIGTERM or SIGHUP"),
    nullptr,
    QT_TRANSLATE_NOOP("CliText",
                      "make ports/%1 a link to a serial device such as {device} (kestrune-cli "
                      "ports lists the ports)")};
#endif

// Takes its text by value, because QString::replace changes the string in place. Only the four
// markers are touched; a %1 stays in the text for a later arg, which NotSerialPortHint relies on.
QString WithWordsOf(QString text, const THelpSystem& system) {
    const QString device = system.device ? QString::fromLatin1(system.device)
                                         : QString::fromStdString(ComPortPath(12));
    return text.replace(QLatin1String("{device}"), device)
        .replace(QLatin1String("{folder}"), QLatin1String(system.folder))
        .replace(QLatin1String("{eof}"), CliText::tr(system.eof))
        .replace(QLatin1String("{stop}"), CliText::tr(system.stop));
}

// A text of the help with the system's words, wrapped.
QString ForSystem(const QString& text, int width, const THelpSystem& system = kThisSystem) {
    // Wrapping has to come last, since the replaced words differ in length from their markers:
    // {device} has 8 characters and /dev/ttyUSB0 has 12.
    return WrappedToWidth(WithWordsOf(text, system), width);
}

// A text of the help in the run's language.
QString Shown(const char* text, int width) {
    // Translation has to come first: the lookup goes by the literal as it was marked, with its
    // markers still in it.
    return ForSystem(CliText::tr(text), width);
}

// Leaves room for a margin of 2, a name of up to 22 columns and 2 blanks before the help.
constexpr int kHelpColumn = 26;

// One command or option: its name at the margin, what it does from the help column.
QString Entry(const QString& head, const char* help, int width) {
    QString line = QStringLiteral("  ") + head;
    // The name needs two blanks after it to stay on the same line. "-o, --output FILE" is 17 wide,
    // and 2 + 17 + 2 = 21 fits. A name 23 wide comes to 27, so its help starts on the next line,
    // at the same column. Display width is used, as characters may take more than one column.
    if (DisplayWidth(line) + 2 > kHelpColumn)
        line += QLatin1Char('\n') + QString(kHelpColumn, QLatin1Char(' '));
    else
        line = PaddedToWidth(line, kHelpColumn);
    return ForSystem(line + QLatin1Char('\t') + CliText::tr(help), width) + QLatin1Char('\n');
}

// The predicate picks the group; within it the options keep the order of the table.
QString OptionsFor(const std::function<bool(const TCliOptionInfo&)>& which, int width) {
    QString text;
    for (const TCliOptionInfo& option : CliOptionTable()) {
        if (!which(option))
            continue;
        QString head = QLatin1String(option.name);
        // An empty short name or value leaves its part out. Both are dereferenced, so a table row
        // must hold "" there and not null. With all parts present, the head reads like "-o,
        // --output FILE".
        if (*option.shortName)
            head = QLatin1String(option.shortName) + QStringLiteral(", ") + head;
        if (*option.value)
            head += QLatin1Char(' ') + QString::fromUtf8(option.value);
        text += Entry(head, option.help, width);
    }
    return text;
}

// Where the heading's words start: the columns of the table, by display width.
std::vector<int> ColumnStarts(const QString& heading) {
    std::vector<int> starts;
    // Words joined by single blanks match as one title, and a second blank ends it. The English
    // heading thus gives four columns, starting at 0, 17, 26 and 35. The expression is static so
    // that it is compiled only once.
    static const QRegularExpression word(QStringLiteral("\\S+(?: \\S+)*"));
    // The start is the display width of what stands before the title, not its character index,
    // because a translated heading may hold wide characters. next() moves the iterator on, so it
    // must be called exactly once per round.
    for (auto it = word.globalMatch(heading); it.hasNext();)
        starts.push_back(DisplayWidth(heading.left(it.next().capturedStart())));
    return starts;
}

// The row's cells, each padded to the next column with at least two blanks.
QString TableRow(const QStringList& cells, const std::vector<int>& starts) {
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        line += cells[i];
        if (i + 1 < cells.size()) {
            // If a heading has fewer titles than the row has cells, next is 0 and two blanks alone
            // part the cells. Otherwise the longer distance wins: "ProtectionTimer" is 15 wide,
            // and 15 + 2 just meets the column at 17. A longer cell pushes the next one to the
            // right instead of running into it. The last cell gets no padding.
            const int next = std::size_t(i + 1) < starts.size() ? starts[std::size_t(i + 1)] : 0;
            line = PaddedToWidth(line, std::max(next, DisplayWidth(line) + 2));
        }
    }
    return line;
}

// %1 and %2 of a row's text as its least and greatest; a text without them as it is.
QString WithRange(const char* text, const TSettingRow& row) {
    // Uses replace and not arg, since arg prints a warning for a text that has no marker left to
    // fill.
    QString shown = CliText::tr(text);
    return shown.replace(QLatin1String("%1"), QString::number(row.least))
        .replace(QLatin1String("%2"), QString::number(row.greatest));
}

// Returns the text translated but not yet wrapped. The heading is translated before its columns
// are measured, so the rows line up under the words that are really shown.
QString SettingsText() {
    const QString heading = CliText::tr(kSettingsHeading);
    const std::vector<int> starts = ColumnStarts(heading);
    QString text = CliText::tr(kSettingsIntro) + QLatin1Char('\n') + heading + QLatin1Char('\n');
    QStringList factoryLines;
    for (const TSettingRow& row : kSettingRows) {
        text += TableRow({SettingName(row.id), SettingRange(row.id), QString::number(row.factory),
                          WithRange(row.help, row)},
                         starts) +
                QLatin1Char('\n');
        // Collects the factory numbers for the file note at the end. Only rows with a value add
        // theirs as it is; the limit's factory index follows after the loop as two numbers, first
        // the high and then the low limit.
        if (row.value)
            factoryLines << QString::number(row.factory);
    }
    const int factory = kLimitRow.factory;
    factoryLines << QString::number(kLimitHigh.At(factory))
                 << QString::number(kLimitLow.At(factory));
    // An index near the top of the range, as the example.
    const int example = kLimitRow.greatest * 9 / 10;
    // Each arg fills the lowest-numbered marker still left, so the order of these twelve must
    // match the numbering in the note. The first is the middle between the two limits at index 0.
    // The example index multiplies before it divides: with a greatest index of 50 it is 50 * 9 /
    // 10 = 45, while 9 / 10 taken first would be 0.
    text += QLatin1Char('\n') + CliText::tr(kSettingsLimitNote)
                                    .arg((kLimitHigh.atZero + kLimitLow.atZero) / 2)
                                    .arg(kLimitHigh.atZero)
                                    .arg(kLimitHigh.perIndex)
                                    .arg(kLimitHigh.Greatest())
                                    .arg(kLimitLow.atZero)
                                    .arg(kLimitLow.Least())
                                    .arg(factory)
                                    .arg(kLimitHigh.At(factory))
                                    .arg(kLimitLow.At(factory))
                                    .arg(example)
                                    .arg(kLimitHigh.At(example))
                                    .arg(kLimitLow.At(example));
    text += QStringLiteral("\n\n") + CliText::tr(kSettingsFileNote).arg(ListText(factoryLines));
    return text + QLatin1Char('\n');
}

}  // namespace

QString MainHelp(int width) {
    QString text = Shown(kIntro, width) + QLatin1Char('\n') + Shown(kCommandsHeading, width);
    for (const TCliCommandInfo& command : CliCommandTable()) {
        QString head = QLatin1String(command.name);
        if (*command.arguments)
            head += QLatin1Char(' ') + QString::fromUtf8(command.arguments);
        // The system's own line replaces the table's help for this one command, and only where the
        // system has such a line.
        const bool ports =
            QLatin1String(command.name) == QLatin1String("ports") && kThisSystem.ports;
        text += Entry(head, ports ? kThisSystem.ports : command.help, width);
    }
    // An option's commands are a list parted by blanks, and six entries mean all six commands.
    // With a seventh command this number must change too, or the options for every command would
    // slip into the group of one command.
    const auto forEvery = [](const TCliOptionInfo& o) {
        return QString::fromLatin1(o.commands).split(QLatin1Char(' ')).size() == 6;
    };
    // Compares the whole string, so the table must write these three names in just this order. In
    // another order the option would be listed under the next heading.
    const auto forExchanges = [](const TCliOptionInfo& o) {
        return QLatin1String(o.commands) == QLatin1String("read program reset");
    };
    text += QLatin1Char('\n') + Shown(kCommonHeading, width) + OptionsFor(forExchanges, width);
    // Takes whatever the other two groups leave, so each option of the table appears once and none
    // is lost.
    text += QLatin1Char('\n') + Shown(kOneCommandHeading, width) +
            OptionsFor([&](const TCliOptionInfo& o) { return !forEvery(o) && !forExchanges(o); },
                       width);
    text += QLatin1Char('\n') + Shown(kEveryHeading, width) + OptionsFor(forEvery, width);
    return text + QLatin1Char('\n') + Shown(kExitCodes, width);
}

// The text was translated piece by piece while it was built, so it goes to ForSystem and not to
// Shown, which would look it up once more.
QString SettingsHelp(int width) {
    return ForSystem(SettingsText(), width);
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a command is added. A command without a case gets the main help, as None does.
QString CommandHelp(TCliCommand command, int width) {
    switch (command) {
        case TCliCommand::Ports:
            return Shown(kPorts, width);
        case TCliCommand::Read:
            return Shown(kRead, width);
        case TCliCommand::Program:
            return Shown(kProgram, width);
        case TCliCommand::Reset:
            return Shown(kReset, width);
        case TCliCommand::Show:
            return Shown(kShow, width);
        case TCliCommand::Diff:
            return Shown(kDiff, width);
        case TCliCommand::None:
            break;
    }
    return MainHelp(width);
}

// For messages outside the help: the text must come translated already, and it is not wrapped.
QString WithSystemWords(const QString& text) {
    return WithWordsOf(text, kThisSystem);
}

// The port goes in last, so nothing in its name can be taken for a marker. For COM3 on a POSIX
// system the English hint begins "make ports/COM3 a link to a serial device such as /dev/ttyUSB0".
QString NotSerialPortHint(const QString& port) {
    return WithSystemWords(CliText::tr(kThisSystem.notSerialPort)).arg(port);
}
