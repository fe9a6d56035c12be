// kestrune-cli as a shell runs it: whole processes, start to exit.
//   cli_read_process: "kestrune-cli read" against the simulated servo paced at
//     1200 bit/s, over the bytes' time on the line plus the pauses that opening
//     and closing the port make.
//   cli_start: "kestrune-cli --version" over a bare QCoreApplication program,
//     both started the same way.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "benchmarks/BenchSim.h"
#include "benchmarks/Median.h"
#include "tools/servo-sim/ServoSim.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kByteMs = 1000.0 * 10 / 1200;  // 10 bits a character
constexpr double kReadReplyBytes = 14;          // echo, block, checksum
// What Open and Close pause by design: the threads' start, then before and after
// the threads are told to stop.
constexpr double kOpenCloseMs = 100 + 100 + 200;
constexpr int kReadRuns = 11;
constexpr int kStartRuns = 41;

// Runs a program to its end with its output thrown away; its exit code, or -1.
// A cross build's programs run under the emulator, the benchmark's own as well,
// so that both sides of each ratio pay for it alike.
int RunProcess(const std::vector<std::string>& argv) {
    std::vector<char*> args;
#ifdef KESTRUNE_BENCH_EMULATOR
    std::string emulator = KESTRUNE_BENCH_EMULATOR;
    args.push_back(emulator.data());
#endif
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

double TimedMs(const std::vector<std::string>& argv, bool& ok) {
    const auto start = Clock::now();
    ok = RunProcess(argv) == 0 && ok;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    // A program folder of its own, so that COM1 is the simulator's link there.
    const QString cli = folder.filePath(QStringLiteral("kestrune-cli"));
    if (!folder.isValid() || !QFile::copy(QStringLiteral(KESTRUNE_CLI_PATH), cli)) {
        std::fprintf(stderr, "bench_cli: cannot copy kestrune-cli\n");
        return 1;
    }
    servosim::ServoSim sim;
    StartServoOnCom1(sim, folder.path(), "bench_cli");

    bool ok = true;
    const std::string program = cli.toStdString();
    std::vector<double> reads;
    for (int i = 0; i < kReadRuns; ++i)
        reads.push_back(TimedMs({program, "read", "--port", "COM1"}, ok));
    sim.Stop();

    // Interleaved, so that the machine's load falls on both alike.
    std::vector<double> cliStarts, bareStarts;
    for (int i = 0; i < kStartRuns; ++i) {
        cliStarts.push_back(TimedMs({program, "--version"}, ok));
        bareStarts.push_back(TimedMs({KESTRUNE_BARE_APP_PATH}, ok));
    }
    if (!ok) {
        std::fprintf(stderr, "bench_cli: a run failed\n");
        return 1;
    }
    const double readMs = Median(reads);
    const double readReference = kReadReplyBytes * kByteMs + kOpenCloseMs;
    std::printf("cli_read_process: %.3f (target <= 1.1; %.1f ms against %.1f ms)\n",
                readMs / readReference, readMs, readReference);
    const double cliMs = Median(cliStarts);
    const double bareMs = Median(bareStarts);
    std::printf("cli_start: %.3f (target <= 1.5; %.2f ms against %.2f ms)\n", cliMs / bareMs, cliMs,
                bareMs);
    return 0;
}
