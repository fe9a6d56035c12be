// 300 "Read" commands in a row through the window against the simulated servo
// at the real line speed: the growth of resident memory, open descriptors and
// threads from the 50th to the 300th command, and the last command's time over
// the first's. Open and Close keep their pauses only briefly here (the
// component's SetPauses), since a simulator needs no settling; the rest of each
// command is as the user runs it.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "benchmarks/BenchSim.h"
#include "controls/ColorBtn.h"
#include "platform/ui/Application.h"
#include "serial/CommX.h"
#include "tools/servo-sim/ServoSim.h"
#include "window/MainForm.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCommands = 300;
constexpr int kSettled = 50;
constexpr TCommPauses kShortPauses{std::chrono::milliseconds(10), std::chrono::milliseconds(10),
                                   std::chrono::milliseconds(20)};

struct Usage {
    double rssKiB = 0;
    int descriptors = 0;
    int threads = 0;
};

// The process's own figures from /proc.
Usage Measure() {
    Usage usage;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                usage.rssKiB = line.mid(6).trimmed().split(' ').value(0).toDouble();
            else if (line.startsWith("Threads:"))
                usage.threads = line.mid(8).trimmed().toInt();
        }
    }
    usage.descriptors = int(QDir(QStringLiteral("/proc/self/fd"))
                                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                                .size());
    return usage;
}

}  // namespace

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QTemporaryDir folder;
    servosim::ServoSim sim;
    StartServoOnCom1(sim, folder.path(), "bench_soak");

    // A failed command would wait for its Abort and Retry box: answer Abort and
    // count the failure.
    int failures = 0;
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++failures;
            if (QAbstractButton* abort = box->button(QMessageBox::Abort))
                abort->click();
            else
                box->done(0);
        }
    });
    boxWatch.start(50);

    double firstMs = 0, lastMs = 0;
    Usage settled, end;
    {
        TForm1 form;
        form.show();
        form.CommX1->SetPauses(kShortPauses);
        QCoreApplication::processEvents();
        for (int i = 1; i <= kCommands; ++i) {
            const auto start = Clock::now();
            form.ReadButton->click();
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            QCoreApplication::processEvents();
            if (i == 1)
                firstMs = ms;
            if (i == kCommands)
                lastMs = ms;
            if (i == kSettled)
                settled = Measure();
            if (i == kCommands)
                end = Measure();
        }
    }
    sim.Stop();
    if (failures > 0) {
        std::fprintf(stderr, "bench_soak: %d of %d commands failed\n", failures, kCommands);
        return 1;
    }
    std::printf(
        "soak_rss_growth: %.3f (target <= 1.05; %.0f KiB after command %d, %.0f KiB after %d)\n",
        end.rssKiB / settled.rssKiB, end.rssKiB, kCommands, settled.rssKiB, kSettled);
    std::printf("soak_descriptor_growth: %.3f (target <= 1.0; %d then %d)\n",
                double(end.descriptors) / settled.descriptors, settled.descriptors,
                end.descriptors);
    std::printf("soak_thread_growth: %.3f (target <= 1.0; %d then %d)\n",
                double(end.threads) / settled.threads, settled.threads, end.threads);
    std::printf("soak_last_over_first_command: %.3f (target <= 1.1; %.1f ms then %.1f ms)\n",
                lastMs / firstMs, firstMs, lastMs);
    return 0;
}
