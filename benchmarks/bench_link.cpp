// Wall time of the exchanges and of the whole commands against the simulated servo
// paced at 1200 bit/s, as ratios over the bytes' time on the line (plus, for the
// commands, the pauses that opening and closing the port make).
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "benchmarks/BenchSim.h"
#include "benchmarks/Median.h"
#include "controls/ColorBtn.h"
#include "link/ServoLink.h"
#include "platform/ui/Application.h"
#include "serial/CommX.h"
#include "tools/servo-sim/ServoSim.h"
#include "window/MainForm.h"

namespace {

constexpr double kByteMs = 1000.0 * 10 / 1200;  // 10 bits a character
constexpr int kRuns = 12;
// What Open and Close pause by design: the threads' start, then before and after
// the threads are told to stop.
constexpr double kOpenCloseMs = 100 + 100 + 200;

double MedianMs(const std::function<void()>& work) {
    return MedianTime<std::milli>(kRuns, [&](int) { work(); });
}

// The Windows build under Wine reports the same figures under names of their own.
#ifdef _WIN32
constexpr const char* kNamePrefix = "windows_";
#else
constexpr const char* kNamePrefix = "";
#endif

void Report(const char* name, double ms, double referenceMs) {
    std::printf("%s%s: %.3f (target <= 1.1; %.1f ms against %.1f ms)\n", kNamePrefix, name,
                ms / referenceMs, ms, referenceMs);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QTemporaryDir folder;
    servosim::ServoSim sim;
    StartServoOnCom1(sim, folder.path(), "bench_link");

    {
        TCommX comm;
        comm.SetBitRate(1200);
        comm.SetFlowCtrl(cfcNone);
        comm.Open();
        comm.SetDtr(false);
        TExServo servo;
        TRecordSetters setters(servo);
        ApplyFactoryValues(setters);
        bool ok = true;
        const double read =
            MedianMs([&] { ok = ReadFromServo(comm, servo, setters).Succeeded() && ok; });
        const double program = MedianMs([&] { ok = ProgramServo(comm, servo).Succeeded() && ok; });
        comm.Close();
        if (!ok) {
            std::fprintf(stderr, "bench_link: an exchange failed\n");
            return 1;
        }
        Report("link_read_exchange", read, 14 * kByteMs);
        Report("link_program_exchange", program, 15 * kByteMs);
    }

    TForm1 form;
    form.show();
    QCoreApplication::processEvents();
    const double readCommand = MedianMs([&] { form.ReadButton->click(); });
    const double programCommand = MedianMs([&] { form.WriteButton->click(); });
    Report("link_read_command", readCommand, 14 * kByteMs + kOpenCloseMs);
    Report("link_program_command", programCommand, 15 * kByteMs + kOpenCloseMs);
    sim.Stop();
    return 0;
}
