// The POSIX form of the termination requests: signals through a pipe to the
// main thread's event loop, and an input wait that a signal ends.
#include "platform/core/Termination.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// Empties the pipe and takes the request; false when no signal had come.
bool TakeSignals() {
    char buffer[16];
    bool any = false;
    while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) any = true;
    if (any)
        RequestTermination();
    return any;
}

}  // namespace

void TakeTerminationSignals() {
    if (g_signalPipe[0] < 0) {
        if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] { TakeSignals(); });
    }
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

TInputWait WaitForInputLine(std::FILE* in) {
    // Byte by byte from the descriptor, never through the stream's buffer, so
    // that no line waits unseen in it while the wait looks at the descriptor.
    const int fd = ::fileno(in);
    if (fd < 0) {
        for (int c; (c = std::fgetc(in)) != EOF;)
            if (c == '\n')
                return TInputWait::Line;
        return TInputWait::End;
    }
    for (;;) {
        if (TerminationRequested())
            return TInputWait::Terminated;
        pollfd fds[2] = {{fd, POLLIN, 0}, {g_signalPipe[0], POLLIN, 0}};
        const int ready = ::poll(fds, g_signalPipe[0] < 0 ? 1 : 2, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return TInputWait::End;
        }
        if (fds[1].revents != 0 && TakeSignals())
            continue;
        if (fds[0].revents == 0)
            continue;
        char c;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return TInputWait::End;
        if (c == '\n')
            return TInputWait::Line;
    }
}
