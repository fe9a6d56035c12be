// kestrune-cli in the user's language: one language a run, the JSON codes the
// same in every language.
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>

#include "cli/CliFixture.h"
#include "cli/CliText.h"
#include "cli/TerminalText.h"
#include "link/LinkTexts.h"
#include "platform/core/Termination.h"
#ifndef _WIN32
#include "platform/comm/PortResolver.h"
#include "platform/core/ProgramFolder.h"
#include "settings/SettingsTable.h"
#endif

namespace {

using namespace clitest;

// Output that is no JSON gives a null document, whose object() is empty. Lookups in it then yield
// empty strings or defaults, so a broken run fails at the caller's expectations instead of
// crashing here.
QJsonObject Json(const CliResult& r) {
    return QJsonDocument::fromJson(r.out.trimmed().toUtf8()).object();
}

// Goes through the UTF-16 units and stops at the first in U+3040 to U+30FF (hiragana and katakana)
// or U+4E00 to U+9FFF (ideographs). Fullwidth punctuation lies outside both ranges, so "："
// (U+FF1A) or "、" (U+3001) alone does not count as Japanese. Empty text gives false.
bool HasJapanese(const QString& text) {
    for (QChar c : text)
        if ((c.unicode() >= 0x3040 && c.unicode() <= 0x30FF) ||
            (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF))
            return true;
    return false;
}

// The help speaks of the system it runs on: its port names, the keys that end
// input and a command, and nothing of the other system's (Linux paths and
// signals on Windows; Windows names on Linux). Every help text, in each language.
TEST_F(CliFixture, HelpNamesThisSystemsWords) {
    // One run of all the helps: the language expected of it and the phrases that have to turn up
    // somewhere in the joined text.
    struct Words {
        bool japanese;
        std::vector<const char*> present;
    };
#ifdef _WIN32
    // The display language of the Wine run decides.
    const bool japaneseRun = qEnvironmentVariableIsSet("KESTRUNE_TEST_CLI_JAPANESE");
    // A single run on Windows, because the process cannot choose its language here. The variable
    // tells which of the two lists belongs to the language it was started under.
    const std::vector<Words> runs = {
        japaneseRun ? Words{true,
                            {"--port \\\\.\\COM12", "Ctrl-Z のあと Enter で終了",
                             "Ctrl-C または Ctrl-Break で停止", "COM255 まで",
                             "HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM", "デバイス マネージャー"}}
                    : Words{false,
                            {"--port \\\\.\\COM12", "Ctrl-Z then Enter to stop",
                             "stopped by Ctrl-C or Ctrl-Break", "(up to COM255)",
                             "HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM", "Device Manager",
                             "every higher port the system has"}}};
    // Looked for without regard to case, so "tty" also catches "TTY" and "signal" catches
    // "Signal". Keep these fragments short: a longer one would let a variant of the word through.
    const char* const absent[] = {"/dev/",     "tty", "SIGTERM", "SIGHUP", "Ctrl-D",
                                  "ports/COM", "~/",  ".config", "XDG",    "signal"};
#else
    const std::vector<Words> runs = {
        {false,
         {"--port /dev/ttyUSB0", "Ctrl-D to stop", "stopped by Ctrl-C, SIGTERM or SIGHUP",
          "ports/COMn", "~/.config/Kestrune", "every serial device of the machine"}},
        {true,
         {"--port /dev/ttyUSB0", "Ctrl-D で終了", "Ctrl-C、SIGTERM または SIGHUP で停止",
          "ports/COMn", "~/.config/Kestrune"}}};
    // The same list serves both languages, which is why Device Manager stands here under its
    // English and its Japanese name.
    const char* const absent[] = {
        "Ctrl-Z",         "Ctrl-Break",           "\\\\.\\", "%APPDATA%", "HKLM",
        "Device Manager", "デバイス マネージャー"};
#endif
    // Two general helps come first, then one for each of the six commands, which makes eight texts
    // a run. A new command has to be added to the loop below, or its help goes unchecked.
    QList<QStringList> helps = {{QStringLiteral("--help")},
                                {QStringLiteral("--help"), QStringLiteral("settings")}};
    for (const char* command : {"ports", "read", "program", "reset", "show", "diff"})
        helps.append({QString::fromLatin1(command), QStringLiteral("--help")});
    for (const Words& run : runs) {
        SCOPED_TRACE(run.japanese ? "Japanese" : "English");
#ifndef _WIN32
        // LANG names no language in either run, so LANGUAGE alone makes the difference between
        // them.
        SetLanguage({run.japanese ? QStringLiteral("LANGUAGE=ja") : QStringLiteral("LANGUAGE=en"),
                     QStringLiteral("LANG=C.UTF-8")});
#endif
        // Wide enough that no phrase looked for is wrapped.
        environment.insert(QStringLiteral("COLUMNS"), QStringLiteral("2000"));
        // The texts are joined before they are searched. A wanted phrase may therefore stand in
        // whichever help suits it, while an unwanted word fails the test wherever it appears.
        QString all;
        for (const QStringList& args : helps) {
            const CliResult r = Run(args);
            EXPECT_EQ(r.code, 0) << Show(r);
            all += r.out;
        }
        // On the joined text this is strict in one direction: an English run may hold no Japanese
        // character in any help, but a Japanese run passes as soon as one help has one.
        EXPECT_EQ(HasJapanese(all), run.japanese);
        for (const char* word : run.present)
            EXPECT_TRUE(all.contains(QString::fromUtf8(word))) << word << "\n" << all.toStdString();
        for (const char* word : absent)
            EXPECT_FALSE(all.contains(QString::fromUtf8(word), Qt::CaseInsensitive))
                << word << "\n"
                << all.toStdString();
        // Every word of the system's was put in.
        EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("\\{[a-z]+\\}"))))
            << all.toStdString();
    }
}

// The messages of a run speak of the system too: the keys that end the --each
// prompt and a command, and the names a device is given. In each language, in
// this process so that both languages are met on Windows as well.
TEST_F(CliFixture, MessagesNameThisSystemsWords) {
    // One command line that fails or prompts, with the part of standard error expected in each
    // language. The name goes into the trace, so a failure tells which row it came from.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool stopFirst;  // with a termination request already taken
        const char* english;
        const char* japanese;
    };
#ifdef _WIN32
    const std::vector<Case> cases = {
        {"prompt",
         {"program", "{dir}/other.txt", "--each", "--port", "COM1"},
         false,
         "connect the next servo and press Enter (Ctrl-Z then Enter to stop)",
         "次のサーボをつないで Enter を押してください（Ctrl-Z のあと Enter で終了）"},
        {"stop",
         {"read", "--port", "COM1"},
         true,
         "COM1: stopped by a termination request (Ctrl-C or Ctrl-Break); nothing more was sent",
         "COM1：終了要求（Ctrl-C または "
         "Ctrl-Break）で停止しました。それ以上は何も送信していません"},
        {"file",
         {"read", "--port", "{dir}/regular"},
         false,
         "give COMn or a device such as \\\\.\\COM12",
         "COMn か、\\\\.\\COM12 などのデバイスを指定してください"}};
    // The brace at the end of the list catches a placeholder that was left in a message instead of
    // being replaced by the system's word.
    const char* const absent[] = {"/dev/", "tty", "SIGTERM", "SIGHUP", "Ctrl-D", "ports/", "{"};
#else
    // Linux has a fourth row, "link", because a COM name there is a link in the ports folder, and
    // the message has to explain how to make one.
    const std::vector<Case> cases = {
        {"prompt",
         {"program", "{dir}/other.txt", "--each", "--port", "COM1"},
         false,
         "connect the next servo and press Enter (Ctrl-D to stop)",
         "次のサーボをつないで Enter を押してください（Ctrl-D で終了）"},
        {"stop",
         {"read", "--port", "COM1"},
         true,
         "COM1: stopped by a termination request (Ctrl-C, SIGTERM or SIGHUP); nothing more was "
         "sent",
         "COM1：終了要求（Ctrl-C、SIGTERM または SIGHUP）で停止しました。それ以上は何も送信して"
         "いません"},
        {"file",
         {"read", "--port", "{dir}/regular"},
         false,
         "give COMn or a device such as /dev/ttyUSB0",
         "COMn か、/dev/ttyUSB0 などのデバイスを指定してください"},
        {"link",
         {"read", "--port", "COM2"},
         false,
         "make ports/COM2 a link to a serial device such as /dev/ttyUSB0 (kestrune-cli ports "
         "lists the ports)",
         "ports/COM2 を /dev/ttyUSB0 などのシリアルデバイスへのリンクにしてください（ポートの一覧"
         "は kestrune-cli ports で見られます）"}};
    const char* const absent[] = {"Ctrl-Z", "Ctrl-Break", "\\\\.\\", "{"};
    // RunHere looks COM names up in this process, so the program folder has to be the fixture's,
    // where ports/ holds the links. This is state of the whole process and is put back at the end
    // of the test.
    SetProgramFolder(dir.path());
#endif
    // The "prompt" row needs a servo that answers, since the prompt for the next servo comes after
    // one has been dealt with.
    StartSim();
#ifndef _WIN32
    // COM2 leads to a regular file: the hint says how a port is linked.
    ASSERT_TRUE(QFile::link(Path("regular"), Path("ports/COM2")));
#endif
    // InstallCliTranslation leaves its translators as children of the application. Noting the ones
    // already there makes it possible to remove just the new ones afterwards.
    const QList<QTranslator*> before = qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
    for (const bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        // The translation is installed in this process because RunHere takes its texts from the
        // application's translators. Without it the messages would be in whatever language the
        // test program itself runs in.
        ASSERT_TRUE(
            InstallCliTranslation(*qApp, japanese ? TLanguage::Japanese : TLanguage::English));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.stopFirst) {
                // The ending is taken away before the request is made, so that the request is
                // merely on record when the command starts. With the usual ending in place it
                // would call quit() on the test program's own application.
                SetTerminationEnding(nullptr);
                RequestTermination();
            }
            const CliResult r = RunHere(Expand(c.args));
            // A request stays on record until it is cleared, and one left over would stop the next
            // row's command as well. The ending is then set to quit() again, also after rows that
            // made no request.
            ClearTerminationRequest();
            SetTerminationEnding([] { QCoreApplication::quit(); });
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(japanese ? c.japanese : c.english)))
                << Show(r);
            for (const char* word : absent)
                EXPECT_FALSE(r.err.contains(QString::fromUtf8(word))) << word << "\n" << Show(r);
        }
        // Takes out this language's translators before the next language is installed. After the
        // last round it leaves the application as the following tests expect to find it.
        for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
            if (!before.contains(t)) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
    }
#ifndef _WIN32
    // An empty folder undoes the override made above.
    SetProgramFolder(QString());
#endif
}

#ifndef _WIN32

// On Windows the display language decides, not the environment.
struct LanguageCase {
    // Becomes the last part of the test's name, so it has to be unique in the list and made of
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // Entries of the form NAME=value, handed to SetLanguage as they stand.
    QStringList environment;
    // The language expected of the run; false means English, which is also what an unknown or
    // untranslated language falls back to.
    bool japanese;
};

class CliLanguage : public CliFixture, public ::testing::WithParamInterface<LanguageCase> {};

// Three runs take texts from different places: a result on standard output, a port error and a
// usage error on standard error. Their exit codes 0, 3 and 2 have to hold whatever the language.
TEST_P(CliLanguage, OneLanguageARun) {
    SetLanguage(GetParam().environment);
    StartSim();
    const CliResult read = Run(Expand({"read", "--port", "{dev}"}));
    const CliResult missing =
        Run({QStringLiteral("read"), QStringLiteral("--port"), QStringLiteral("COM5")});
    const CliResult usage = Run({QStringLiteral("frob")});
    EXPECT_EQ(read.code, 0) << Show(read);
    EXPECT_EQ(missing.code, 3) << Show(missing);
    EXPECT_EQ(usage.code, 2) << Show(usage);
    if (GetParam().japanese) {
        EXPECT_TRUE(read.out.contains(QStringLiteral("読込み完了（"))) << Show(read);
        // A simulator started without settings holds the limits 2200 and 800, and the line has to
        // name the upper one first.
        EXPECT_TRUE(read.out.contains(QStringLiteral("（上限 2200、下限 800）"))) << Show(read);
        EXPECT_TRUE(missing.err.contains(QStringLiteral("COM5 は存在しません。ケーブルが")))
            << Show(missing);
        EXPECT_TRUE(usage.err.contains(QStringLiteral("不明なコマンド \"frob\""))) << Show(usage);
        // No English line beside the Japanese one.
        for (const CliResult* r : {&read, &missing, &usage})
            EXPECT_FALSE(r->out.contains(QStringLiteral("complete")) ||
                         r->err.contains(QStringLiteral("check that")) ||
                         r->err.contains(QStringLiteral("unknown")))
                << Show(*r);
    } else {
        EXPECT_TRUE(read.out.contains(QStringLiteral("Read complete ("))) << Show(read);
        EXPECT_TRUE(missing.err.contains(QStringLiteral("COM5 does not exist — check that")))
            << Show(missing);
        EXPECT_TRUE(usage.err.contains(QStringLiteral("unknown command \"frob\""))) << Show(usage);
        // Both streams are searched together, so a Japanese text that went to the other stream is
        // found too.
        for (const CliResult* r : {&read, &missing, &usage})
            EXPECT_FALSE(HasJapanese(r->out + r->err)) << Show(*r);
    }
}

// The rows fix the order of precedence. A LANGUAGE with a value beats LANG ("en" wins over ja_JP),
// an empty one is passed over, and of a list such as "ja:en" the first entry counts. LC_ALL beats
// LANG. The C and POSIX locales, an unknown code and German, which has no translation, end in
// English.
INSTANTIATE_TEST_SUITE_P(
    Environments, CliLanguage,
    ::testing::Values(LanguageCase{"LangC", {"LANG=C"}, false},
                      LanguageCase{"LangCUtf8", {"LANG=C.UTF-8"}, false},
                      LanguageCase{"Posix", {"LANG=POSIX"}, false},
                      LanguageCase{"LanguageEn", {"LANGUAGE=en", "LANG=ja_JP.UTF-8"}, false},
                      LanguageCase{"UnknownLanguage", {"LANGUAGE=xx", "LANG=C.UTF-8"}, false},
                      LanguageCase{"GermanWithoutAGermanFile", {"LANG=de_DE.UTF-8"}, false},
                      LanguageCase{
                          "EmptyLanguageThenLang", {"LANGUAGE=", "LANG=en_GB.UTF-8"}, false},
                      LanguageCase{"LanguageJa", {"LANGUAGE=ja", "LANG=C.UTF-8"}, true},
                      LanguageCase{"LangJa", {"LANG=ja_JP.UTF-8"}, true},
                      LanguageCase{"LcAllJa", {"LC_ALL=ja_JP.UTF-8", "LANG=C"}, true},
                      LanguageCase{"JapaneseFirstOfTwo", {"LANGUAGE=ja:en", "LANG=C.UTF-8"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines that count, that verify and that name a file's lines, as a Japanese
// reader reads them: counts with their counter, the comparison called 照合, the
// limits named in Japanese, and no English word among them.
TEST_F(CliFixture, JapaneseLinesReadAsJapanese) {
    SetLanguage({QStringLiteral("LANGUAGE=ja")});
    WriteRaw(Path("limits.txt"), "1\r\n2\r\n3\r\n4\r\n2\r\n5\r\n2105\r\n895\r\n");
    const struct {
        const char* name;
        std::vector<std::string> args;
        // A literal part of standard output, line ends included, so the wording, the counters and
        // the order of the lines are all fixed by it.
        const char* says;
    } rows[] = {
        {"batch",
         {"program", "{dir}/other.txt", "--port", "{dev}", "--each"},
         "サーボ 1 台：書込み 1 台、失敗 0 台\n"},
        {"verified batch",
         {"program", "{dir}/other.txt", "--port", "{dev}", "--each", "--verify"},
         "サーボ 1：書込み完了、照合一致\nサーボ 1 台：書込み 1 台、照合一致 1 台、失敗 0 台\n"},
        {"a limit outside its range",
         {"show", "{dir}/limits.txt"},
         "7 行目（上限）：2105 は範囲外です（範囲：1700 ～ 2200、10 刻みで、8 行目との合計が "
         "3000）。Load では 2100 になります\n8 行目（下限）：895 は範囲外です"},
    };
    StartSim();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CliResult r = Run(Expand(row.args));
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(row.says))) << Show(r);
        // Fragments rather than words: "verif" covers both "verify" and "verified", and "(s)"
        // shows a plural form that was never filled in. Standard error is not searched here.
        for (const char* english : {"limit", "verif", "servo", "none", "(s)"})
            EXPECT_FALSE(r.out.contains(QLatin1String(english))) << english << "\n" << Show(r);
    }
}

// The same failures in both languages: the same codes and exit codes, each
// message in its own language.
TEST_F(CliFixture, JsonCodesAreTheSameInEveryLanguage) {
    // The code is the value expected at error.code. Rows without a simulator fail before a servo
    // would be needed; the last two get their failure from the fault they start it with.
    struct Case {
        const char* code;
        std::optional<Fault> sim;
        std::vector<std::string> args;
    } cases[] = {
        {"usage", std::nullopt, {"frob", "--json"}},
        {"usage", std::nullopt, {"program", "--port", "COM1", "--set", "Punch=99", "--json"}},
        {"port-missing", std::nullopt, {"read", "--port", "COM5", "--json"}},
        {"file", std::nullopt, {"show", "{dir}/none.txt", "--json"}},
        {"file", std::nullopt, {"show", "{dir}/bad.txt", "--json"}},
        {"no-answer", Fault::Unpowered, {"read", "--port", "{dev}", "--timeout", "300", "--json"}},
        {"bad-reply", Fault::WrongChecksum, {"read", "--port", "{dev}", "--json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.code);
        // Indexed by the bool of the loop below: 0 holds the English result and 1 the Japanese
        // one.
        QJsonObject seen[2];
        for (const bool japanese : {false, true}) {
            SetLanguage(japanese ? QStringList{QStringLiteral("LANGUAGE=ja")}
                                 : QStringList{QStringLiteral("LANG=C")});
            // Started anew for each language, so the second run meets the same servo state as the
            // first.
            if (c.sim)
                StartSim(*c.sim);
            const CliResult r = Run(Expand(c.args));
            seen[japanese] = Json(r);
            const QJsonObject error = seen[japanese].value("error").toObject();
            EXPECT_EQ(error.value("code").toString(), QString::fromLatin1(c.code)) << Show(r);
            const QString message = error.value("message").toString();
            EXPECT_FALSE(message.isEmpty()) << Show(r);
            // Works in both directions: an English message with Japanese in it fails just as a
            // Japanese message left in English does.
            EXPECT_EQ(HasJapanese(message), japanese) << Show(r);
        }
        EXPECT_EQ(seen[0].value("exitCode"), seen[1].value("exitCode"));
        EXPECT_NE(seen[0].value("error").toObject().value("message"),
                  seen[1].value("error").toObject().value("message"));
    }
}
#endif

#ifndef _WIN32
// Help in the run's language, wrapped by the columns it takes: at 80 columns
// when no terminal says otherwise, at COLUMNS when given, and on a terminal
// narrower than 40 columns still in whole words.
TEST_F(CliFixture, HelpSpeaksTheLanguageAndKeepsToTheWidth) {
    const std::vector<QStringList> helps = {{QStringLiteral("--help")},
                                            {QStringLiteral("program"), QStringLiteral("--help")},
                                            {QStringLiteral("--help"), QStringLiteral("settings")},
                                            {QStringLiteral("ports"), QStringLiteral("--help")}};
    // Closing punctuation and brackets, which by the rules of Japanese typesetting may not begin a
    // line.
    const QString closing = QStringLiteral("、。，．）」』】");
    for (const bool japanese : {true, false}) {
        // 0 stands for no COLUMNS at all, where the width of 80 applies.
        for (const int columns : {0, 100, 30}) {
            SCOPED_TRACE(columns);
            QStringList environment{
                japanese ? QStringLiteral("LANGUAGE=ja") : QStringLiteral("LANGUAGE=en"),
                QStringLiteral("LANG=C.UTF-8")};
            if (columns)
                environment << QStringLiteral("COLUMNS=%1").arg(columns);
            SetLanguage(environment);
            // One column of the terminal stays free, so the three rounds allow lines of 79, 99 and
            // 29 columns.
            const int width = (columns ? columns : 80) - 1;
            for (const QStringList& args : helps) {
                SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
                const CliResult r = Run(args);
                EXPECT_EQ(r.code, 0) << Show(r);
                EXPECT_EQ(HasJapanese(r.out), japanese) << Show(r);
                // One Japanese character is enough for HasJapanese, so two plain signs of English
                // text are looked for as well.
                if (japanese) {
                    EXPECT_FALSE(r.out.contains(QStringLiteral("Usage")) ||
                                 r.out.contains(QStringLiteral(" the ")))
                        << Show(r);
                }
                for (const QString& line : r.out.split(QLatin1Char('\n'))) {
                    const QString content = line.trimmed();
                    // A line may be too wide only when it could not be broken: a single word
                    // without blanks and without Japanese characters, between which a break would
                    // be possible. Anything else that is too wide means the wrapping went wrong.
                    if (DisplayWidth(line) > width) {
                        EXPECT_FALSE(content.contains(QLatin1Char(' ')) || HasJapanese(content))
                            << "too wide: " << line.toStdString();
                    }
                    // The line was trimmed, so this is the first character after the indentation.
                    // The empty check has to come first, since front() may not be called on an
                    // empty string.
                    EXPECT_FALSE(!content.isEmpty() && closing.contains(content.front()))
                        << line.toStdString();
                }
            }
        }
    }
    // The loop ended in English at 30 columns, so the language is set again before two Japanese
    // phrases are looked for.
    SetLanguage({QStringLiteral("LANGUAGE=ja"), QStringLiteral("LANG=C.UTF-8")});
    const CliResult settings = Run({QStringLiteral("--help"), QStringLiteral("settings")});
    EXPECT_TRUE(settings.out.contains(QStringLiteral("ニュートラル帯域"))) << Show(settings);
    EXPECT_TRUE(Run({QStringLiteral("--help")}).out.contains(QStringLiteral("終了コード：")));
}

// The settings' help is the settings table in the heading's columns, in both
// languages: each row's range, factory value and what it sets start where the
// heading's words do, whatever width the language's characters take.
TEST_F(CliFixture, SettingsHelpIsTheTableInTheHeadingsColumns) {
    for (const char* language : {"LANGUAGE=ja", "LANGUAGE=en"}) {
        SCOPED_TRACE(language);
        // A width of 1000 keeps each setting on one line; a wrapped row would shift the line
        // numbers used below.
        SetLanguage({QString::fromLatin1(language), QStringLiteral("LANG=C.UTF-8"),
                     QStringLiteral("COLUMNS=1000")});
        const CliResult r = Run({QStringLiteral("--help"), QStringLiteral("settings")});
        ASSERT_EQ(r.code, 0) << Show(r);
        const QStringList lines = r.out.split(QLatin1Char('\n'));
        // Three lines stand above the rows and an empty one follows them. More than
        // kSettingNameCount + 3 lines means that even the last index read below exists.
        ASSERT_GT(lines.size(), kSettingNameCount + 3) << Show(r);
        // Where each run of blanks of two or more ends, in display columns.
        const auto starts = [](const QString& line) {
            std::vector<int> at;
            // Starts at 2 because it looks two characters back. The name at the start of a line is
            // therefore not recorded, and four cells give three positions. Measuring the text
            // before the cell in display columns lets a Japanese character count as two.
            for (qsizetype i = 2; i < line.size(); ++i)
                if (line[i] != u' ' && line[i - 1] == u' ' && line[i - 2] == u' ')
                    at.push_back(DisplayWidth(line.left(i)));
            return at;
        };
        const std::vector<int> columns = starts(lines[2]);
        ASSERT_EQ(columns.size(), 3u) << lines[2].toStdString();
        for (int i = 0; i < kSettingNameCount; ++i) {
            const TSettingRow& row = kSettingRows[i];
            const QString line = lines[3 + i];
            SCOPED_TRACE(line.toStdString());
            EXPECT_TRUE(line.startsWith(QLatin1String(row.name) + QLatin1Char(' ')));
            EXPECT_EQ(starts(line), columns);
            // Splits at two or more blanks, so the single blanks inside a range or a description
            // stay in their cell.
            const QStringList cells = line.split(QRegularExpression(QStringLiteral(" {2,}")));
            ASSERT_EQ(cells.size(), 4);
            // The blank after the number matters: without it a least value of 1 would also accept
            // a range that starts with 10. The word between the two numbers differs by language
            // and is left open.
            EXPECT_TRUE(cells[1].startsWith(QString::number(row.least) + QLatin1Char(' ')));
            EXPECT_TRUE(cells[1].endsWith(QLatin1Char(' ') + QString::number(row.greatest)));
            EXPECT_EQ(cells[2], QString::number(row.factory));
            // A percent sign here would be an argument place such as %1 that was not filled.
            EXPECT_FALSE(cells[3].contains(QLatin1Char('%')));
        }
        EXPECT_TRUE(lines[3 + kSettingNameCount].isEmpty());
    }
}

// The Japanese port list keeps its columns: padded by display width, each
// device starts in the same column whatever the state's text.
TEST_F(CliFixture, JapanesePortsAreInColumns) {
    StartSim(Fault::None, servosim::kFactorySettings, Role::Servo, 3);
    // A device tree without a single device, so the entries in the list with a device path come
    // from the fixture's own links, COM3 and COM5.
    const QString tree = Path("tree");
    ASSERT_TRUE(QDir().mkpath(tree + "/sys/class/tty"));
    ASSERT_TRUE(QDir().mkpath(tree + "/dev"));
    // The tree is state of the whole process; it is kept here and put back right after the run,
    // ahead of the checks.
    const TDeviceTree saved = MachineDeviceTree();
    SetMachineDeviceTree({(tree + "/sys").toStdString(), (tree + "/dev").toStdString()});
    SetProgramFolder(dir.path());
    const QList<QTranslator*> before = qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(InstallCliTranslation(*qApp, TLanguage::Japanese));
    const CliResult r = RunHere({QStringLiteral("ports")});
    for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
        if (!before.contains(t)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    SetMachineDeviceTree(saved);
    SetProgramFolder(QString());
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 5) << Show(r);
    // "空き" takes 4 columns and gets 11 blanks, "デバイスなし" takes 12 and gets 3. Both make 15, and
    // with the 6 of "COM3  " the device starts at column 21. Padding by the number of characters
    // would put them apart.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("COM3  空き           /"))) << Show(r);
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("COM5  デバイスなし   /"))) << Show(r);
    for (const QString& line : lines.mid(0, 5))
        if (line.contains(QLatin1Char('/'))) {
            EXPECT_EQ(DisplayWidth(line.left(line.indexOf(QLatin1Char('/')))), 21) << Show(r);
        }
}
#endif

#ifdef _WIN32
// Under a Japanese display language (the Wine run that names one), Japanese.
TEST_F(CliFixture, JapaneseDisplayLanguage) {
    // A test cannot switch the display language of Windows, so this one waits for a run that was
    // started under Japanese.
    if (!qEnvironmentVariableIsSet("KESTRUNE_TEST_CLI_JAPANESE"))
        GTEST_SKIP() << "an English display language";
    const CliResult r = Run({QStringLiteral("read"), QStringLiteral("--port"),
                             QStringLiteral("COM5"), QStringLiteral("--json")});
    const QJsonObject error = Json(r).value("error").toObject();
    EXPECT_EQ(error.value("code").toString(), QStringLiteral("port-missing")) << Show(r);
    EXPECT_TRUE(error.value("message").toString().contains(QStringLiteral("COM5 は存在しません")))
        << Show(r);
}
#endif

// A missing or damaged translation leaves every text as written: English for
// the command line's own, Japanese for the system's; never empty.
TEST(CliTranslation, AMissingOrDamagedFileNeverGivesEmptyTexts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString garbage = dir.filePath(QStringLiteral("garbage.qm"));
    // A file that is there and can be read but is no translation, as opposed to the missing one,
    // so loading has to refuse it by its content.
    WriteRaw(garbage, QByteArray(4096, '\x5a'));
    const QString missing = dir.filePath(QStringLiteral("missing.qm"));
    const QList<QTranslator*> before = qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
    // As the test program runs: Japanese, or English under an English Windows.
    const QString result = LinkText(kTextReadComplete);
    ASSERT_FALSE(result.isEmpty());
    for (const QString& file : {missing, garbage}) {
        SCOPED_TRACE(file.toStdString());
        // In the first round none of the files exists; in the second the garbage and the missing
        // file are mixed. Both languages have to report false and leave the texts alone.
        EXPECT_FALSE(InstallCliTranslation(*qApp, TLanguage::Japanese, missing, file));
        EXPECT_FALSE(InstallCliTranslation(*qApp, TLanguage::English, file, missing, file));
        EXPECT_EQ(CliText::tr("nothing more was sent"), QStringLiteral("nothing more was sent"));
        // Even without a translation Qt replaces %n by the count, while %1 and %2 stay for a later
        // arg(). This is also why the source text has to be readable as it is.
        EXPECT_EQ(CliText::tr("%n servo(s): %1 programmed, %2 failed\n", nullptr, 1),
                  QStringLiteral("1 servo(s): %1 programmed, %2 failed\n"));
        EXPECT_EQ(LinkText(kTextReadComplete), result);
    }
    // A failed attempt may not leave a translator behind as a child of the application.
    EXPECT_EQ(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly), before);
    // The file built in does load, and gives Japanese.
    ASSERT_TRUE(InstallCliTranslation(*qApp, TLanguage::Japanese));
    EXPECT_EQ(CliText::tr("nothing more was sent"),
              QStringLiteral("それ以上は何も送信していません"));
    // The Japanese translator is removed again, or the tests that follow in this process would get
    // Japanese texts.
    for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
        if (!before.contains(t)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
}

}  // namespace
