// Time from start to the first painted window on an X display, Kestrune's against a bare Qt window
// started the same way, and the peak memory of both.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "benchmarks/Median.h"
#include "platform/ui/Application.h"
#include "window/MainForm.h"

namespace {

// An odd count gives Median one true middle: of 15 sorted times it takes index 7, with seven on
// either side.
constexpr int kRuns = 15;

// Reports once the window has been painted: the peak resident size in KiB.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(int fd) : fd_(fd) {}
    // The filter sees the paint before the window does, so it only queues the report and lets the
    // event go on. The flag holds the report to the first paint; a second would write to a
    // descriptor already closed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            // Report after the paint has been handled and flushed.
            QMetaObject::invokeMethod(
                qApp,
                [this] {
                    // On Linux ru_maxrss is already in KiB and is the peak, not the present size.
                    // The write below is what ends the parent's timing.
                    rusage usage{};
                    getrusage(RUSAGE_SELF, &usage);
                    const long kib = usage.ru_maxrss;
                    [[maybe_unused]] ssize_t n = write(fd_, &kib, sizeof kib);
                    close(fd_);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    int fd_;
    bool reported_ = false;
};

// Takes over fd, which the probe closes after its report. The probe is declared last, so it is
// destroyed before the window it watches.
int Child(bool kestrune, int fd, int argc, char** argv) {
    if (kestrune) {
        TApplication app(argc, argv);
        QTemporaryDir folder;
        SetProgramFolder(folder.path() + QLatin1Char('/'));
        TForm1 form;
        FirstPaint probe(fd);
        form.installEventFilter(&probe);
        form.show();
        return app.exec();
    }
    QApplication app(argc, argv);
    QWidget window;
    window.resize(572, 303);
    window.setWindowTitle(QStringLiteral("bare"));
    FirstPaint probe(fd);
    window.installEventFilter(&probe);
    window.show();
    return app.exec();
}

struct Sample {
    double ms;
    long kib;
};

// The clock starts before fork, so process creation, exec and library loading all count towards
// the time.
Sample RunOnce(const char* self, const char* which) {
    int fds[2];
    if (pipe(fds) != 0) {
        perror("pipe");
        std::exit(1);
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // A fresh exec gives both kinds the same cold process. The pipe's write end has no
        // close-on-exec flag, so it stays open and its number can travel as an argument.
        execl(self, self, "--child", which, fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy closed, a child that dies before painting makes read return 0 instead
    // of blocking for good.
    close(fds[1]);
    long kib = 0;
    const bool got = read(fds[0], &kib, sizeof kib) == sizeof kib;
    const auto end = std::chrono::steady_clock::now();
    close(fds[0]);
    int status = 0;
    // Reaps the child after the end time is taken, so its teardown is not timed and cannot overlap
    // the next run.
    waitpid(pid, &status, 0);
    if (!got) {
        std::fprintf(stderr, "the %s window reported no paint\n", which);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), kib};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0)
        return Child(std::strcmp(argv[2], "kestrune") == 0, std::atoi(argv[3]), argc, argv);

    std::vector<double> ours, bare;
    long oursKib = 0, bareKib = 0;
    RunOnce(argv[0], "bare");  // warm the caches for both
    RunOnce(argv[0], "kestrune");
    for (int i = 0; i < kRuns; ++i) {
        // Alternating the two spreads any drift in the machine's load over both.
        const Sample b = RunOnce(argv[0], "bare");
        const Sample k = RunOnce(argv[0], "kestrune");
        bare.push_back(b.ms);
        ours.push_back(k.ms);
        bareKib = std::max(bareKib, b.kib);
        oursKib = std::max(oursKib, k.kib);
    }
    const double ratio = Median(ours) / Median(bare);
    std::printf("startup_first_paint: %.2f (target <= 1.2; %.1f ms against %.1f ms)\n", ratio,
                Median(ours), Median(bare));
    std::printf("startup_peak_memory: %.2f (no target; %ld KiB against %ld KiB)\n",
                double(oursKib) / double(bareKib), oursKib, bareKib);
    return 0;
}
