// Faults of kestrune-cli found by using it as a hostile user and a newcomer
// would: values outside the ranges, invented values, lost backups, failed
// output taken for success, file names changed, JSON that scripts cannot use,
// a port that goes away. Each row fails on a program without the fix.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <chrono>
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

bool SentProgramRequest(const std::vector<std::uint8_t>& bytes) {
    return std::find(bytes.begin(), bytes.end(), 0xD5) != bytes.end();
}

// The one JSON object of a run's standard output.
QJsonObject OnlyObject(const CliResult& r) {
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() != 1) {
        ADD_FAILURE() << "not one JSON object\n" << Show(r);
        return {};
    }
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(lines[0].toUtf8(), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << Show(r);
    return o;
}

class CliFaults : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        WriteRaw(Path("punch0.txt"), kPunchZero);
        WriteRaw(Path("empty.txt"), "");
        // What Load makes of an empty file, written out as numbers.
        WriteRaw(Path("fallbacks.txt"), "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n2000\r\n1000\r\n");
    }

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
    EXPECT_TRUE(r.err.contains("line 3 (Punch): 0 is not 1 to 10")) << Show(r);
    EXPECT_TRUE(r.err.contains("line 6 (ProtectionTimer): 0 is not 1 to 10")) << Show(r);
    EXPECT_TRUE(Received().empty()) << "bytes reached the servo";

    r = Run(Args({"show", "{dir}/punch0.txt"}));
    EXPECT_EQ(r.code, kExitFile) << Show(r);
    EXPECT_TRUE(r.out.contains("Punch            kept (Load keeps the current value)")) << Show(r);
    EXPECT_TRUE(r.out.contains("line 6 (ProtectionTimer): 0 is not 1 to 10; Load keeps"))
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
                  "LimitHigh=2150", "--port", "{dev}"}));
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
    const QByteArray input = ReadRaw(Path("good.txt"));
    CliResult r =
        Run(Args({"program", "{dir}/other.txt", "--backup", "{dir}/bk.txt", "--port", "{dev}"}));
    ASSERT_EQ(r.code, kExitDone) << Show(r);
    const QByteArray original = ReadRaw(Path("bk.txt"));
    EXPECT_EQ(original, "1\r\n2\r\n3\r\n4\r\n2\r\n5\r\n2000\r\n1000\r\n");
    StartSim(Fault::None, kOther);  // a fresh log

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
        EXPECT_TRUE(Received().empty()) << "the servo was asked";
    }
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

#ifndef _WIN32
// ---- output that fails is an error ----

TEST_F(CliFaults, OutputToAFullDeviceIsAFailure) {
    StartSim(Fault::None, kOther);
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
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(cli, Expand(args));
        ASSERT_TRUE(process.waitForFinished(20'000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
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
    status.start(QStringLiteral("bash"),
                 {QStringLiteral("-c"),
                  QStringLiteral("\"$0\" read --port \"$1\" -o \"$2\" | (exec 0<&-; true); "
                                 "echo ${PIPESTATUS[0]}"),
                  cli, sim.DevicePath(), saved});
    ASSERT_TRUE(status.waitForFinished(20'000));
    const QString code = QString::fromUtf8(status.readAllStandardOutput()).trimmed();
    EXPECT_EQ(code, QString::number(kExitFile))
        << QString::fromUtf8(status.readAllStandardError()).toStdString();
    EXPECT_EQ(ReadRaw(saved), "1\r\n2\r\n3\r\n4\r\n2\r\n5\r\n2000\r\n1000\r\n");
}

// ---- file names by their bytes ----

TEST_F(CliFaults, FileNamesThatAreNotUtf8AreUsedAsGiven) {
    StartSim(Fault::None, kOther);
    // A folder named in Shift-JIS ("設定"), and a name with a byte that is no text.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/\x90\xdd\x92\xe8";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray ini = folder + "/Kestrune.ini";
    {
        const int fd = ::open(ini.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray text = ReadRaw(Path("good.txt"));
        ASSERT_EQ(::write(fd, text.constData(), size_t(text.size())), text.size());
        ::close(fd);
    }
    const QByteArray out = QFile::encodeName(dir.path()) + "/o\xff.txt";
    // Through a shell, so that the bytes reach the program as they are.
    QProcess process;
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
    EXPECT_FALSE(QFileInfo::exists(Path("o\xef\xbf\xbd.txt")));
    // A name that cannot be shown as it is reads the same everywhere: \xNN.
    QProcess missing;
    missing.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("\"$0\" show \"$(printf 'n\\377')\""), cli});
    ASSERT_TRUE(missing.waitForFinished(20'000));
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

// ---- the system's own words ----

#ifndef _WIN32
// A ports/COMn link to something that is no serial device says what it leads to
// and what the system answered, and leaves it as it was; a link to nothing stays
// "does not exist", with no system text, since nothing was opened.
TEST_F(CliFaults, APortLinkToNoSerialDeviceSaysWhatItLeadsTo) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const struct {
        const char* port;
        const char* target;  // in the program folder; none: COM5's link to nothing
        const char* says;
        int errnoValue;
    } rows[] = {
        {"COM2", "regular", "is a regular file, not a serial device", ENOTTY},
        {"COM3", "folder", "is a folder, not a serial device", EISDIR},
        {"COM4", "fifo", "is a named pipe (FIFO), not a serial device", ENOTTY},
        {"COM5", nullptr,
         "COM5 does not exist — check that the cable is plugged in (kestrune-cli ports lists "
         "the ports)",
         0},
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
        const QString system = QString::fromLocal8Bit(std::strerror(row.errnoValue));
        if (row.errnoValue != 0) {
            EXPECT_TRUE(r.err.contains(QStringLiteral("(%1)").arg(system))) << Show(r);
        } else {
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
    process.start(cli, Args({"read", "--port", "COM1", "--timeout", "20000", "--retries", "3"}));
    ASSERT_TRUE(process.waitForStarted(10'000));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (Received().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(Received().empty());
    sim.Stop();
    ASSERT_TRUE(process.waitForFinished(10'000)) << "the time-out was waited out";
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), kExitPort) << err.toStdString();
    EXPECT_TRUE(err.contains("COM1 was removed during the command")) << err.toStdString();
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
        r.err.contains("written; the check could not be read: the servo holds the new "
                       "settings unless it says otherwise"))
        << Show(r);
}
#endif

// ---- preview and standard streams ----

TEST_F(CliFaults, DryRunShowsOldAndNewAndSendsNoProgramRequest) {
    StartSim(Fault::None, kOther);
    const CliResult r = Run(
        Args({"program", "{dir}/other.txt", "--set", "Speed=3", "--dry-run", "--port", "{dev}"}));
    EXPECT_EQ(r.code, kExitDone) << Show(r);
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
    EXPECT_EQ(silent.code, kExitNoAnswer) << Show(silent);
    EXPECT_EQ(Received(), std::vector<std::uint8_t>{0xC5});
}

TEST_F(CliFaults, DashIsStandardInputAndOutput) {
    StartSim(Fault::None, kOther);
    CliResult r = Run(Args({"read", "--port", "{dev}", "-o", "-"}));
    EXPECT_EQ(r.code, kExitDone) << Show(r);
    EXPECT_EQ(r.out, "1\r\n2\r\n3\r\n4\r\n2\r\n5\r\n2000\r\n1000\r\n") << Show(r);
    EXPECT_TRUE(r.err.contains("Read complete")) << "the status goes to standard error\n"
                                                 << Show(r);

    r = Run(Args({"program", "-", "--port", "{dev}"}), ReadRaw(Path("other.txt")));
    EXPECT_EQ(r.code, kExitDone) << Show(r);
    EXPECT_EQ(sim.Settings(), (SimSettings{1, 2, 7, 4, 2, 5, 1900, 1100}));

    r = Run(Args({"diff", "-", "{dir}/other.txt"}), ReadRaw(Path("other.txt")));
    EXPECT_EQ(r.code, kExitDone) << Show(r);
    r = Run(Args({"diff", "-", "-"}));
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
    terminal.start(
        QStringLiteral("script"),
        {QStringLiteral("-qec"), QStringLiteral("'%1' read --port COM1 --timeout 1200").arg(cli),
         QStringLiteral("/dev/null")});
    ASSERT_TRUE(terminal.waitForFinished(20'000));
    const QString seen = QString::fromUtf8(terminal.readAllStandardOutput());
    EXPECT_TRUE(
        seen.contains(QRegularExpression(QStringLiteral("\rwaiting for COM1 … [01]\\.\\d s"))))
        << seen.toStdString();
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
    for (const char* step :
         {"COM1: opening ", "COM1: reading the settings, attempt 1", "COM1: sending 1 byte(s)",
          "COM1: waiting up to 3000 ms for 14 byte(s)", "COM1: received 14 of 14 byte(s) in ",
          "COM1: closing the port"})
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(step))) << step << "\n" << Show(r);
}

}  // namespace
