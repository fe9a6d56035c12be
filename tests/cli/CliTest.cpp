/*
 * Runs kestrune-cli against a simulated servo and checks the exit code, both output streams, the
 * JSON and the bytes that reached the servo. A test usually calls StartSim first, which provides
 * the device behind {dev}, COM1 and sim.DevicePath(), then runs the program with arguments filled
 * in by Expand, and finally compares the result with Received() or sim.Settings(). Tests that have
 * to act while the program is running drive a QProcess themselves. The port list is made with
 * RunHere inside the test process, because its device tree and program folder are overridden there
 * and have to be put back. ParseCommandLine is also called directly for forms that need no run.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "cli/CliCommands.h"
#include "cli/CliFixture.h"
#include "cli/CliOptions.h"
#include "cli/ExitCodes.h"
#include "platform/comm/PortResolver.h"
#include "platform/core/ProgramFolder.h"
#include "settings/SettingsFile.h"
#include "support/QtPrinters.h"
#include "support/SimStart.h"
#include "tools/servo-sim/ServoSim.h"

using namespace std::chrono_literals;
using namespace clitest;

namespace {

#ifdef _WIN32
// The --each tests wait for this text on standard error and count how often it came, so it has to
// match the program's prompt to the letter, including the keys of the system.
const char kNextServo[] = "connect the next servo and press Enter (Ctrl-Z then Enter to stop)";
#else
const char kNextServo[] = "connect the next servo and press Enter (Ctrl-D to stop)";
#endif

// ---- every exit code, from the command line to the output ----

struct CliCase {
    // Turns into the test's name, so it has to be unique and limited to letters, digits and
    // underscores.
    const char* name;
    std::optional<Fault> sim;  // none: no simulator
    // May hold {dev} for the simulator's device and {dir} for the fixture's folder; Expand puts
    // them in just before the run.
    std::vector<std::string> args;
    int code;
    // Compared as it stands, unlike err, in which {dir} is replaced first.
    const char* out;   // a part of standard output ("" for any)
    const char* err;   // a part of standard error ("" for any)
    bool sent = true;  // whether anything may reach the servo
    // What the simulator plays: a servo, or the adapter at the other end of a read (AdapterSend)
    // or of a program command (AdapterRequest).
    Role role = Role::Servo;
};

// GoogleTest finds this by the argument's type and prints the name when a case fails; otherwise it
// would dump the bytes of the struct.
void PrintTo(const CliCase& c, std::ostream* os) {
    *os << c.name;
}

class CliTable : public CliFixture, public ::testing::WithParamInterface<CliCase> {};

TEST_P(CliTable, ExitCodeAndOutput) {
    const CliCase& c = GetParam();
    // The servo starts with kOther rather than the factory settings, so a read that shows Punch 3
    // comes from the servo, and a reset has something to change.
    if (c.sim)
        StartSim(*c.sim, kOther, c.role);
    const CliResult r = Run(Expand(c.args));
    EXPECT_EQ(r.code, c.code) << Show(r);
    EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.out))) << Show(r);
    // The expected text goes through Expand too, since some messages name a path in the fixture's
    // folder.
    EXPECT_TRUE(r.err.contains(Expand({c.err})[0])) << Show(r);
    // From 2 up the codes are failures and need a line with the program's name; 0 and 1 are
    // results, 1 being a diff that found differences. The line may come after others, such as a
    // prompt or a retry notice, hence the second form.
    if (c.code >= 2) {
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("kestrune-cli: ")) ||
                    r.err.contains(QStringLiteral("\nkestrune-cli: ")))
            << "no error line\n"
            << Show(r);
    }
    // Checked just for rows that say nothing may be sent. A row that allows sending does not
    // demand that something was sent.
    if (c.sim && !c.sent) {
        EXPECT_TRUE(Received().empty()) << "bytes reached the servo after a refused command";
    }
}

// The rows cover the exit codes 0 to 7. A limit index stands for a pair of pulse widths, upper
// 1700 + 10 × index and lower 1300 - 10 × index: 30 gives 2000 and 1000, 20 gives 1900 and 1100,
// and 50 gives 2200 and 800. In verifyCatchesKeptSettings the servo acknowledges Punch 9 but keeps
// its 3, so programming is reported complete and the comparison alone finds the failure.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliTable,
    ::testing::Values(
        CliCase{"readPrintsTheSettings",
                Fault::None,
                {"read", "--port", "{dev}"},
                0,
                "PulseStretch     1\nSpeed            2\nPunch            3\nDeadBandWidth    4\n"
                "Damping          2\nProtectionTimer  5\nLimit            30  (upper 2000, lower "
                "1000)\nRead complete (",
                ""},
        CliCase{"readThroughTheComLink",
                Fault::None,
                {"read", "--port", "COM1"},
                0,
                "Read complete (COM1",
                ""},
        CliCase{"resetGivesFactorySettings",
                Fault::None,
                {"reset", "--port", "{dev}"},
                0,
                "Punch            1\nDeadBandWidth    2\nDamping          1\nProtectionTimer  "
                "10\nLimit            50  (upper 2200, lower 800)\nReset complete (",
                ""},
        CliCase{"readFromTheAdapter",
                Fault::None,
                {"read", "--port", "{dev}", "--adapter"},
                0,
                "Punch            3\n",
                "get Ombrivax ready and start its transfer now",
                true,
                Role::AdapterSend},
        CliCase{"programTheAdapter",
                Fault::None,
                {"program", "{dir}/other.txt", "--port", "{dev}", "--adapter"},
                0,
                "Punch            7\n",
                "get Ombrivax ready",
                true,
                Role::AdapterRequest},
        CliCase{"adapterCannotVerify",
                Fault::None,
                {"program", "{dir}/other.txt", "--port", "{dev}", "--adapter", "--verify"},
                2,
                "",
                "need a servo wired to the port",
                false,
                Role::AdapterRequest},
        CliCase{"adapterSilent",
                Fault::Unpowered,
                {"read", "--port", "{dev}", "--adapter", "--timeout", "300"},
                4,
                "",
                "Check the cable and the power to Ombrivax",
                true,
                Role::AdapterSend},
        CliCase{"showPrintsAFile",
                std::nullopt,
                {"show", "{dir}/good.txt"},
                0,
                "Limit            30  (upper 2000, lower 1000)",
                ""},
        CliCase{"showNamesReplacedLines",
                std::nullopt,
                {"show", "{dir}/bad.txt"},
                7,
                "line 3 (Punch): no usable number (range: 1 to 10); Load keeps the current Punch\n"
                "line 8 (lower limit): 1000 is outside the range (800 to 1300 in steps of 10, "
                "adding up to 3000 with line 7); Load would use 1100",
                ""},
        CliCase{"diffSame",
                std::nullopt,
                {"diff", "{dir}/good.txt", "{dir}/good.txt"},
                0,
                "the settings are the same",
                ""},
        CliCase{"diffDiffers",
                std::nullopt,
                {"diff", "{dir}/good.txt", "{dir}/other.txt"},
                1,
                "Punch            A 3  B 7\nLimit            A 30  B 20",
                ""},
        CliCase{"unknownCommand", Fault::None, {"frob"}, 2, "", "unknown command \"frob\"", false},
        CliCase{"unknownOption",
                Fault::None,
                {"read", "--port", "{dev}", "--fast"},
                2,
                "",
                "unknown option --fast",
                false},
        CliCase{
            "missingValue", Fault::None, {"read", "--port"}, 2, "", "--port needs a value", false},
        CliCase{"setNotANumber",
                Fault::None,
                {"program", "--port", "{dev}", "--set", "Punch=abc"},
                2,
                "",
                "--set Punch=abc: Punch takes 1 to 10",
                false},
        CliCase{"setOutOfRange",
                Fault::None,
                {"program", "--port", "{dev}", "--set", "Punch=99"},
                2,
                "",
                "--set Punch=99: Punch takes 1 to 10",
                false},
        CliCase{"setUnknownName",
                Fault::None,
                {"program", "--port", "{dev}", "--set", "Pnch=3"},
                2,
                "",
                "no setting named Pnch",
                false},
        CliCase{"negativeTimeout",
                Fault::None,
                {"read", "--port", "{dev}", "--timeout", "-1"},
                2,
                "",
                "--timeout -1: give milliseconds from 1 to 600000",
                false},
        CliCase{"portIsARegularFile",
                std::nullopt,
                {"read", "--port", "{dir}/regular"},
                3,
                "",
                "not a serial device"},
        CliCase{"portIsAFolder",
                std::nullopt,
                {"read", "--port", "{dir}"},
                3,
                "",
                "not a serial device"},
        CliCase{"optionOfAnotherCommand",
                Fault::None,
                {"read", "--port", "{dev}", "--verify"},
                2,
                "",
                "read does not take --verify",
                false},
        CliCase{"resetRefusesTheAdapter",
                Fault::None,
                {"reset", "--port", "{dev}", "--adapter"},
                2,
                "",
                "reset: Ombrivax cannot carry out a reset; wire the servo straight to the port",
                false},
        CliCase{"portMissing",
                std::nullopt,
                {"read", "--port", "{dir}/ttyNone"},
                3,
                "",
                "no such device"},
        CliCase{"comPortMissing",
                std::nullopt,
                {"read", "--port", "COM5"},
                3,
                "",
                "COM5 does not exist"},
        CliCase{"unpoweredServo",
                Fault::Unpowered,
                {"read", "--port", "{dev}", "--timeout", "300"},
                4,
                "",
                "Check the cable and the servo's power"},
        CliCase{
            "silentServoWithRetries",
            Fault::Silent,
            {"program", "{dir}/good.txt", "--port", "{dev}", "--timeout", "200", "--retries", "2"},
            4,
            "",
            "trying again (2 of 2)"},
        CliCase{"wrongChecksum",
                Fault::WrongChecksum,
                {"read", "--port", "{dev}"},
                5,
                "",
                "Communication failed (the reply was wrong"},
        CliCase{"refusal",
                Fault::Refusal,
                {"program", "{dir}/good.txt", "--port", "{dev}"},
                5,
                "",
                "Communication failed"},
        CliCase{"verifyCatchesKeptSettings",
                Fault::KeepsSettings,
                {"program", "--port", "{dev}", "--set", "Punch=9", "--verify"},
                6,
                "Programming complete",
                "verify failed: the servo holds other settings: Punch 3 (written 9); the new "
                "settings did not take effect, program it again"},
        CliCase{
            "showMissingFile", std::nullopt, {"show", "{dir}/none.txt"}, 7, "", "File not found"},
        CliCase{"programRefusesAReplacedLine",
                Fault::None,
                {"program", "{dir}/bad.txt", "--port", "{dev}"},
                7,
                "",
                "bad.txt: line 3 (Punch): no usable number",
                false},
        CliCase {
            "readOutputInAMissingFolder", Fault::None,
                {"read", "--port", "{dev}", "-o", "{dir}/none/out.txt"}, 7, "",
                "the folder {dir}/none does not exist", false
        }
#ifndef _WIN32
        // Windows folders hold no pipes.
        ,

        CliCase{"readOutputOnAPipe",
                Fault::None,
                {"read", "--port", "{dev}", "-o", "{dir}/fifo"},
                7,
                "",
                "cannot be written: it is not a regular file",
                false}
#endif
        ),
    [](const auto& info) { return std::string(info.param.name); });

// ---- JSON ----

TEST_F(CliFixture, JsonReadResultFieldByField) {
    StartSim(Fault::None, kOther);
    // COM1 rather than the device path, so that "port" and "device" have different values and a
    // mix-up would show.
    const CliResult r = Run({QStringLiteral("read"), QStringLiteral("--port"),
                             QStringLiteral("COM1"), QStringLiteral("--json")});
    ASSERT_EQ(r.code, 0) << Show(r);
    // Empty parts are dropped, so the line end after the object does not count as a second line.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << "one object per result";
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(lines[0].toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[0].toStdString();
    EXPECT_EQ(o.value("command").toString(), "read");
    EXPECT_EQ(o.value("port").toString(), "COM1");
#ifdef _WIN32
    EXPECT_EQ(o.value("device").toString(), QStringLiteral("\\\\.\\COM1"));  // the system's own
#else
    // The device is the link in the ports folder, not the terminal that the link leads to.
    EXPECT_EQ(o.value("device").toString(), dir.filePath(QStringLiteral("ports/COM1")));
#endif
    EXPECT_EQ(o.value("result").toString(), QStringLiteral("Read complete"));
    EXPECT_FALSE(o.contains("resultEnglish"));
    // The default of -1 matters: with a plain toInt() a missing exitCode would read as 0 and pass.
    EXPECT_EQ(o.value("exitCode").toInt(-1), 0);
    const QJsonObject s = o.value("settings").toObject();
    // Seven settings, with the two limits joined in one index; their pulse widths stand in
    // "limits" beside it.
    EXPECT_EQ(s.size(), 7);
    EXPECT_EQ(s.value("PulseStretch").toInt(), 1);
    EXPECT_EQ(s.value("Speed").toInt(), 2);
    EXPECT_EQ(s.value("Punch").toInt(), 3);
    EXPECT_EQ(s.value("DeadBandWidth").toInt(), 4);
    EXPECT_EQ(s.value("Damping").toInt(), 2);
    EXPECT_EQ(s.value("ProtectionTimer").toInt(), 5);
    EXPECT_EQ(s.value("Limit").toInt(), 30);
    // Index 30 in pulse widths: 1700 + 300 = 2000 and 1300 - 300 = 1000.
    EXPECT_EQ(o.value("limits").toObject().value("high").toInt(), 2000);
    EXPECT_EQ(o.value("limits").toObject().value("low").toInt(), 1000);
}

TEST_F(CliFixture, JsonFailureCarriesTheErrorAndCode) {
    StartSim(Fault::Unpowered);
    // The short timeout keeps the test quick, since an unpowered servo means waiting it out in
    // full.
    const CliResult r =
        Run({QStringLiteral("read"), QStringLiteral("--port"), sim.DevicePath(),
             QStringLiteral("--json"), QStringLiteral("--timeout"), QStringLiteral("200")});
    ASSERT_EQ(r.code, 4) << Show(r);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o.value("exitCode").toInt(), 4);
    // "result" carries the advice to the user, while error.message below says what happened.
    EXPECT_EQ(o.value("result").toString(),
              QStringLiteral("Check the cable and the servo's power"));
    EXPECT_EQ(o.value("error").toObject().value("code").toString(), "no-answer");
    EXPECT_TRUE(o.value("error").toObject().value("message").toString().contains("no answer"));
    EXPECT_EQ(o.value("schema").toInt(), 1);
    // The default is true, so a missing "ok" fails the check as well.
    EXPECT_EQ(o.value("ok").toBool(true), false);
    EXPECT_FALSE(o.contains("settings")) << "no settings were read";
}

// ---- --backup ----

TEST_F(CliFixture, BackupIsWrittenBeforeTheWrite) {
    // The servo holds kOther, which differs from other.txt in Punch and the limits. The backup can
    // thus be told from the settings written afterwards.
    StartSim(Fault::None, kOther);
    const QString backup = Path("before.txt");
    // The file's settings, with one of them changed on top.
    const CliResult r = Run({QStringLiteral("program"), Path("other.txt"), QStringLiteral("--set"),
                             QStringLiteral("Speed=3"), QStringLiteral("--port"), sim.DevicePath(),
                             QStringLiteral("--backup"), backup});
    ASSERT_EQ(r.code, 0) << Show(r);
    // One value a line with CR LF ends, in the order of the settings; the two limits stand as
    // pulse widths at the end, the upper one first.
    EXPECT_EQ(ReadRaw(backup), "1\r\n2\r\n3\r\n4\r\n2\r\n5\r\n2000\r\n1000\r\n")
        << "the backup holds the settings before the write";
    const auto bytes = Received();
    // An assertion, because the two lines below read the first and second byte.
    ASSERT_GE(bytes.size(), 2u);
    // 0xC5 is the whole request of a read and 0xD5 begins a program request, so these two bytes
    // show the order of the exchanges.
    EXPECT_EQ(bytes.front(), 0xC5) << "the read came first";
    EXPECT_EQ(bytes[1], 0xD5);
    // The settings of other.txt, except that Speed is 3 from --set instead of the file's 2. The
    // backup's Punch 3 and limits 2000 and 1000 have become 7, 1900 and 1100.
    EXPECT_EQ(sim.Settings(), (SimSettings{1, 3, 7, 4, 2, 5, 1900, 1100}));
}

TEST_F(CliFixture, NoWriteAfterAFailedBackup) {
    // The read fails; the read succeeds but the backup cannot be written (a pipe
    // stands at its name); the backup has no folder to go to, which is found
    // before the servo is asked at all.
    const struct {
        const char* name;
        Fault fault;
        const char* backup;
        int code;
        // The exact bytes the servo may have received. A lone 0xC5 is the read for the backup; an
        // empty list means the command gave up before sending.
        std::vector<std::uint8_t> sent;
    } cases[] = {
        {"read fails", Fault::WrongChecksum, "before.txt", 5, {0xC5}},
#ifndef _WIN32  // Windows folders hold no pipes
        {"backup on a pipe", Fault::None, "fifo", 7, {}},
#endif
        {"no folder", Fault::None, "none/before.txt", 7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new simulator for each row, so Received() holds the bytes of this row's run alone.
        StartSim(c.fault, kOther);
        const QString backup = Path(c.backup);
        const CliResult r =
            Run({QStringLiteral("program"), Path("good.txt"), QStringLiteral("--port"),
                 sim.DevicePath(), QStringLiteral("--backup"), backup});
        EXPECT_EQ(r.code, c.code) << Show(r);
        // isFile() is false for a pipe and for a missing file, so this one check suits the three
        // rows: no regular file may stand at the backup's name.
        EXPECT_EQ(QFileInfo(backup).isFile(), false);
        // Comparing the full list also rules out a 0xD5 after the read, which would have changed
        // the servo without a backup.
        EXPECT_EQ(Received(), c.sent) << "a program request went out";
    }
}

// ---- --hex ----

TEST_F(CliFixture, HexShowsTheExactBytes) {
    // Factory settings here, which the reply below spells out.
    StartSim(Fault::None);
    CliResult r = Run({QStringLiteral("read"), QStringLiteral("--port"), sim.DevicePath(),
                       QStringLiteral("--hex")});
    ASSERT_EQ(r.code, 0) << Show(r);
    // Without the multiline option ^ matches at the very start of the text, so the request has to
    // be the first thing on standard error.
    EXPECT_TRUE(r.err.contains(QRegularExpression(QStringLiteral("^ +\\d+ ms > C5\n")))) << Show(r);
    // The reply carries the six single settings 3 3 1 2 1 10, then after a zero byte the limits
    // with the high byte first: 08 98 is 2200 and 03 20 is 800. The bytes from 5A to 20 add up to
    // 0x131, and its low byte 31 comes last.
    EXPECT_TRUE(r.err.contains(QRegularExpression(
        QStringLiteral("\n +\\d+ ms < C5 5A 03 03 01 02 01 0A 00 08 98 03 20 31\n"))))
        << Show(r);

    r = Run({QStringLiteral("program"), Path("good.txt"), QStringLiteral("--port"),
             sim.DevicePath(), QStringLiteral("--hex")});
    ASSERT_EQ(r.code, 0) << Show(r);
    // The settings of good.txt, 1 2 3 4 2 5, with 07 D0 for 2000 and 03 E8 for 1000. The bytes
    // from 5A to E8 add up to 0x22D, which gives 2D at the end.
    const QString request = QStringLiteral("D5 5A 01 02 03 04 02 05 00 07 D0 03 E8 2D");
    EXPECT_TRUE(r.err.contains(QStringLiteral(" ms > ") + request + QLatin1Char('\n'))) << Show(r);
    // What comes back starts with the request itself, and the servo's 06 follows it. Both have to
    // appear as one received line.
    EXPECT_TRUE(r.err.contains(QStringLiteral(" ms < ") + request + QStringLiteral(" 06\n")))
        << Show(r);
}

// ---- --each ----

TEST_F(CliFixture, EachProgramsThreeServosOneAfterAnother) {
    // The second servo acknowledges but keeps its settings: the batch goes on.
    const std::array<Fault, 3> servos = {Fault::None, Fault::KeepsSettings, Fault::None};
    // The first servo has to be there before the program starts, because it is programmed without
    // a prompt.
    StartSim(servos[0]);
    QProcess process;
    process.start(cli,
                  {QStringLiteral("program"), Path("other.txt"), QStringLiteral("--each"),
                   QStringLiteral("--verify"), QStringLiteral("--port"), QStringLiteral("COM1")});
    ASSERT_TRUE(process.waitForStarted(10'000));
    QString err;
    std::vector<SimSettings> held;
    // Each round waits for the prompt, looks at what the servo now holds and only then swaps the
    // servo and sends Enter. With Enter first, the program could still reach the old servo.
    for (std::size_t i = 0; i < servos.size(); ++i) {
        // Waits for the prompt after servo i + 1.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // err keeps what came in earlier rounds, so the prompts are counted; a plain search would
        // find the first one again.
        while (err.count(QString::fromLatin1(kNextServo)) < int(i + 1) &&
               std::chrono::steady_clock::now() < deadline) {
            // waitForReadyRead watches standard output, the default read channel, while the prompt
            // is on standard error. The limit of 100 ms makes the loop look there regularly all
            // the same.
            process.waitForReadyRead(100);
            err += QString::fromUtf8(process.readAllStandardError());
        }
        ASSERT_EQ(err.count(QString::fromLatin1(kNextServo)), int(i + 1)) << err.toStdString();
        // Has to be taken here, as the next StartSim replaces the simulator and its settings.
        held.push_back(sim.Settings());
        if (i + 1 < servos.size()) {
            StartSim(servos[i + 1]);
            process.write("\n");
        } else {
            process.closeWriteChannel();  // Ctrl-D
        }
    }
    ASSERT_TRUE(process.waitForFinished(20'000));
    QString out = QString::fromUtf8(process.readAllStandardOutput());
#ifdef _WIN32
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));  // a Windows console program's lines
#endif
    // One servo that failed its check decides the exit code of the batch, even though the one
    // after it passed.
    EXPECT_EQ(process.exitCode(), 6) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("servo 1: Programming complete, verified\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("servo 2: Programming complete, verify failed\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("servo 3: Programming complete, verified\n")))
        << out.toStdString();
    // The second servo counts twice, as programmed and as failed, so the numbers do not add up to
    // 3.
    EXPECT_TRUE(out.endsWith(QStringLiteral("3 servos: 3 programmed, 2 verified, 1 failed\n")))
        << out.toStdString();
    const SimSettings file = {1, 2, 7, 4, 2, 5, 1900, 1100};
    EXPECT_EQ(held[0], file);
    // The simulators were started without settings, so the servo that keeps its own still holds
    // the factory ones.
    EXPECT_EQ(held[1], servosim::kFactorySettings);
    EXPECT_EQ(held[2], file);
}

#ifndef _WIN32
// Signals sent to the program and the line settings it leaves are Linux's;
// on Windows the console's requests reach the same handler (see commands_tests).
// ---- termination requests ----

// The line settings of a device as another program finds them.
std::optional<termios> LineSettings(const QString& device) {
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal, and O_NONBLOCK
    // keeps open() from waiting for a carrier. The descriptor is closed whether or not the
    // settings could be read.
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    termios t{};
    const bool ok = ::tcgetattr(fd, &t) == 0;
    ::close(fd);
    return ok ? std::optional(t) : std::nullopt;
}

// Compares the four flag words and both speeds one by one. The control characters in c_cc are not
// part of the comparison.
bool SameLine(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

struct StopCase {
    const char* name;
    int signal;
    // The port, the timeout and the retries are added by the test, so they do not belong in here.
    std::vector<std::string> args;  // against a silent servo
    const char* out;                // a part of standard output
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class CliStop : public CliFixture, public ::testing::WithParamInterface<StopCase> {};

// A request while the servo's reply is awaited: the read ends at once with no
// retry, nothing more is sent, the port gets its settings back and no file is
// written.
TEST_P(CliStop, EndsTheExchangeAndClosesThePort) {
    const StopCase& c = GetParam();
    StartSim(Fault::Silent);
    // Read before the program opens the port; afterwards these would be the program's own line
    // settings.
    const std::optional<termios> before = LineSettings(sim.DevicePath());
    ASSERT_TRUE(before);
    QProcess process;
    // Only an ended read stops the wait in time; a retry would send again.
    process.start(cli, Expand(c.args) << QStringLiteral("--port") << sim.DevicePath()
                                      << QStringLiteral("--timeout") << QStringLiteral("30000")
                                      << QStringLiteral("--retries") << QStringLiteral("3"));
    ASSERT_TRUE(process.waitForStarted(10'000));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The first byte at the servo proves that the program has opened the port and sent its
    // request. A signal before that would test another path.
    while (Received().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(Received().empty()) << "no request reached the servo";
    // Gives the program time to get from sending to waiting for the reply.
    std::this_thread::sleep_for(200ms);
    ::kill(pid_t(process.processId()), c.signal);
    // 10 s is well below the timeout of 30 s given above, so the program can finish in time only
    // if the request cut the wait short.
    ASSERT_TRUE(process.waitForFinished(10'000)) << "the wait went on after the request";
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // A process killed by the signal itself would count as CrashExit. NormalExit shows that the
    // program handled it and ended on its own.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), kExitStopped) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("stopped by a termination request")))
        << err.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8(c.out))) << out.toStdString();
    // One read request and nothing more: no retry, and in the backup case no program request after
    // the stopped read.
    EXPECT_EQ(Received(), std::vector<std::uint8_t>{0xC5});
    const std::optional<termios> after = LineSettings(sim.DevicePath());
    ASSERT_TRUE(after);
    EXPECT_TRUE(SameLine(*before, *after)) << "the port's settings were not put back";
    EXPECT_FALSE(QFileInfo::exists(Path("saved.txt")));
    // The pattern and the Hidden filter also find a temporary file left beside the name, such as
    // one with a suffix.
    EXPECT_EQ(
        QDir(dir.path()).entryList({QStringLiteral("saved.txt*")}, QDir::Files | QDir::Hidden),
        QStringList());
}

// Three signals share one outcome. The SIGHUP row uses --json to check that the result object is
// still printed, with exit code 130.
INSTANTIATE_TEST_SUITE_P(
    Signals, CliStop,
    ::testing::Values(StopCase{"ReadInt", SIGINT, {"read", "-o", "{dir}/saved.txt"}, ""},
                      StopCase{"ReadTerm", SIGTERM, {"read"}, ""},
                      StopCase{"ReadHup", SIGHUP, {"read", "--json"}, "\"exitCode\":130"},
                      // No write follows a backup read that was stopped.
                      StopCase{"ProgramBackupTerm",
                               SIGTERM,
                               {"program", "{dir}/other.txt", "--backup", "{dir}/saved.txt"},
                               ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A request at "connect the next servo": the batch ends with its summary of the
// servos done so far.
TEST_F(CliFixture, EachStoppedAtThePromptSummarises) {
    StartSim();
    QProcess process;
    process.start(cli, {QStringLiteral("program"), Path("other.txt"), QStringLiteral("--each"),
                        QStringLiteral("--port"), QStringLiteral("COM1")});
    ASSERT_TRUE(process.waitForStarted(10'000));
    QString err;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Polls standard error in steps of 100 ms for at most 20 s; the assertion after the loop tells
    // a prompt from a timeout.
    while (!err.contains(QString::fromLatin1(kNextServo)) &&
           std::chrono::steady_clock::now() < deadline) {
        process.waitForReadyRead(100);
        err += QString::fromUtf8(process.readAllStandardError());
    }
    ASSERT_TRUE(err.contains(QString::fromLatin1(kNextServo))) << err.toStdString();
    // Counted while the program stands at the prompt, to be compared with the count after it has
    // ended.
    const std::size_t sent = Received().size();
    // The write channel stays open: only the request can end the wait.
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(10'000)) << "the prompt went on waiting";
    // Adds what was written after the prompt, which is where the message about the stop is.
    err += QString::fromUtf8(process.readAllStandardError());
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), kExitStopped) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("servo 1: Programming complete, not verified\n")))
        << out.toStdString();
    // Without --verify the summary leaves out the verified count that the batch of three above
    // has.
    EXPECT_TRUE(out.endsWith(QStringLiteral("1 servo: 1 programmed, 0 failed\n")))
        << out.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("before the next servo"))) << err.toStdString();
    EXPECT_EQ(Received().size(), sent);
}

#endif

// ---- ports ----

#ifndef _WIN32
// The Linux resolver's port list; on Windows the list is the system's own.
TEST_F(CliFixture, PortsNamesEachComPortAndItsState) {
    // A fake machine: a UART node that is no device, and a USB cable (a simulated
    // servo's terminal) with its by-id name; ports/COM3 links to the cable too,
    // and COM5 to nothing.
    StartSim(Fault::None, servosim::kFactorySettings, Role::Servo, 3);
    const QString tree = Path("tree");
    ASSERT_TRUE(QDir().mkpath(tree + "/sys/class/tty/ttyS1"));
    ASSERT_TRUE(QDir().mkpath(tree + "/dev/serial/by-id"));
    WriteRaw(tree + "/sys/class/tty/ttyS1/type", "4\n");
    // An ordinary empty file instead of a device node, so ttyS1 gets a COM number but is shown
    // with "no device".
    WriteRaw(tree + "/dev/ttyS1", "");
    ASSERT_TRUE(QFile::link(sim.DevicePath(), tree + "/dev/serial/by-id/usb-Servo_Cable-if00"));
    const TDeviceTree saved = MachineDeviceTree();
    // The override holds for this process alone, which is why the list is made with RunHere and
    // not by starting the program.
    SetMachineDeviceTree({(tree + "/sys").toStdString(), (tree + "/dev").toStdString()});
    SetProgramFolder(dir.path());

    const QString cable = sim.DevicePath();
    CliResult r = RunHere({QStringLiteral("ports")});
    EXPECT_EQ(r.code, 0) << Show(r);
    // The devices of the tree take the first numbers, COM1 and COM2. COM3 and COM5 come from the
    // links, and COM4 is listed although nothing stands behind it. The cable appears twice, once
    // by its by-id name and once by its link.
    EXPECT_EQ(r.out.split(QLatin1Char('\n')).mid(0, 5),
              (QStringList{"COM1  no device      " + tree + "/dev/ttyS1",
                           "COM2  free           " + cable + "  usb-Servo_Cable-if00",
                           "COM3  free           " + cable + "  (ports/COM3)", "COM4  no device",
                           "COM5  no device      /nonexistent/ttyKestrune  (ports/COM5)"}))
        << Show(r);
    // In this second list the cable stands once, although two COM names lead to it.
    EXPECT_TRUE(r.out.endsWith("serial devices with hardware behind them:\n  " + tree +
                               "/dev/ttyS1\n  " + cable + "\n"))
        << Show(r);

    // Held by another program (its lock on the device).
    const int holder = ::open(cable.toLocal8Bit(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // A flock belongs to the open file description, so it also keeps out a second open() in this
    // same process. That is what lets RunHere find the port in use.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    r = RunHere({QStringLiteral("ports"), QStringLiteral("--json")});
    ::close(holder);
    // Put back ahead of the JSON checks, so that a failing assertion there does not pass the fake
    // machine on to the next test.
    SetMachineDeviceTree(saved);
    SetProgramFolder(QString());
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const QJsonArray ports = o.value("ports").toArray();
    // The list runs to COM8 here, and entry n of the array is COM n + 1.
    ASSERT_EQ(ports.size(), 8) << Show(r);
    EXPECT_EQ(ports[1].toObject().value("port").toString(), "COM2");
    EXPECT_EQ(ports[1].toObject().value("device").toString(), cable);
    EXPECT_EQ(ports[1].toObject().value("byId").toString(), "usb-Servo_Cable-if00");
    EXPECT_EQ(ports[1].toObject().value("state").toString(), "in use");
    EXPECT_EQ(ports[3].toObject().value("state").toString(), "no device");
    EXPECT_EQ(o.value("serialDevices").toArray().size(), 2);
}

#endif

TEST_F(CliFixture, PortInUseIsExitThree) {
#ifdef _WIN32
    GTEST_SKIP() << "a port held by another program: Wine on a pseudo-terminal lets a second "
                    "opener in, so this shows only on Linux and on Windows itself";
#else
    StartSim();
    // The test plays the other program by holding an exclusive lock on the device until the run is
    // over.
    const int holder = ::open(sim.DevicePath().toLocal8Bit(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const CliResult r =
        Run({QStringLiteral("read"), QStringLiteral("--port"), QStringLiteral("COM1")});
    ::close(holder);
    EXPECT_EQ(r.code, 3) << Show(r);
    EXPECT_TRUE(r.err.contains(QStringLiteral("COM1 is in use by another program ("))) << Show(r);
    EXPECT_TRUE(r.err.contains(QStringLiteral(") — close that program and try again"))) << Show(r);
    // The lock has to be noticed before the first byte goes out, or the other program's exchange
    // would be disturbed.
    EXPECT_TRUE(Received().empty());
#endif
}

// ---- command-line forms that the table above does not reach ----

TEST(CliCommandLine, FormsOfOptionsAndValues) {
    // Takes the arguments without the program's name. On success the result has options; on a
    // refusal options is empty and error holds the message.
    const auto parse = [](const std::vector<const char*>& args) {
        QStringList list;
        for (const char* a : args) list << QString::fromUtf8(a);
        return ParseCommandLine(list);
    };
    // Options may stand before the command, and a value may follow after "=" or as the next
    // argument. The port's name comes out in capitals.
    TParsedCommandLine p = parse({"--port=com3", "read", "--timeout=250", "--retries", "2"});
    ASSERT_TRUE(p.options) << p.error.toStdString();
    EXPECT_EQ(p.options->port.text, "COM3");
    EXPECT_EQ(p.options->port.number, 3);
    EXPECT_EQ(p.options->timeoutMs, 250);
    EXPECT_EQ(p.options->retries, 2);

    // The last --set of a setting wins; names are read without regard to case.
    p = parse(
        {"program", "--set", "punch=4", "--set", "Limit=0", "--set", "Punch=6", "--", "-odd.txt"});
    ASSERT_TRUE(p.options) << p.error.toStdString();
    // Three --set make two entries: the second Punch replaces the value of the first but keeps its
    // place ahead of Limit.
    ASSERT_EQ(p.options->sets.size(), 2u);
    EXPECT_EQ(p.options->sets[0].name, TSettingName::Punch);
    EXPECT_EQ(p.options->sets[0].value, 6);
    EXPECT_EQ(p.options->sets[1].value, 0);
    // After "--" an argument is a file even if it begins with a dash.
    EXPECT_EQ(p.options->files, std::vector<std::string>{"-odd.txt"});

    // A limit in microseconds is the index it stands for.
    p = parse({"program", "--set", "LimitLow=850"});
    ASSERT_TRUE(p.options) << p.error.toStdString();
    EXPECT_EQ(p.options->sets[0].name, TSettingName::Limit);
    // From the lower limit: (1300 - 850) / 10 = 45.
    EXPECT_EQ(p.options->sets[0].value, 45);

    // Arguments that must be refused, each with a part of its message. Several sit just past a
    // border: 1001 retries, Limit 51, Damping 3. LimitHigh=2155 is inside its range but off the
    // step of 10, and COM07 is refused for its leading zero.
    const std::pair<std::vector<const char*>, const char*> refused[] = {
        {{}, "no command given"},
        {{"read", "--port", "COM0"}, "--port COM0"},
        {{"read", "--port", "COM07"}, "--port COM07"},
        {{"read", "--port", "ttyUSB0"}, "--port ttyUSB0"},
        {{"read", "--json=yes"}, "--json takes no value"},
        {{"read", "extra"}, "read takes no file or value (unexpected \"extra\")"},
        {{"program"}, "program needs a settings FILE or --set"},
        {{"program", "a.txt", "b.txt"}, "program takes one settings FILE, not 2"},
        {{"program", "a.txt", "--each", "--backup", "b.txt"}, "cannot go with --each"},
        {{"program", "--adapter", "--set", "Punch=2"},
         "with --adapter, program needs a settings FILE"},
        {{"diff", "a.txt"}, "diff needs two settings files"},
        {{"read", "--retries", "1001"}, "--retries 1001"},
        {{"program", "--set", "Limit=51"}, "Limit takes 0 to 50"},
        {{"program", "--set", "Damping=3"}, "Damping takes 1 or 2"},
        {{"program", "--set", "Punch"}, "write NAME=VALUE"},
        {{"program", "--set", "LimitHigh=2155"}, "LimitHigh takes 1700 to 2200 in steps of 10"},
        {{"program", "a.txt", "--dry-run", "--each"}, "cannot go with --each"},
        {{"program", "-", "--each"}, "give a file"},
        {{"diff", "-", "-"}, "given twice"},
        {{"program", "a.txt", "--backup", "-"}, "not standard output"},
        {{"read", "-o", "-", "--json"}, "give -o a file name"},
        {{"read", "-q", "-v"}, "cannot go together"},
    };
    for (const auto& [args, error] : refused) {
        p = parse(args);
        EXPECT_FALSE(p.options) << error;
        // The message is searched for a part, so its wording around that part may change without
        // touching the table.
        EXPECT_TRUE(p.error.contains(QString::fromUtf8(error))) << p.error.toStdString();
    }
}

TEST_F(CliFixture, HelpAndVersion) {
    CliResult r = Run({QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0);
    // Exit code 8 has no row in the table above; here it is at least looked for in the help's
    // list.
    EXPECT_TRUE(r.out.contains(QStringLiteral("8  the servo's settings are outside the ranges")))
        << Show(r);
    for (const char* command : {"ports", "read", "program", "reset", "show", "diff"}) {
        r = Run({QString::fromLatin1(command), QStringLiteral("--help")});
        EXPECT_EQ(r.code, 0) << command;
        // The example has to name the command itself, so a help text shown for the wrong command
        // does not pass.
        EXPECT_TRUE(r.out.contains(QStringLiteral("Example")) &&
                    r.out.contains(QStringLiteral("kestrune-cli ") + QLatin1String(command)))
            << Show(r);
    }
    for (const char* version : {"--version", "-V"}) {
        r = Run({QString::fromLatin1(version)});
        // Compared in full: both spellings have to print the same three lines and nothing else on
        // standard output.
        EXPECT_EQ(r.out, QStringLiteral("kestrune-cli 1.0\nCopyright (c) 2026 the Kestrune "
                                        "developers\nLicense: MIT "
                                        "<https://opensource.org/licenses/MIT>\n"));
    }
}

}  // namespace
