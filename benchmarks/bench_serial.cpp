// Figures of the serial port component on a pseudo-terminal:
//   serial_receive_latency: from the last expected byte reaching the device to
//     Receive returning, median of 200 reads, over one byte time at 1200 bit/s;
//   serial_receive_idle_cpu: the process's CPU time during a 3000 ms Receive that
//     times out, as a share of the wall time;
//   serial_send_64k: Send of 64 KiB until the far end has it all, over the same
//     transfer made with a plain blocking write loop, medians of interleaved runs.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/Median.h"
#include "platform/comm/UniqueFd.h"
#include "platform/ui/Application.h"
#include "serial/CommX.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kByteMs = 1000.0 * 10 / 1200;  // 10 bits a character at 1200 bit/s
constexpr int kLatencyReads = 200;
constexpr int kReplySize = 14;
constexpr int kIdleTimeOutMs = 3000;
constexpr int kSendBytes = 64 * 1024;
constexpr int kSendRuns = 101;
constexpr int kPortNo = 5;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A pseudo-terminal linked as ports/COMn in a temporary program folder, with a
// blocking descriptor of the device for the reference writes.
struct TBenchPty {
    QTemporaryDir folder;
    TUniqueFd master;
    TUniqueFd plainWriter;

    bool Make() {
        master = TUniqueFd(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (!master.Valid() || grantpt(master.Get()) != 0 || unlockpt(master.Get()) != 0)
            return false;
        const char* device = ptsname(master.Get());
        if (!device)
            return false;
        plainWriter = TUniqueFd(::open(device, O_RDWR | O_NOCTTY | O_CLOEXEC));
        QDir(folder.path()).mkdir(QStringLiteral("ports"));
        SetProgramFolder(folder.path());
        return plainWriter.Valid() &&
               QFile::link(QString::fromLatin1(device),
                           folder.path() + QStringLiteral("/ports/COM%1").arg(kPortNo));
    }

    void WriteMaster(const char* bytes, int count) const {
        while (count > 0) {
            const ssize_t n = ::write(master.Get(), bytes, static_cast<std::size_t>(count));
            if (n <= 0)
                return;
            bytes += n;
            count -= static_cast<int>(n);
        }
    }

    // Reads the master until count bytes have come.
    void ReadMaster(int count) const {
        std::vector<char> buffer(8192);
        while (count > 0) {
            const ssize_t n = ::read(master.Get(), buffer.data(), buffer.size());
            if (n <= 0)
                return;
            count -= static_cast<int>(n);
        }
    }
};

double ReceiveLatencyMs(TBenchPty& pty, TCommX& comm) {
    std::mutex mutex;
    std::condition_variable changed;
    int armedRound = -1;
    int sentRound = -1;
    std::vector<Clock::time_point> lastByteAt(kLatencyReads);
    const std::vector<char> reply(kReplySize, 'r');
    std::thread farEnd([&] {
        for (int i = 0; i < kLatencyReads; ++i) {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return armedRound == i; });
            }
            // Let Receive settle into its wait, send all but one byte, then the last.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            pty.WriteMaster(reply.data(), kReplySize - 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Taken just before the write, so the figure errs on the slow side.
            const Clock::time_point at = Clock::now();
            pty.WriteMaster(reply.data(), 1);
            {
                std::lock_guard lock(mutex);
                lastByteAt[i] = at;
                sentRound = i;
            }
            changed.notify_all();
        }
    });
    std::vector<double> delays;
    char buffer[kReplySize];
    for (int i = 0; i < kLatencyReads; ++i) {
        {
            std::lock_guard lock(mutex);
            armedRound = i;
        }
        changed.notify_all();
        const int got = comm.Receive(buffer, kReplySize);
        const Clock::time_point returnedAt = Clock::now();
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return sentRound == i; });
        if (got == kReplySize)
            delays.push_back(Ms(returnedAt - lastByteAt[i]));
    }
    farEnd.join();
    return delays.empty() ? -1 : Median(delays);
}

double IdleReceiveCpuPercent(TCommX& comm) {
    comm.SetTimeOutReceive(kIdleTimeOutMs);
    char buffer[kReplySize];
    const double cpuBefore = CpuSeconds();
    const auto start = Clock::now();
    comm.Receive(buffer, kReplySize);
    const double wallSeconds = Ms(Clock::now() - start) / 1000;
    return 100 * (CpuSeconds() - cpuBefore) / wallSeconds;
}

// Time until the far end has every byte that send() starts.
template <class F>
double DeliveryMs(const TBenchPty& pty, F&& send) {
    std::thread reader([&] { pty.ReadMaster(kSendBytes); });
    const auto start = Clock::now();
    send();
    reader.join();
    return Ms(Clock::now() - start);
}

void PlainWrite(int fd, const std::vector<char>& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    TBenchPty pty;
    if (!pty.Make()) {
        std::fprintf(stderr, "bench_serial: no pseudo-terminal\n");
        return 1;
    }
    TCommX comm;
    comm.SetPortNo(kPortNo);
    comm.SetBitRate(1200);
    comm.SetFlowCtrl(cfcNone);
    comm.SetTimeOutReceive(1000);
    try {
        comm.Open();
    } catch (const ECommError& error) {
        std::fprintf(stderr, "bench_serial: %s\n", qPrintable(error.Message()));
        return 1;
    }

    const double latencyMs = ReceiveLatencyMs(pty, comm);
    std::printf("serial_receive_latency: %.3f (target <= 0.25; median %.3f ms over %.2f ms)\n",
                latencyMs / kByteMs, latencyMs, kByteMs);
    std::fflush(stdout);

    const double cpuPercent = IdleReceiveCpuPercent(comm);
    std::printf("serial_receive_idle_cpu: %.2f%% (target <= 5%%)\n", cpuPercent);
    std::fflush(stdout);

    std::vector<char> data(kSendBytes);
    for (int i = 0; i < kSendBytes; ++i) data[i] = static_cast<char>(i * 13);
    std::vector<double> plain;
    std::vector<double> component;
    for (int run = 0; run < kSendRuns; ++run) {
        plain.push_back(DeliveryMs(pty, [&] { PlainWrite(pty.plainWriter.Get(), data); }));
        component.push_back(DeliveryMs(pty, [&] { comm.Send(data.data(), kSendBytes); }));
    }
    const double plainMs = Median(plain);
    const double componentMs = Median(component);
    std::printf("serial_send_64k: %.3f (target <= 1.2; %.3f ms against %.3f ms)\n",
                componentMs / plainMs, componentMs, plainMs);
    comm.Close();
    SetProgramFolder(QString());
    return 0;
}
