// Faults of kestrune-cli found by using it as a hostile user and a newcomer
// would: values outside the ranges, invented values, lost backups, failed
// output taken for success, file names changed, JSON that scripts cannot use,
// a port that goes away. Each row fails on a program without the fix.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

#include "cli/CliFixture.h"
#include "cli/ExitCodes.h"

using namespace std::chrono_literals;
using namespace clitest;

namespace {

// Punch 0, ProtectionTimer 20, limits 2500 and 500: three settings outside.
constexpr SimSettings kOutside = {1, 2, 0, 4, 2, 20, 2500, 500};
const char kPunchZero[] = "3\r\n3\r\n0\r\n2\r\n1\r\n0\r\n2200\r\n800\r\n";

// Looks for the byte 0xD5 anywhere in the log, since a read request comes before it. A read is the
// single byte 0xC5, so a log of reads alone gives false however many there were.
bool SentProgramRequest(const std::vector<std::uint8_t>& bytes) {
    return std::find(bytes.begin(), bytes.end(), 0xD5) != bytes.end();
}

// The one JSON object of a run's standard output.
QJsonObject OnlyObject(const CliResult& r) {
    // Skipping empty parts drops the piece after the final newline, so one object and its line end
    // count as one line. Text printed beside the JSON makes a second line and fails.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() != 1) {
        // The failure is recorded and an empty object handed back, so the caller runs on: its
        // later lookups yield defaults instead of stopping the test.
        ADD_FAILURE() << "not one JSON object\n" << Show(r);
        return {};
    }
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(lines[0].toUtf8(), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << Show(r);
    return o;
}

// Adds to the fixture's program folder the three settings files that hold values out of range or
// no values at all, and a shorter way to write command lines. Each test gets a new folder and a
// new simulator object, so no test sees another's files or servo.
class CliFaults : public CliFixture {
  protected:
    void SetUp() override {
        // The base goes first: it checks that the temporary folder is valid and puts the program
        // in it before more files are written there.
        CliFixture::SetUp();
        WriteRaw(Path("punch0.txt"), kPunchZero);
        // With no lines at all, each of the eight settings is absent, which the program has to
        // report as "kept" rather than as a number.
        WriteRaw(Path("empty.txt"), "");
        // What Load makes of an empty file, written out as numbers.
        WriteRaw(Path("fallbacks.txt"), "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n2000\r\n1000\r\n");
    }

    // Expand asks the simulator for its device path at the moment of the call, so a test that uses
    // {dev} calls StartSim before Args. A later StartSim calls for a new Args too.
    QStringList Args(std::initializer_list<const char*> args) const {
        std::vector<std::string> list(args.begin(), args.end());
        return Expand(list);
    }
};

// ---- values outside the ranges never reach the servo, and are never invented ----

TEST_F(CliFaults, AFileOutsideTheRangesIsRefusedAndShownAsRepaired) {
    StartSim(Fault::None, kOther);
    CliResult r = Run(Args({"program", "{dir}/punch0.txt", "--port", "{dev}"}));
    EXPECT_EQ(r.code, kExitFile) << Show(r);
    EXPECT_TRUE(r.err.contains("line 3 (Punch): 0 is outside the range (1 to 10)")) << Show(r);
    EXPECT_TRUE(r.err.contains("line 6 (ProtectionTimer): 0 is outside the range (1 to 10)"))
        << Show(r);
    EXPECT_TRUE(Received().empty()) << "bytes reached the servo";

    r = Run(Args({"show", "{dir}/punch0.txt"}));
    EXPECT_EQ(r.code, kExitFile) << Show(r);
    EXPECT_TRUE(r.out.contains("Punch            kept (Load keeps the current value)")) << Show(r);
    EXPECT_TRUE(
        r.out.contains("line 6 (ProtectionTimer): 0 is outside the range (1 to 10); Load keeps"))
        << Show(r);

    // An empty file and the numbers Load would make of it are not "the same".
    r = Run(Args({"diff", "{dir}/empty.txt", "{dir}/fallbacks.txt"}));
    EXPECT_EQ(r.code, kExitFile) << Show(r);
    EXPECT_TRUE(r.out.contains("Punch            A kept  B 1")) << Show(r);
    EXPECT_FALSE(r.out.contains("the settings are the same")) << Show(r);
}

TEST_F(CliFaults, AReadSaysWhatTheServoHoldsAndSavesNothingInvented) {
    StartSim(Fault::None, kOutside);
    const QString saved = Path("back.txt");
    CliResult r = Run(Args({"read", "--port", "{dev}", "-o", "{dir}/back.txt"}));
    EXPECT_EQ(r.code, kExitOutOfRange) << Show(r);
    EXPECT_TRUE(r.out.contains("Punch            0  outside its range (1 to 10)")) << Show(r);
    EXPECT_TRUE(r.out.contains("ProtectionTimer  20  outside its range (1 to 10)")) << Show(r);
    EXPECT_TRUE(r.out.contains("Limit            -  (upper 2500, lower 500)  outside its range"))
        << Show(r);
    EXPECT_TRUE(r.err.contains("the servo's settings are outside the ranges")) << Show(r);
    EXPECT_FALSE(QFileInfo::exists(saved));

    // --set on top of it writes only when every setting outside is given.
    r = Run(Args({"program", "--set", "Speed=2", "--port", "{dev}"}));
    EXPECT_EQ(r.code, kExitOutOfRange) << Show(r);
    EXPECT_FALSE(SentProgramRequest(Received())) << "invented values were written";
    r = Run(Args({"program", "--set", "Punch=4", "--set", "ProtectionTimer=9", "--set",
                  "LimitHigh=2150", "--set", "LimitLow=850", "--port", "{dev}"}));
    EXPECT_EQ(r.code, kExitDone) << Show(r);
    EXPECT_EQ(sim.Settings(), (SimSettings{1, 2, 4, 4, 2, 9, 2150, 850}));
}

// ---- backups are never lost ----

// Japanese folder and file names with blanks, as a user's own: read into one,
// shown from it, and named right when missing.
TEST_F(CliFaults, JapaneseFileNamesComeThroughWhole) {
    StartSim(Fault::None, kOther);
    ASSERT_TRUE(QDir().mkpath(Path("サーボ 設定")));
    CliResult r = Run(Args({"read", "--port", "{dev}", "-o", "{dir}/サーボ 設定/右ひざ 1.txt"}));
    ASSERT_EQ(r.code, kExitDone) << Show(r);
    EXPECT_EQ(ReadRaw(Path("サーボ 設定/右ひざ 1.txt")),
              "1\r\n2\r\n3\r\n4\r\n2\r\n5\r\n2000\r\n1000\r\n");
    r = Run(Args({"show", "{dir}/サーボ 設定/右ひざ 1.txt"}));
    EXPECT_EQ(r.code, kExitDone) << Show(r);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Punch            3"))) << Show(r);
    r = Run(Args({"show", "{dir}/サーボ 設定/左ひざ.txt"}));
    EXPECT_EQ(r.code, kExitFile) << Show(r);
    EXPECT_TRUE(r.err.contains(QStringLiteral("左ひざ.txt"))) << Show(r);
}

TEST_F(CliFaults, ABackupIsNeverReplacedNorTheInputFile) {
    StartSim(Fault::None, kOther);
    // Kept to compare at the end, since two of the rows below name this very file as the backup.
    const QByteArray input = ReadRaw(Path("good.txt"));
    CliResult r =
        Run(Args({"program", "{dir}/other.txt", "--backup", "{dir}/bk.txt", "--port", "{dev}"}));
    // Fatal, because the rows below need bk.txt to exist.
    ASSERT_EQ(r.code, kExitDone) << Show(r);
    const QByteArray original = ReadRaw(Path("bk.txt"));
    // These are the servo's settings before the write (Punch 3, limits 2000 and 1000), not those
    // of other.txt (Punch 7, 1900 and 1100). A backup taken after the write would fail here.
    EXPECT_EQ(original, "1\r\n2\r\n3\r\n4\r\n2\r\n5\r\n2000\r\n1000\r\n");
    StartSim(Fault::None, kOther);  // a fresh log

    // Each row is a backup target that has to be refused with the file error. The "input" row adds
    // --force to show that it does not extend to the file being programmed, and the next row shows
    // that the two are compared as files, not as spelled: "./good.txt" is good.txt.
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* err;
    } refused[] = {
        {"twice",
         {"program", "{dir}/good.txt", "--backup", "{dir}/bk.txt"},
         "exists; give another name or --force"},
        {"input",
         {"program", "{dir}/good.txt", "--backup", "{dir}/good.txt", "--force"},
         "is the settings file being programmed"},
        {"inputByAnotherName",
         {"program", "{dir}/good.txt", "--backup", "{dir}/./good.txt"},
         "is the settings file being programmed"},
        {"folderIsAFile",
         {"program", "{dir}/good.txt", "--backup", "{dir}/regular/"},
         "is not a folder"},
#ifndef _WIN32  // the fixture links ports/COM5 to nothing on Linux only
        {"danglingLink",
         {"program", "{dir}/good.txt", "--backup", "{dir}/ports/COM5"},
         "a link that leads nowhere"},
#endif
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--port", "{dev}"});
        r = Run(Expand(args));
        EXPECT_EQ(r.code, kExitFile) << Show(r);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << Show(r);
        // The target is checked before the port is used, so not even a read goes out. The log is
        // not cleared between rows; a byte sent by one row makes the later rows fail as well.
        EXPECT_TRUE(Received().empty()) << "the servo was asked";
    }
    // Messages and exit codes could be right while a file was already truncated, so the bytes of
    // both files are compared after all the rows.
    EXPECT_EQ(ReadRaw(Path("bk.txt")), original);
    EXPECT_EQ(ReadRaw(Path("good.txt")), input);
}

TEST_F(CliFaults, BackupsToAFolderAreEachNew) {
    StartSim(Fault::None, kOther);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("backups")));
    for (int i = 0; i < 2; ++i) {
        const CliResult r = Run(
            Args({"program", "{dir}/other.txt", "--backup", "{dir}/backups/", "--port", "COM1"}));
        ASSERT_EQ(r.code, kExitDone) << Show(r);
    }
    // Two runs within one second: the second name gets "-2".
    const QStringList files = QDir(Path("backups")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    QStringList contents;
    for (const QString& file : files) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^COM1-\\d{8}-\\d{6}(-2)?\\.txt$"))
                        .match(file)
                        .hasMatch())
            << file.toStdString();
        contents << QString::fromLatin1(ReadRaw(Path("backups") + "/" + file));
    }
    // One holds the servo before any write, the other after the first write.
    contents.sort();
    EXPECT_EQ(contents, (QStringList{"1\r\n2\r\n3\r\n4\r\n2\r\n5\r\n2000\r\n1000\r\n",
                                     "1\r\n2\r\n7\r\n4\r\n2\r\n5\r\n1900\r\n1100\r\n"}));
}

// ---- limit pairs, and the files a command writes, checked before anything is sent ----

// A pair of limits is in range only as one Limit; anything else is shown as the
// servo holds it, and nothing made from one half of it is ever sent.
TEST_F(CliFaults, ALimitPairIsInRangeOnlyAsOneLimit) {
    const struct {
        const char* name;
        int high, low;
    } pairs[] = {{"upperOutside", 2300, 1100},
                 {"halvesOfTwoLimits", 1700, 800},
                 {"lowerOfAnotherLimit", 2000, 1100},
                 {"offTheSteps", 1905, 1095}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.name);
        StartSim(Fault::None, SimSettings{1, 2, 3, 4, 2, 5, pair.high, pair.low});
        const QString held =
            QStringLiteral("Limit            -  (upper %1, lower %2)  outside its range")
                .arg(pair.high)
                .arg(pair.low);
        CliResult r = Run(Args({"read", "--port", "{dev}", "-o", "{dir}/read.txt"}));
        EXPECT_EQ(r.code, kExitOutOfRange) << Show(r);
        EXPECT_TRUE(r.out.contains(held)) << Show(r);
        EXPECT_TRUE(r.err.contains(QStringLiteral("(upper %1 and lower %2 are not one Limit")
                                       .arg(pair.high)
                                       .arg(pair.low)))
            << Show(r);
        EXPECT_FALSE(QFileInfo::exists(Path("read.txt")));
        const CliResult json = Run(Args({"read", "--port", "{dev}", "--json"}));
        EXPECT_EQ(OnlyObject(json).value("outOfRange").toArray().last().toString(), "Limit");

        for (const auto& half : {"LimitHigh=2150", "LimitLow=850"}) {
            r = Run(Args({"program", "--set", "Punch=5", "--set", half, "--port", "{dev}"}));
            EXPECT_EQ(r.code, kExitOutOfRange) << Show(r);
            EXPECT_TRUE(r.err.contains(QStringLiteral("(the servo holds upper %1, lower %2: give "
                                                      "Limit, or both LimitHigh and LimitLow)")
                                           .arg(pair.high)
                                           .arg(pair.low)))
                << Show(r);
        }
        r = Run(Args({"program", "--set", "Punch=5", "--port", "{dev}"}));
        EXPECT_EQ(r.code, kExitOutOfRange) << Show(r);
        EXPECT_FALSE(SentProgramRequest(Received())) << "a pair made from one half was written";
        EXPECT_EQ(sim.Settings(), (SimSettings{1, 2, 3, 4, 2, 5, pair.high, pair.low}));

        r = Run(Args({"program", "--set", "Punch=5", "--set", "LimitLow=850", "--set",
                      "LimitHigh=2150", "--verify", "--port", "{dev}"}));
        EXPECT_EQ(r.code, kExitDone) << Show(r);
        EXPECT_EQ(sim.Settings(), (SimSettings{1, 2, 5, 4, 2, 5, 2150, 850}));
    }
    // Two limits that are not one Limit are no setting at all.
    const CliResult r = Run(Args({"program", "--set", "LimitHigh=2150", "--set", "LimitLow=900"}));
    EXPECT_EQ(r.code, kExitUsage) << Show(r);
    EXPECT_TRUE(
        r.err.contains("together must be one Limit (LimitHigh 2150 goes with LimitLow 850)"))
        << Show(r);
}

// A backup holds the pair as the servo held it; programming it back is refused
// with the lines that Load would change, and nothing is sent.
TEST_F(CliFaults, ABackupOfAPairOutsideIsKeptAsHeldAndRefusedPlainly) {
    StartSim(Fault::None, SimSettings{1, 2, 3, 4, 2, 5, 2300, 1100});
    CliResult r = Run(
        Args({"program", "--set", "Limit=20", "--backup", "{dir}/before.txt", "--port", "{dev}"}));
    ASSERT_EQ(r.code, kExitDone) << Show(r);
    EXPECT_EQ(ReadRaw(Path("before.txt")), "1\r\n2\r\n3\r\n4\r\n2\r\n5\r\n2300\r\n1100\r\n");
    EXPECT_EQ(sim.Settings(), (SimSettings{1, 2, 3, 4, 2, 5, 1900, 1100}));
    StartSim(Fault::None, kOther);
    r = Run(Args({"program", "{dir}/before.txt", "--port", "{dev}"}));
    EXPECT_EQ(r.code, kExitFile) << Show(r);
    EXPECT_TRUE(r.err.contains(
        "before.txt: line 7 (upper limit): 2300 is outside the range (1700 to 2200 in steps"))
        << Show(r);
    EXPECT_TRUE(Received().empty()) << "bytes reached the servo";
}

// Standard input that reads the file named as the backup: refused as the named
// input is, even with --force.
TEST_F(CliFaults, ABackupIsNeverTheFileThatStandardInputReads) {
    StartSim(Fault::None, kOther);
    const QByteArray input = ReadRaw(Path("good.txt"));
    std::vector<const char*> backups = {"{dir}/good.txt"};
#ifndef _WIN32  // a Windows link is a shortcut, a file of its own
    ASSERT_TRUE(QFile::link(Path("good.txt"), Path("good-link.txt")));
    backups.push_back("{dir}/good-link.txt");
#endif
    for (const char* backup : backups) {
        SCOPED_TRACE(backup);
        QProcess process;
        process.setStandardInputFile(Path("good.txt"));
        process.start(cli,
                      Args({"program", "-", "--backup", backup, "--force", "--port", "{dev}"}));
        ASSERT_TRUE(process.waitForFinished(20'000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), kExitFile) << err.toStdString();
        EXPECT_TRUE(err.contains("is the settings file being programmed")) << err.toStdString();
        EXPECT_TRUE(Received().empty()) << "the servo was asked";
        EXPECT_EQ(ReadRaw(Path("good.txt")), input);
    }
    // Another file on standard input: the backup is written.
    QProcess process;
    process.setStandardInputFile(Path("other.txt"));
    process.start(
        cli, Args({"program", "-", "--backup", "{dir}/good.txt", "--force", "--port", "{dev}"}));
    ASSERT_TRUE(process.waitForFinished(20'000));
    EXPECT_EQ(process.exitCode(), kExitDone) << process.readAllStandardError().toStdString();
    EXPECT_EQ(ReadRaw(Path("good.txt")), input) << "the servo held good.txt's settings";
    EXPECT_EQ(sim.Settings(), (SimSettings{1, 2, 7, 4, 2, 5, 1900, 1100}));
}

// Names as long as the folder takes are written; longer ones, and paths over
// PATH_MAX, say so before the servo is asked.
TEST_F(CliFaults, EveryNameTheFolderTakesIsWrittenAndALongerOneSaysSo) {
    StartSim(Fault::None, kOther);
    const QByteArray settings = ReadRaw(Path("good.txt"));
    for (int length : {241, 255}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(std::size_t(length - 4), 'o') + ".txt";
        const std::string backup = std::string(std::size_t(length - 4), 'b') + ".txt";
        CliResult r = Run(Expand({"read", "--port", "{dev}", "-o", "{dir}/" + name}));
        EXPECT_EQ(r.code, kExitDone) << Show(r);
        EXPECT_EQ(ReadRaw(Path(name.c_str())), settings);
        r = Run(Expand(
            {"program", "{dir}/good.txt", "--backup", "{dir}/" + backup, "--port", "{dev}"}));
        EXPECT_EQ(r.code, kExitDone) << Show(r);
        EXPECT_EQ(ReadRaw(Path(backup.c_str())), settings);
    }
#ifndef _WIN32                      // what Windows says of a name too long differs by version
    StartSim(Fault::None, kOther);  // a fresh log
    std::string deep;
    while (deep.size() <= PATH_MAX) deep += "d/";
    const struct {
        const char* name;
        std::vector<std::string> args;
    } tooLong[] = {
        {"output", {"read", "--port", "{dev}", "-o", "{dir}/" + std::string(252, 'o') + ".txt"}},
        {"backup",
         {"program", "{dir}/good.txt", "--backup", "{dir}/" + std::string(252, 'b') + ".txt",
          "--port", "{dev}"}},
        {"overPathMax", {"read", "--port", "{dev}", "-o", "{dir}/" + deep + "x.txt"}},
        {"backupFolderOverPathMax",
         {"program", "{dir}/good.txt", "--backup", "{dir}/" + deep, "--port", "{dev}"}},
    };
    for (const auto& row : tooLong) {
        SCOPED_TRACE(row.name);
        const CliResult r = Run(Expand(row.args));
        EXPECT_EQ(r.code, kExitFile) << Show(r);
        EXPECT_TRUE(r.err.contains("its name is too long for the file system")) << Show(r);
        EXPECT_TRUE(Received().empty()) << "the servo was asked";
    }
    const CliResult r = Run(Expand({"show", "{dir}/" + std::string(300, 's')}));
    EXPECT_EQ(r.code, kExitFile) << Show(r);
    EXPECT_TRUE(r.err.contains("The file name is too long")) << Show(r);
#endif
}

#ifndef _WIN32

// The files a command writes are checked first, as the user who runs it: a file
// or folder they may not write is refused before the port is opened, and a link
// is written through, with the check of the file it names.
TEST_F(CliFaults, FilesTheUserMayNotWriteAreRefusedBeforeAnythingIsSent) {
    const bool root = ::geteuid() == 0;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (root && setpriv.isEmpty())
        GTEST_SKIP() << "as root every file may be written, and setpriv (util-linux) is "
                        "missing to run the program as nobody";
    StartSim(Fault::None, kOther);
    const QByteArray mine = "mine\r\n";
    const QByteArray settings = ReadRaw(Path("good.txt"));
    // A folder the user may write in, holding a file they may not write and one
    // they may; a folder they may not write in.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ro")));
    WriteRaw(Path("ro.txt"), mine);
    WriteRaw(Path("ro/kept.txt"), mine);
    WriteRaw(Path("free.txt"), mine);
    ASSERT_TRUE(QFile::link(Path("ro.txt"), Path("to-ro.txt")));
    ASSERT_TRUE(QFile::link(Path("free.txt"), Path("to-free.txt")));
    ASSERT_TRUE(QFile::link(Path("ro/kept.txt"), Path("to-kept.txt")));
    const auto mode = [&](const char* name, mode_t m) {
        ASSERT_EQ(::chmod(QFile::encodeName(Path(name)).constData(), m), 0) << name;
    };
    mode(".", 0777);
    mode("ro.txt", 0444);
    mode("free.txt", 0666);
    mode("ro/kept.txt", 0666);
    mode("ro", 0555);
    ASSERT_EQ(::chmod(QFile::encodeName(sim.DevicePath()).constData(), 0666), 0);
    const auto run = [&](std::vector<std::string> args) {
        QStringList list = Expand(args);
        if (!root)
            return Run(list);
        list.prepend(cli);
        list = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--"} + list;
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.setProcessEnvironment(environment);
        process.start(setpriv, list);
        CliResult result;
        if (!process.waitForFinished(30'000))
            return result;
        result.code = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    };
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    } refused[] = {
        {"readOnlyFile",
         {"read", "--port", "{dev}", "-o", "{dir}/ro.txt"},
         "ro.txt cannot be written: you may not write it (%1); give another name or --force"},
        {"linkToAReadOnlyFile",
         {"read", "--port", "{dev}", "-o", "{dir}/to-ro.txt"},
         "to-ro.txt cannot be written: you may not write it (%1)"},
        {"folderOfTheFileALinkNames",
         {"read", "--port", "{dev}", "-o", "{dir}/to-kept.txt"},
         "to-kept.txt cannot be written: you may not write in the folder {dir}/ro (%1)"},
        {"newFileInALockedFolder",
         {"read", "--port", "{dev}", "-o", "{dir}/ro/new.txt"},
         "new.txt cannot be written: you may not write in the folder {dir}/ro (%1)"},
        {"backupInALockedFolder",
         {"program", "{dir}/good.txt", "--backup", "{dir}/ro/new.txt", "--port", "{dev}"},
         "--backup {dir}/ro/new.txt: you may not write in the folder {dir}/ro (%1)"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        const CliResult r = run(row.args);
        EXPECT_EQ(r.code, kExitFile) << Show(r);
        EXPECT_TRUE(r.err.contains(Expand({row.says})[0].arg(denied))) << Show(r);
        EXPECT_TRUE(Received().empty()) << "the servo was asked";
    }
    EXPECT_EQ(ReadRaw(Path("ro.txt")), mine);
    EXPECT_EQ(ReadRaw(Path("ro/kept.txt")), mine);
    EXPECT_FALSE(QFileInfo::exists(Path("ro/new.txt")));

    // Through a link, the file it names gets the settings and the link stays.
    CliResult r = run({"read", "--port", "{dev}", "-o", "{dir}/to-free.txt"});
    EXPECT_EQ(r.code, kExitDone) << Show(r);
    EXPECT_TRUE(QFileInfo(Path("to-free.txt")).isSymLink());
    EXPECT_EQ(ReadRaw(Path("free.txt")), settings);
    // --force replaces a file the user may not write, where its folder lets them.
    r = run({"read", "--port", "{dev}", "-o", "{dir}/ro.txt", "--force"});
    EXPECT_EQ(r.code, kExitDone) << Show(r);
    EXPECT_EQ(ReadRaw(Path("ro.txt")), settings);
    mode("ro", 0755);  // so that the folder can be removed
}
#endif

#ifndef _WIN32
// ---- output that fails is an error ----

TEST_F(CliFaults, OutputToAFullDeviceIsAFailure) {
    StartSim(Fault::None, kOther);
    // Text from the servo, text from files, the help and both kinds of JSON, so that each sort of
    // output is seen to notice the failed write.
    const std::vector<std::vector<std::string>> runs = {
        {"read", "--port", "{dev}"},
        {"show", "{dir}/good.txt"},
        {"diff", "{dir}/good.txt", "{dir}/other.txt"},
        {"--help"},
        {"ports", "--json"},
        {"read", "--port", "{dev}", "--json"}};
    for (const auto& args : runs) {
        SCOPED_TRACE(args.front());
        QProcess process;
        // On Linux a write to /dev/full fails with "no space left". Output is buffered, so the
        // failure may show up as late as the final flush, and the program has to check there too.
        // Run cannot redirect output, hence the separate process.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(cli, Expand(args));
        ASSERT_TRUE(process.waitForFinished(20'000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // After a crash the exit code means nothing, so the normal end is checked as well.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), kExitFile) << err.toStdString();
        EXPECT_TRUE(err.contains("standard output could not be written")) << err.toStdString();
    }
}

// A reader that has gone: the file is saved first, and the program reports the
// failed output rather than dying of SIGPIPE.
TEST_F(CliFaults, AClosedPipeLeavesTheFileSavedAndIsAFailure) {
    StartSim(Fault::None, kOther);
    const QString saved = Path("x.txt");
    // The reader closes its end at once; the program meets it after the read.
    QProcess status;
    // Bash is needed for PIPESTATUS: a pipeline's own status is that of its last command, here
    // "true", which would hide the program's. The paths are passed as $0, $1 and $2, so the script
    // needs no quoting of them.
    status.start(QStringLiteral("bash"),
                 {QStringLiteral("-c"),
                  QStringLiteral("\"$0\" read --port \"$1\" -o \"$2\" | (exec 0<&-; true); "
                                 "echo ${PIPESTATUS[0]}"),
                  cli, sim.DevicePath(), saved});
    ASSERT_TRUE(status.waitForFinished(20'000));
    const QString code = QString::fromUtf8(status.readAllStandardOutput()).trimmed();
    // A program killed by SIGPIPE would show here as 141, that is 128 + 13.
    EXPECT_EQ(code, QString::number(kExitFile))
        << QString::fromUtf8(status.readAllStandardError()).toStdString();
    EXPECT_EQ(ReadRaw(saved), "1\r\n2\r\n3\r\n4\r\n2\r\n5\r\n2000\r\n1000\r\n");
}

// ---- file names by their bytes ----

TEST_F(CliFaults, FileNamesThatAreNotUtf8AreUsedAsGiven) {
    StartSim(Fault::None, kOther);
    // A folder named in Shift-JIS ("設定"), and a name with a byte that is no text.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/\x90\xdd\x92\xe8";
    // The system calls take the bytes as they are. A QString made from them could not be turned
    // back into the same name, so QDir and QFile are of no use here.
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray ini = folder + "/Kestrune.ini";
    {
        const int fd = ::open(ini.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray text = ReadRaw(Path("good.txt"));
        ASSERT_EQ(::write(fd, text.constData(), size_t(text.size())), text.size());
        ::close(fd);
    }
    // The byte 0xFF occurs nowhere in valid UTF-8, so this name cannot pass through a decoding and
    // come out unchanged.
    const QByteArray out = QFile::encodeName(dir.path()) + "/o\xff.txt";
    // Through a shell, so that the bytes reach the program as they are.
    QProcess process;
    // The shell's printf builds the names from octal: \220 \335 \222 \350 are 0x90 0xDD 0x92 0xE8
    // and \377 is 0xFF. The "&&" makes exit code 0 mean that both the show and the read succeeded.
    process.start(QStringLiteral("sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("\"$0\" show \"$(printf '%s/\\220\\335\\222\\350/Kestrune.ini' "
                                  "\"$1\")\" && \"$0\" read --port \"$2\" -o \"$(printf "
                                  "'%s/o\\377.txt' \"$1\")\""),
                   cli, dir.path(), sim.DevicePath()});
    ASSERT_TRUE(process.waitForFinished(20'000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
    struct stat st {};
    EXPECT_EQ(::stat(out.constData(), &st), 0) << "o\\xff.txt was not written under its own name";
    // EF BF BD is U+FFFD, the replacement character. A file of this name would mean that the
    // program had decoded the name and encoded it again.
    EXPECT_FALSE(QFileInfo::exists(Path("o\xef\xbf\xbd.txt")));
    // A name that cannot be shown as it is reads the same everywhere: \xNN.
    QProcess missing;
    missing.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("\"$0\" show \"$(printf 'n\\377')\""), cli});
    ASSERT_TRUE(missing.waitForFinished(20'000));
    // Four plain characters are expected after the "n": a backslash, "x" and two hex digits, not
    // the raw byte.
    EXPECT_TRUE(QString::fromUtf8(missing.readAllStandardError()).contains("n\\xff"));
    // Qt cannot name these to remove them with the folder.
    ::unlink(out.constData());
    ::unlink(ini.constData());
    ::rmdir(folder.constData());
}
#endif

// ---- JSON that scripts can trust ----

TEST_F(CliFaults, EveryErrorIsOneJsonObjectWithAStableCode) {
    const struct {
        const char* name;
        std::optional<Fault> sim;
        std::vector<std::string> args;
        int code;
        const char* error;
    } rows[] = {
        {"unknownCommand", std::nullopt, {"frob", "--json"}, kExitUsage, "usage"},
        {"setOutOfRange",
         std::nullopt,
         {"program", "--set", "Punch=99", "--json"},
         kExitUsage,
         "usage"},
        {"showNoFile", std::nullopt, {"show", "{dir}/nofile", "--json"}, kExitFile, "file"},
        {"diffNoFile",
         std::nullopt,
         {"diff", "{dir}/good.txt", "{dir}/nofile", "--json"},
         kExitFile,
         "file"},
        {"showRepaired", std::nullopt, {"show", "{dir}/punch0.txt", "--json"}, kExitFile, "file"},
        {"portMissing",
         std::nullopt,
         {"read", "--port", "COM5", "--json"},
         kExitPort,
         "port-missing"},
        {"noAnswer",
         Fault::Silent,
         {"read", "--port", "{dev}", "--timeout", "200", "--json"},
         kExitNoAnswer,
         "no-answer"},
        {"badReply",
         Fault::WrongChecksum,
         {"read", "--port", "{dev}", "--json"},
         kExitExchange,
         "bad-reply"},
        {"verifyMismatch",
         Fault::KeepsSettings,
         {"program", "{dir}/other.txt", "--verify", "--port", "{dev}", "--json"},
         kExitVerify,
         "verify-mismatch"},
        {"outOfRange",
         Fault::None,
         {"read", "--port", "{dev}", "--json"},
         kExitOutOfRange,
         "out-of-range"},
        {"done",
         Fault::None,
         {"program", "{dir}/other.txt", "--port", "{dev}", "--json"},
         kExitDone,
         ""},
        {"different",
         std::nullopt,
         {"diff", "{dir}/good.txt", "{dir}/other.txt", "--json"},
         kExitDifferent,
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.sim)
            StartSim(*row.sim, std::string(row.name) == "outOfRange" ? kOutside : kOther);
        const CliResult r = Run(Expand(row.args));
        EXPECT_EQ(r.code, row.code) << Show(r);
        const QJsonObject o = OnlyObject(r);
        EXPECT_EQ(o.value("schema").toInt(), 1) << Show(r);
        EXPECT_EQ(o.value("exitCode").toInt(-1), row.code) << Show(r);
        const bool ok = *row.error == 0;
        EXPECT_EQ(o.value("ok").toBool(!ok), ok) << Show(r);
        EXPECT_EQ(o.value("error").toObject().value("code").toString(),
                  QString::fromUtf8(row.error))
            << Show(r);
        if (!ok) {
            EXPECT_FALSE(o.value("error").toObject().value("message").toString().isEmpty());
        }
    }
}

// "written" and "verified" say what reached the servo and what its check found:
// "verified" only where a check ran, "written" only where the write got there.
TEST_F(CliFaults, TheResultSaysWhatWasWrittenAndVerified) {
    const struct {
        const char* name;
        Fault sim;
        std::vector<std::string> args;
        std::optional<bool> written;
        std::optional<bool> verified;
    } rows[] = {
        {"verified", Fault::None, {"program", "{dir}/other.txt", "--verify"}, true, true},
        {"mismatch", Fault::KeepsSettings, {"program", "{dir}/other.txt", "--verify"}, true, false},
        {"unchecked", Fault::None, {"program", "{dir}/other.txt"}, true, std::nullopt},
        {"refused",
         Fault::Refusal,
         {"program", "{dir}/other.txt", "--verify"},
         std::nullopt,
         std::nullopt},
        {"reset", Fault::None, {"reset", "--verify"}, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StartSim(row.sim, kOther);
        std::vector<std::string> args = row.args;
        args.insert(args.end(), {"--port", "{dev}", "--json"});
        const CliResult r = Run(Expand(args));
        const QJsonObject o = OnlyObject(r);
        const auto field = [&](const char* key) {
            const QJsonValue v = o.value(QLatin1String(key));
            return v.isUndefined() ? std::nullopt : std::optional<bool>(v.toBool());
        };
        EXPECT_EQ(field("written"), row.written) << Show(r);
        EXPECT_EQ(field("verified"), row.verified) << Show(r);
    }
}

// ---- the system's own words ----

#ifndef _WIN32
// A ports/COMn link to something that is no serial device says what it leads to
// and leaves it as it was; a link to nothing stays "does not exist". Neither is
// opened, so neither carries a system text.
TEST_F(CliFaults, APortLinkToNoSerialDeviceSaysWhatItLeadsTo) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const struct {
        const char* port;
        const char* target;  // in the program folder; none: COM5's link to nothing
        const char* says;
    } rows[] = {
        {"COM2", "regular", "is a regular file, not a serial device — make ports/COM2 a link"},
        {"COM3", "folder", "is a folder, not a serial device — make ports/COM3 a link"},
        {"COM4", "fifo", "is a named pipe (FIFO), not a serial device — make ports/COM4 a link"},
        {"COM5", nullptr,
         "COM5 does not exist — check that the cable is plugged in (kestrune-cli ports lists "
         "the ports)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.port);
        const QString port = QString::fromLatin1(row.port);
        if (row.target) {
            ASSERT_TRUE(QFile::link(Path(row.target), Path("ports/") + port));
        }
        const CliResult r = Run({QStringLiteral("read"), QStringLiteral("--port"), port});
        EXPECT_EQ(r.code, kExitPort) << Show(r);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(row.says))) << Show(r);
        if (!row.target) {
            EXPECT_EQ(r.err, QStringLiteral("kestrune-cli: %1\n").arg(QString::fromUtf8(row.says)));
        }
        const CliResult json =
            Run({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("--json")});
        const QJsonObject error = OnlyObject(json).value("error").toObject();
        EXPECT_EQ(error.value("code").toString(), QStringLiteral("port-missing")) << Show(json);
        EXPECT_TRUE(error.value("message").toString().contains(QString::fromUtf8(row.says)));
    }
    EXPECT_EQ(ReadRaw(Path("regular")), QByteArray("not a device"));
    EXPECT_TRUE(QDir(Path("folder")).isEmpty());
}

// A file that cannot be read or written names the system's reason.
TEST_F(CliFaults, FileErrorsCarryTheSystemsText) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const struct {
        const char* name;
        std::vector<std::string> args;
        int errnoValue;
    } rows[] = {
        {"missing", {"show", "{dir}/nofile"}, ENOENT},
        {"folder", {"show", "{dir}/folder"}, EISDIR},
        {"diffMissing", {"diff", "{dir}/good.txt", "{dir}/nofile"}, ENOENT},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CliResult r = Run(Expand(row.args));
        EXPECT_EQ(r.code, kExitFile) << Show(r);
        // The brackets are part of what is sought: the system's text follows the program's own
        // words as "(...)".
        EXPECT_TRUE(r.err.contains(
            QStringLiteral("(%1)").arg(QString::fromLocal8Bit(std::strerror(row.errnoValue)))))
            << Show(r);
    }
}
#endif

// ---- outcomes that say what happened ----

#ifndef _WIN32
// The port goes away while a reply is awaited (the simulator's terminal closes, as
// an unplugged adapter's does): exit 3 and no retry.
TEST_F(CliFaults, APortRemovedDuringTheCommandIsExitThreeWithoutRetry) {
    StartSim(Fault::Silent);
    QProcess process;
    // Run waits for the program to end, but this test has to act in the middle, so it starts the
    // process itself.
    process.start(cli, Args({"read", "--port", "COM1", "--timeout", "20000", "--retries", "3"}));
    ASSERT_TRUE(process.waitForStarted(10'000));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The logged request shows that the port is open and the program is waiting. Stopping earlier
    // would test a port that cannot be opened.
    while (Received().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    // The loop also ends at its deadline, so the log is checked once more.
    ASSERT_FALSE(Received().empty());
    sim.Stop();
    // Ten seconds against a time-out of twenty: an end within this limit cannot come from waiting
    // the time-out out.
    ASSERT_TRUE(process.waitForFinished(10'000)) << "the time-out was waited out";
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), kExitPort) << err.toStdString();
    EXPECT_TRUE(err.contains("COM1 was removed during the command")) << err.toStdString();
    // Three retries were allowed, so their absence shows that a removed port is told apart from a
    // servo that does not answer.
    EXPECT_FALSE(err.contains("trying again")) << err.toStdString();
}

// The write was acknowledged, then the check's read was cut off: the servo holds
// the new settings, which is neither a bad reply nor a mismatch.
TEST_F(CliFaults, AnAcknowledgedWriteWhoseCheckIsCutOffIsExitNine) {
    StartSim(Fault::None, kOther);
    QProcess process;
    process.start(cli, Args({"program", "{dir}/other.txt", "--verify", "--port", "COM1",
                             "--timeout", "20000", "--json"}));
    ASSERT_TRUE(process.waitForStarted(10'000));
    // The check is the third request: read, program, read.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        const auto bytes = Received();
        if (SentProgramRequest(bytes) && bytes.back() == 0xC5 && bytes.size() == 16)
            break;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(1ms);
    }
    sim.Stop();
    ASSERT_TRUE(process.waitForFinished(10'000));
    const CliResult r{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                      QString::fromUtf8(process.readAllStandardError())};
    EXPECT_EQ(r.code, kExitNotVerified) << Show(r);
    const QJsonObject o = OnlyObject(r);
    EXPECT_EQ(o.value("error").toObject().value("code").toString(), "written-not-verified");
    EXPECT_TRUE(o.value("written").toBool());
    EXPECT_TRUE(
        r.err.contains("written and acknowledged, but the settings could not be read back, so "
                       "the write is unconfirmed ("))
        << Show(r);
}
#endif

// ---- preview and standard streams ----

TEST_F(CliFaults, DryRunShowsOldAndNewAndSendsNoProgramRequest) {
    StartSim(Fault::None, kOther);
    const CliResult r = Run(
        Args({"program", "{dir}/other.txt", "--set", "Speed=3", "--dry-run", "--port", "{dev}"}));
    EXPECT_EQ(r.code, kExitDone) << Show(r);
    // Speed shows 3 although other.txt says 2, so --set wins over the file. Settings that stay the
    // same are listed too, and the limits 2000/1000 and 1900/1100 appear as 30 and 20.
    EXPECT_EQ(r.out, QStringLiteral("PulseStretch     1 → 1\n"
                                    "Speed            2 → 3\n"
                                    "Punch            3 → 7\n"
                                    "DeadBandWidth    4 → 4\n"
                                    "Damping          2 → 2\n"
                                    "ProtectionTimer  5 → 5\n"
                                    "Limit            30 → 20  (upper 2000 → 1900, lower 1000 → "
                                    "1100)\n"))
        << Show(r);
    EXPECT_EQ(Received(), std::vector<std::uint8_t>{0xC5}) << "only the read went out";
    EXPECT_EQ(sim.Settings(), kOther);

    StartSim(Fault::Silent, kOther);
    const CliResult silent = Run(
        Args({"program", "{dir}/other.txt", "--dry-run", "--port", "{dev}", "--timeout", "200"}));
    // A preview needs the old values, so without an answer it fails instead of showing the new
    // ones alone.
    EXPECT_EQ(silent.code, kExitNoAnswer) << Show(silent);
    // Exactly one request: without --retries there is no second attempt.
    EXPECT_EQ(Received(), std::vector<std::uint8_t>{0xC5});
}

TEST_F(CliFaults, DashIsStandardInputAndOutput) {
    StartSim(Fault::None, kOther);
    CliResult r = Run(Args({"read", "--port", "{dev}", "-o", "-"}));
    EXPECT_EQ(r.code, kExitDone) << Show(r);
    // An exact comparison, as one status line mixed into standard output would spoil the file for
    // whatever reads it.
    EXPECT_EQ(r.out, "1\r\n2\r\n3\r\n4\r\n2\r\n5\r\n2000\r\n1000\r\n") << Show(r);
    EXPECT_TRUE(r.err.contains("Read complete")) << "the status goes to standard error\n"
                                                 << Show(r);

    // Run writes the bytes and then closes the channel, which gives the program its end of input.
    r = Run(Args({"program", "-", "--port", "{dev}"}), ReadRaw(Path("other.txt")));
    EXPECT_EQ(r.code, kExitDone) << Show(r);
    EXPECT_EQ(sim.Settings(), (SimSettings{1, 2, 7, 4, 2, 5, 1900, 1100}));

    r = Run(Args({"diff", "-", "{dir}/other.txt"}), ReadRaw(Path("other.txt")));
    EXPECT_EQ(r.code, kExitDone) << Show(r);
    r = Run(Args({"diff", "-", "-"}));
    // Standard input can be read once, so it cannot be both sides of a comparison.
    EXPECT_EQ(r.code, kExitUsage) << Show(r);
    EXPECT_TRUE(r.err.contains("given twice")) << Show(r);
}

#ifndef _WIN32
// While a reply is awaited, a terminal shows for how long; a pipe gets no such line.
TEST_F(CliFaults, ProgressWhileWaitingOnlyOnATerminal) {
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        GTEST_SKIP() << "script (util-linux) gives the program a terminal";
    StartSim(Fault::Silent, kOther);
    QProcess terminal;
    // "script" runs the command on a pseudo-terminal and passes on what appears there; its own
    // record goes to /dev/null. The time-out of 1200 ms leaves time for the line to be drawn.
    terminal.start(
        QStringLiteral("script"),
        {QStringLiteral("-qec"), QStringLiteral("'%1' read --port COM1 --timeout 1200").arg(cli),
         QStringLiteral("/dev/null")});
    ASSERT_TRUE(terminal.waitForFinished(20'000));
    const QString seen = QString::fromUtf8(terminal.readAllStandardOutput());
    // The carriage return lets each update overwrite the last. "[01]" covers the times that a wait
    // of 1.2 s can show.
    EXPECT_TRUE(
        seen.contains(QRegularExpression(QStringLiteral("\rwaiting for COM1 … [01]\\.\\d s"))))
        << seen.toStdString();
    // ESC [ K erases to the end of the line; otherwise the tail of a longer waiting line would
    // stay behind the error.
    EXPECT_TRUE(seen.contains(QStringLiteral("\r\x1b[Kkestrune-cli: COM1: ")))
        << "the line is cleared";

    const CliResult r = Run(Args({"read", "--port", "COM1", "--timeout", "1200"}));
    EXPECT_EQ(r.code, kExitNoAnswer) << Show(r);
    EXPECT_FALSE(r.err.contains(QStringLiteral("waiting for"))) << Show(r);
}
#endif

TEST_F(CliFaults, QuietPrintsErrorsOnlyAndVerboseEveryStep) {
    StartSim(Fault::None, kOther);
    CliResult r = Run(Args({"read", "--port", "COM1", "-q", "-o", "{dir}/q.txt"}));
    EXPECT_EQ(r.code, kExitDone) << Show(r);
    EXPECT_EQ(r.out + r.err, QString()) << Show(r);
    EXPECT_FALSE(ReadRaw(Path("q.txt")).isEmpty());
    StartSim(Fault::Silent, kOther);
    r = Run(Args({"read", "--port", "COM1", "-q", "--timeout", "200"}));
    EXPECT_EQ(r.code, kExitNoAnswer) << Show(r);
    EXPECT_TRUE(r.err.startsWith("kestrune-cli: COM1: ")) << Show(r);

    StartSim(Fault::None, kOther);
    r = Run(Args({"read", "--port", "COM1", "-v"}));
    EXPECT_EQ(r.code, kExitDone) << Show(r);
    for (const char* step : {"COM1: opening ", "COM1: reading the settings, attempt 1",
                             "COM1: sending 1 byte\n", "COM1: waiting up to 3000 ms for 14 bytes",
                             "COM1: received 14 of 14 bytes in ", "COM1: closing the port"})
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(step))) << step << "\n" << Show(r);
}

// ---- what reached the servo and the files, every stream, every kind of port ----

// Waits, bounded, until `ready` holds.
template <typename TReady>
bool Awaited(TReady ready, std::chrono::seconds bound = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

#ifndef _WIN32
// The last JSON object of a run's standard output (--each prints several).
QJsonObject LastObject(const QByteArray& out) {
    const QList<QByteArray> lines = out.trimmed().split('\n');
    return QJsonDocument::fromJson(lines.back()).object();
}

// The settings frame went out whole (its echo came back) and the servo was
// still to acknowledge it when Ctrl-C came: the stop is the outcome, and what
// reached the servo is said beside it; a batch counts that servo as programmed.
TEST_F(CliFaults, AStopAfterTheFrameWentOutSaysItWasWritten) {
    const struct {
        const char* name;
        std::vector<std::string> args;
    } rows[] = {
        {"json", {"program", "{dir}/other.txt", "--json"}},
        {"each", {"program", "{dir}/other.txt", "--each"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StartSim(Fault::Unpowered, kOther);  // the echo, and no acknowledgement ever
        QProcess process;
        process.start(cli, Expand(row.args)
                               << QStringLiteral("--port") << QStringLiteral("COM1")
                               << QStringLiteral("--timeout") << QStringLiteral("30000"));
        ASSERT_TRUE(process.waitForStarted(10'000));
        // The whole frame came, and its echo went back to the program.
        ASSERT_TRUE(Awaited([&] {
            const servosim::SimStatus status = sim.Status();
            return status.received.size() >= 14 && status.sent >= 14 && !status.sending;
        })) << "no frame went out";
        std::this_thread::sleep_for(200ms);  // the program reads it in 1 ms steps
        ::kill(pid_t(process.processId()), SIGINT);
        ASSERT_TRUE(process.waitForFinished(10'000));
        const QByteArray out = process.readAllStandardOutput();
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), kExitStopped) << err.toStdString();
        EXPECT_TRUE(err.contains("the exchange under way was ended")) << err.toStdString();
        EXPECT_TRUE(err.contains("the settings had reached the servo whole")) << err.toStdString();
        if (std::string(row.name) == "json") {
            const QJsonObject o = LastObject(out);
            EXPECT_EQ(o.value("error").toObject().value("code").toString(), "stopped");
            EXPECT_TRUE(o.value("written").toBool()) << out.toStdString();
            EXPECT_EQ(o.value("acknowledged"), QJsonValue(false)) << out.toStdString();
        } else {
            const QString text = QString::fromUtf8(out);
            EXPECT_TRUE(text.contains("servo 1: written, then stopped (exit 130)"))
                << text.toStdString();
            EXPECT_TRUE(text.endsWith("1 servo: 1 programmed, 0 failed\n")) << text.toStdString();
        }
    }
}

// Standard error that cannot be written fails the run whichever text it was to
// carry, and the JSON on standard output says the same as the exit code.
TEST_F(CliFaults, EveryOutputFailureIsOneAndTheJsonSaysSo) {
    StartSim(Fault::None, kOther);
    const struct {
        const char* name;
        std::vector<std::string> args;
    } rows[] = {
        {"hexTrace", {"read", "--hex", "--port", "{dev}"}},
        {"dryRunJson", {"program", "{dir}/good.txt", "--dry-run", "--json", "--port", "{dev}"}},
        {"usageJson", {"frob", "--json"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QProcess process;
        process.setStandardErrorFile(QStringLiteral("/dev/full"));
        process.start(cli, Expand(row.args));
        ASSERT_TRUE(process.waitForFinished(20'000));
        const QByteArray out = process.readAllStandardOutput();
        EXPECT_EQ(process.exitCode(), kExitFile) << out.toStdString();
        if (std::string(row.name) == "hexTrace")
            continue;
        const QJsonObject o = LastObject(out);
        EXPECT_FALSE(o.value("ok").toBool(true)) << out.toStdString();
        EXPECT_EQ(o.value("exitCode").toInt(), kExitFile) << out.toStdString();
        EXPECT_EQ(o.value("error").toObject().value("code").toString(), "output-failed");
        EXPECT_TRUE(o.value("error").toObject().value("message").toString().contains(
            "standard error could not be written"));
    }
}

// Ctrl-C while the -o file or the backup is synced to disk: the run ends
// stopped and says that the file was written whole (it is); after a backup
// nothing is written to the servo.
TEST_F(CliFaults, AStopWhileAFileIsSyncedSaysItIsWhole) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* file;
        QByteArray contents;
    } rows[] = {
        {"output",
         {"read", "--port", "{dev}", "-o", "{dir}/saved.txt", "--json"},
         "saved.txt",
         "1\r\n2\r\n3\r\n4\r\n2\r\n5\r\n2000\r\n1000\r\n"},
        {"backup",
         {"program", "{dir}/good.txt", "--backup", "{dir}/bk.txt", "--port", "{dev}", "--json"},
         "bk.txt",
         "1\r\n2\r\n3\r\n4\r\n2\r\n5\r\n2000\r\n1000\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StartSim(Fault::None, kOther);
        const QString hold = Path("hold-") + QString::fromLatin1(row.name);
        ASSERT_TRUE(QDir().mkpath(hold));
        QProcessEnvironment e = environment;
        e.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KESTRUNE_HOLD_SYNC_PATH));
        e.insert(QStringLiteral("KESTRUNE_TEST_HOLD_SYNC"), hold);
        // A sanitizer's runtime need not come first for this.
        e.insert(QStringLiteral("ASAN_OPTIONS"), e.value(QStringLiteral("ASAN_OPTIONS")) +
                                                     QStringLiteral(":verify_asan_link_order=0"));
        QProcess process;
        process.setProcessEnvironment(e);
        process.start(cli, Expand(row.args));
        ASSERT_TRUE(process.waitForStarted(10'000));
        ASSERT_TRUE(Awaited([&] { return QFileInfo::exists(hold + "/held"); })) << "no sync began";
        ::kill(pid_t(process.processId()), SIGINT);
        WriteRaw(hold + "/go", "");
        ASSERT_TRUE(process.waitForFinished(20'000));
        const QByteArray out = process.readAllStandardOutput();
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), kExitStopped) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromLatin1(row.file) +
                                 QStringLiteral(" was written; it was written whole")))
            << err.toStdString();
        const QJsonObject o = LastObject(out);
        EXPECT_EQ(o.value("error").toObject().value("code").toString(), "stopped")
            << out.toStdString();
        EXPECT_EQ(ReadRaw(Path(row.file)), row.contents);
        EXPECT_FALSE(SentProgramRequest(Received())) << "written after the stop";
    }
}

// Whatever is at the name and is no serial device (a device that is none, a
// regular file, a link to /dev/null, a pipe, a folder): one exit code and one
// JSON code, given as a path or through ports/COMn, in every device command;
// and `ports` does not call it free. Nothing is written over any of them.
TEST_F(CliFaults, WhatIsNoSerialDeviceGetsOneAnswer) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), Path("null-link")));
    const QString kinds[] = {QStringLiteral("/dev/null"), QStringLiteral("/etc/passwd"),
                             Path("null-link"), Path("fifo"), Path("folder")};
    const std::vector<std::vector<std::string>> commands = {
        {"read"}, {"program", "{dir}/good.txt"}, {"reset"}};
    for (const QString& kind : kinds) {
        SCOPED_TRACE(kind.toStdString());
        QFile::remove(Path("ports/COM2"));
        ASSERT_TRUE(QFile::link(kind, Path("ports/COM2")));
        for (const auto& command : commands)
            for (const QString& port : {kind, QStringLiteral("COM2")}) {
                SCOPED_TRACE(command.front() + " " + port.toStdString());
                const CliResult r = Run(Expand(command) << QStringLiteral("--port") << port
                                                        << QStringLiteral("--json"));
                EXPECT_EQ(r.code, kExitPort) << Show(r);
                const QJsonObject error = OnlyObject(r).value("error").toObject();
                EXPECT_EQ(error.value("code").toString(), "port-missing") << Show(r);
                EXPECT_TRUE(error.value("message").toString().contains("not a serial")) << Show(r);
            }
        const CliResult ports = Run({QStringLiteral("ports"), QStringLiteral("--json")});
        const QJsonArray list = OnlyObject(ports).value("ports").toArray();
        ASSERT_GE(list.size(), 2) << Show(ports);
        EXPECT_EQ(list[1].toObject().value("state").toString(), "no device") << Show(ports);
    }
    // A pseudo-terminal's port is free: the check tells terminals from the rest.
    StartSim(Fault::None, kOther, Role::Servo, 3);
    const CliResult ports = Run({QStringLiteral("ports"), QStringLiteral("--json")});
    EXPECT_EQ(OnlyObject(ports).value("ports").toArray()[2].toObject().value("state").toString(),
              "free")
        << Show(ports);
    EXPECT_EQ(ReadRaw(Path("regular")), QByteArray("not a device"));
    EXPECT_TRUE(QDir(Path("folder")).isEmpty());
}
#endif

// Blanks around a --set value or name, before or after, are one rule: none
// is part of the value.
TEST_F(CliFaults, BlanksInSetFollowOneRule) {
    StartSim(Fault::None, kOther);
    for (const char* set : {"Punch=5 ", "Punch= 5", " Punch=5", "Punch =5", "Punch=\t5\t"}) {
        SCOPED_TRACE(set);
        const CliResult r =
            Run(Args({"program", "--set", set, "--dry-run", "--port", "{dev}", "--json"}));
        EXPECT_EQ(r.code, kExitDone) << Show(r);
        EXPECT_EQ(OnlyObject(r).value("settings").toObject().value("Punch").toInt(), 5) << Show(r);
    }
}

// A dry run with --backup names the backup the real run would write, and
// writes none.
TEST_F(CliFaults, ADryRunSaysWhichBackupTheRealRunWouldWrite) {
    StartSim(Fault::None, kOther);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("backups")));
    const struct {
        const char* backup;
        QString expected;  // a pattern of the name
    } rows[] = {
        {"{dir}/bk.txt", QRegularExpression::escape(Path("bk.txt"))},
        {"{dir}/backups/",
         QRegularExpression::escape(Path("backups/")) + QStringLiteral("COM1-\\d{8}-\\d{6}\\.txt")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.backup);
        const CliResult r = Run(Args({"program", "{dir}/good.txt", "--dry-run", "--backup",
                                      row.backup, "--port", "COM1", "--json"}));
        EXPECT_EQ(r.code, kExitDone) << Show(r);
        const QRegularExpression name(QStringLiteral("^") + row.expected + QStringLiteral("$"));
        EXPECT_TRUE(name.match(OnlyObject(r).value("dryRunBackup").toString()).hasMatch())
            << Show(r);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("the real run would first save the servo's "
                                                      "settings to ") +
                                       row.expected)
                        .match(r.err)
                        .hasMatch())
            << Show(r);
    }
    EXPECT_FALSE(QFileInfo::exists(Path("bk.txt")));
    EXPECT_TRUE(QDir(Path("backups")).isEmpty());
    EXPECT_EQ(Received(), (std::vector<std::uint8_t>{0xC5, 0xC5})) << "only the reads went out";
}

#ifndef _WIN32
// A batch stopped at its prompt says how many servos were done and that it
// stopped; no "servos failed" where none failed.
TEST_F(CliFaults, ABatchStoppedAtItsPromptSaysWhatWasDone) {
    StartSim(Fault::None, kOther);
    QProcess process;
    process.start(cli, Args({"program", "{dir}/other.txt", "--each", "--port", "COM1", "--json"}));
    ASSERT_TRUE(process.waitForStarted(10'000));
    QString err;
    ASSERT_TRUE(Awaited([&] {
        process.waitForReadyRead(50);
        err += QString::fromUtf8(process.readAllStandardError());
        return err.contains("connect the next servo");
    })) << err.toStdString();
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(10'000));
    const QByteArray out = process.readAllStandardOutput();
    EXPECT_EQ(process.exitCode(), kExitStopped);
    const QJsonObject summary = LastObject(out);
    EXPECT_TRUE(summary.value("summary").toObject().value("stopped").toBool()) << out.toStdString();
    EXPECT_EQ(summary.value("summary").toObject().value("programmed").toInt(), 1);
    const QString message = summary.value("error").toObject().value("message").toString();
    EXPECT_TRUE(message.contains("stopped before the next servo, after 1 servo: 1 programmed"))
        << out.toStdString();
    EXPECT_FALSE(message.contains("servos failed")) << out.toStdString();
}
#endif

// A command line that is refused says in JSON whose command it was, as every
// object does; null where it names none.
TEST_F(CliFaults, UsageErrorsInJsonNameTheirCommand) {
    const struct {
        std::vector<std::string> args;
        QJsonValue command;
    } rows[] = {
        {{"program", "--set", "Punch=99", "--json"}, QStringLiteral("program")},
        {{"read", "--bogus", "--json"}, QStringLiteral("read")},
        {{"--port", "COM3", "-o", "x.txt", "read", "--retries", "x", "--json"},
         QStringLiteral("read")},
        {{"--json", "reset", "extra"}, QStringLiteral("reset")},
        {{"frob", "--json"}, QJsonValue()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args.front());
        const CliResult r = Run(Expand(row.args));
        EXPECT_EQ(r.code, kExitUsage) << Show(r);
        const QJsonObject o = OnlyObject(r);
        EXPECT_TRUE(o.contains("command")) << Show(r);
        EXPECT_EQ(o.value("command"), row.command) << Show(r);
    }
}

#ifndef _WIN32
// In JSON a name with the byte 0xff and one with a backslash and "xff" differ.
TEST_F(CliFaults, JsonNamesHaveOneSpellingEach) {
    StartSim(Fault::None, kOther);
    const struct {
        const char* printf;  // the name's bytes, as printf makes them
        const char* json;    // as JSON gives it, decoded
    } rows[] = {
        {"lit\\377.txt", "lit\\xff.txt"},
        {"lit\\134xff.txt", "lit\\\\xff.txt"},
        {"lit\\012.txt", "lit\\x0a.txt"},
    };
    QStringList seen;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral("sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("\"$0\" read --port \"$1\" --json -o \"$(printf '%1')\"")
                           .arg(QString::fromLatin1(row.printf)),
                       cli, sim.DevicePath()});
        ASSERT_TRUE(process.waitForFinished(20'000));
        const QByteArray out = process.readAllStandardOutput();
        EXPECT_EQ(process.exitCode(), 0) << out.toStdString();
        seen << LastObject(out).value("output").toString();
        EXPECT_EQ(seen.back(), QString::fromLatin1(row.json)) << out.toStdString();
    }
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), seen.size());
    // Qt cannot name these to remove them with the folder.
    for (const char* name : {"lit\xff.txt", "lit\\xff.txt", "lit\n.txt"})
        ::unlink((QFile::encodeName(dir.path()) + '/' + name).constData());
}

// The bytes as a decoder of the character set reads them; U+FFFD for what is not
// well formed in it.
QString Decoded(const QByteArray& bytes, const char* set) {
    iconv_t cd = ::iconv_open("UTF-8", set);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = std::size_t(bytes.size());
    char* at = out.data();
    std::size_t outLeft = std::size_t(out.size());
    while (inLeft > 0 && ::iconv(cd, &in, &inLeft, &at, &outLeft) == std::size_t(-1)) {
        std::memcpy(at, "\xEF\xBF\xBD", 3);
        at += 3;
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    ::iconv_close(cd);
    out.truncate(at - out.data());
    return QString::fromUtf8(out);
}

// Under a locale whose character set is EUC-JP the texts come in EUC-JP, a
// character it has not as a plain stand-in, and JSON in ASCII alone.
TEST_F(CliFaults, TextsComeInTheLocalesCharacterSet) {
    SetLanguage({QStringLiteral("LANG=ja_JP.eucJP")});
    QProcess list;
    list.start(QStringLiteral("locale"), {QStringLiteral("-a")});
    const bool installed = list.waitForFinished(10'000) &&
                           QString::fromLatin1(list.readAllStandardOutput())
                               .contains(QStringLiteral("ja_JP.eucjp"), Qt::CaseInsensitive);
    if (!installed) {
        // A private one, made from the system's locale sources.
        const QString locales = Path("locales");
        ASSERT_TRUE(QDir().mkpath(locales));
        QProcess make;
        make.start(QStringLiteral("localedef"),
                   {QStringLiteral("-i"), QStringLiteral("ja_JP"), QStringLiteral("-f"),
                    QStringLiteral("EUC-JP"), locales + QStringLiteral("/ja_JP.eucJP")});
        if (!make.waitForFinished(60'000) || make.exitCode() != 0)
            GTEST_SKIP() << "localedef (package locales) could not make ja_JP.eucJP";
        environment.insert(QStringLiteral("LOCPATH"), locales);
    }
    const auto run = [&](const QStringList& args) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.start(cli, args);
        EXPECT_TRUE(process.waitForFinished(20'000));
        return std::pair{process.readAllStandardOutput(), process.readAllStandardError()};
    };
    // "😀" has no place in EUC-JP.
    const auto [out, err] = run({QStringLiteral("show"), Path("none-\xF0\x9F\x98\x80.txt")});
    const QString text = Decoded(err, "EUC-JP");
    EXPECT_TRUE(text.contains(QStringLiteral("を読み込めませんでした"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0xFFFD))) << "not EUC-JP: " << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("none-?.txt"))) << text.toStdString();

    const auto [json, jsonErr] =
        run({QStringLiteral("show"), Path("none.txt"), QStringLiteral("--json")});
    for (const char c : json)
        ASSERT_EQ(static_cast<unsigned char>(c) & 0x80, 0) << json.toStdString();
    const QJsonObject o = LastObject(json);
    EXPECT_TRUE(o.value("error").toObject().value("message").toString().contains(
        QStringLiteral("を読み込めませんでした")))
        << json.toStdString();
}
#endif

}  // namespace
