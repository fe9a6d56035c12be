#pragma once
// The fixture of the kestrune-cli tests: a program folder of its own with the
// program in it, simulated devices linked there, and runs of the program.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "support/ProgramText.h"
#include "support/SimStart.h"
#include "support/TestProcess.h"
#include "tools/servo-sim/ServoSim.h"

namespace clitest {

// Settings unlike the factory ones, for a servo that holds something else.
inline constexpr servosim::SimSettings kOther = {1, 2, 3, 4, 2, 5, 2000, 1000};

inline void WriteRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray ReadRaw(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program under test: the one built beside the tests, or another build of it
// named by KESTRUNE_CLI_UNDER_TEST (to see a test fail on an older program).
inline QString ProgramUnderTest() {
    const char* other = std::getenv("KESTRUNE_CLI_UNDER_TEST");
    return other && *other ? QString::fromLocal8Bit(other) : QStringLiteral(KESTRUNE_CLI_PATH);
}

struct CliResult {
    int code = -1;
    QString out;
    QString err;
};

// A program folder of its own with a copy of kestrune-cli in it, so that its
// ports/COMn links are this test's; simulated devices are linked there.
class CliFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
#ifdef _WIN32
        cli = dir.filePath(QStringLiteral("kestrune-cli.exe"));
#else
        cli = dir.filePath(QStringLiteral("kestrune-cli"));
#endif
        ASSERT_TRUE(CopyProgram(ProgramUnderTest(), cli));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("ports")));
        WriteRaw(Path("good.txt"), "1\r\n2\r\n3\r\n4\r\n2\r\n5\r\n2000\r\n1000\r\n");
        WriteRaw(Path("other.txt"), "1\r\n2\r\n7\r\n4\r\n2\r\n5\r\n1900\r\n1100\r\n");
        WriteRaw(Path("bad.txt"), "1\r\n2\r\nabc\r\n4\r\n2\r\n5\r\n1900\r\n1000\r\n");
        WriteRaw(Path("regular"), "not a device");
#ifndef _WIN32
        // A node that is no regular file: nothing is written over it.
        ASSERT_EQ(::mkfifo(Path("fifo").toLocal8Bit(), 0600), 0);
        // Never the machine's own ports: COM5 names a device that is not there.
        // (Under Wine every COMn without a test link leads nowhere already.)
        ASSERT_EQ(::symlink("/nonexistent/ttyKestrune", Path("ports/COM5").toLocal8Bit()), 0);
#endif
    }

    void TearDown() override {
        sim.Stop();
    }

    QString Path(const char* name) const {
        return dir.filePath(QString::fromUtf8(name));
    }

    void StartSim(Fault fault = Fault::None, SimSettings settings = servosim::kFactorySettings,
                  Role role = Role::Servo, int port = 1) {
        sim.Stop();
        SimOptions o = SimOn(dir.path(), role, fault, port);
        o.settings = settings;
        ASSERT_TRUE(Started(sim, o));
    }

    // {dev}: the simulator's device; {dir}: the program folder.
    QStringList Expand(const std::vector<std::string>& args) const {
        QStringList list;
        for (const std::string& arg : args) {
            QString a = QString::fromStdString(arg);
            a.replace(QLatin1String("{dev}"), sim.DevicePath());
            a.replace(QLatin1String("{dir}"), dir.path());
            list << a;
        }
        return list;
    }

    CliResult Run(const QStringList& args, const QByteArray& input = {}) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.setProcessEnvironment(environment);
        process.start(cli, args);
        CliResult result;
        // Wine starts a program slowly on a busy machine.
        if (!process.waitForStarted(30'000)) {
            ADD_FAILURE() << "kestrune-cli did not start: " << process.errorString().toStdString();
            return result;
        }
        if (!input.isEmpty())
            process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(30'000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "kestrune-cli did not end";
        }
        result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        if (process.exitStatus() != QProcess::NormalExit)
            ADD_FAILURE() << "kestrune-cli crashed (exit code " << process.exitCode() << ")";
        result.out = ProgramText(process.readAllStandardOutput());
        result.err = ProgramText(process.readAllStandardError());
#ifdef _WIN32
        // A Windows console program ends its lines with CR LF.
        result.out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        result.err.replace(QLatin1String("\r\n"), QLatin1String("\n"));
#endif
        return result;
    }

    // What the simulator has received once the program is done.
    std::vector<std::uint8_t> Received() const {
        return sim.Received();
    }

    // The language the program chooses from: the machines' LANG=C.UTF-8 (English
    // for a shell tool) unless a test sets another.
    void SetLanguage(const QStringList& variables) {
        environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            environment.remove(QString::fromLatin1(name));
        for (const QString& variable : variables)
            environment.insert(variable.section(QLatin1Char('='), 0, 0),
                               variable.section(QLatin1Char('='), 1));
    }

    QTemporaryDir dir;
    QString cli;
    ServoSim sim;
    QProcessEnvironment environment = [] {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            e.remove(QString::fromLatin1(name));
        e.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        return e;
    }();
};

// Runs kestrune-cli in this process, so that it sees the test's fake device tree
// or translations.
inline CliResult RunHere(const QStringList& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::FILE* in = std::tmpfile();
    CliResult result;
    result.code = RunCli(args, TCliStreams{out, err, in});
    for (auto [stream, text] : {std::pair{out, &result.out}, std::pair{err, &result.err}}) {
        std::rewind(stream);
        QByteArray bytes;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
            bytes.append(buffer, qsizetype(n));
        *text = QString::fromUtf8(bytes);
        std::fclose(stream);
    }
    std::fclose(in);
    return result;
}

inline std::string Show(const CliResult& r) {
    return "exit " + std::to_string(r.code) + "\nstdout:\n" + r.out.toStdString() + "stderr:\n" +
           r.err.toStdString();
}

}  // namespace clitest
