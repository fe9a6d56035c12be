/*
 * Opens a terminal device raw at 1200 baud and gives the tests calls that wait on a non-blocking
 * descriptor. A failed open leaves fd_ at -1, so callers check IsOpen before anything else. Write
 * repeats until the bytes are sent or a real error comes; Read polls against one deadline and may
 * return fewer bytes than asked.
 */
#include "ProgramPort.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

ProgramPort::ProgramPort(const QString& path) {
    fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return;
    termios tio{};
    ::tcgetattr(fd_, &tio);
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    ::cfsetspeed(&tio, B1200);
    ::tcsetattr(fd_, TCSANOW, &tio);
}

ProgramPort::~ProgramPort() {
    Close();
}

void ProgramPort::PurgeReceive() {
    ::tcflush(fd_, TCIFLUSH);
}

void ProgramPort::Write(const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return;
        if (n > 0)
            done += std::size_t(n);
    }
}

Bytes ProgramPort::Read(std::size_t count, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    Bytes got;
    while (got.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd pfd{fd_, POLLIN, 0};
        // The cast cuts 1.6 ms to 1, so the added 1 keeps poll from waking before the deadline.
        if (::poll(&pfd, 1, int(left.count()) + 1) <= 0)
            continue;
        std::uint8_t buffer[64];
        // Surplus bytes stay queued for the next Read.
        const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - got.size()));
        if (n > 0)
            got.insert(got.end(), buffer, buffer + n);
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    return got;
}

void ProgramPort::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    // Lets the destructor run after an explicit Close without closing the descriptor twice.
    fd_ = -1;
}
