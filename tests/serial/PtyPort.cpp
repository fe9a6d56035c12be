/*
 * Sets up a pseudo-terminal that the program can open as a COM port, and plays the far end of the
 * line through its master. The constructor links the device into a temporary program folder and
 * makes that folder current; the destructor resets it to an empty one. The master is non-blocking,
 * so reads and writes try first and then wait in poll, for a limited time. The program folder is
 * one setting for the whole process, so two of these objects must not overlap.
 */
#include "PtyPort.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "platform/core/ProgramFolder.h"

namespace {
using TClock = std::chrono::steady_clock;

// Held at 0 or above, because a negative time-out would make poll wait without end.
int RemainingMs(TClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
    return static_cast<int>(std::max<long long>(left.count(), 0));
}
}  // namespace

TPtyPort::TPtyPort(int portNo) : portNo_(portNo) {
    master_ = TUniqueFd(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!master_.Valid() || grantpt(master_.Get()) != 0 || unlockpt(master_.Get()) != 0)
        throw std::runtime_error("no pseudo-terminal");
    char name[128] = {};
    if (ptsname_r(master_.Get(), name, sizeof name) != 0)
        throw std::runtime_error("no pseudo-terminal name");
    devicePath_ = name;
    spare_ = TUniqueFd(::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    QDir(folder_.path()).mkdir(QStringLiteral("ports"));
    const QString link = folder_.path() + QStringLiteral("/ports/COM%1").arg(portNo_);
    if (!QFile::link(QString::fromStdString(devicePath_), link))
        throw std::runtime_error("cannot link the port");
    // Comes last, so that the folder becomes current only once the link is in it; a constructor
    // that throws earlier leaves the setting alone.
    SetProgramFolder(folder_.path());
}

TPtyPort::~TPtyPort() {
    SetProgramFolder(QString());
}

void TPtyPort::Write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_.Get(), bytes.constData() + done,
                                  static_cast<std::size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        // The master took nothing, most likely because its buffer is full. Each wait for room
        // lasts at most a second, and progress starts a new one.
        pollfd p{master_.Get(), POLLOUT, 0};
        if (::poll(&p, 1, 1000) <= 0)
            throw std::runtime_error("the master does not take bytes");
    }
}

QByteArray TPtyPort::Read(int count, std::chrono::milliseconds bound) {
    QByteArray bytes;
    const auto deadline = TClock::now() + bound;
    char buffer[4096];
    while (bytes.size() < count) {
        // Never asks for more than is still missing, so surplus bytes stay queued for the next
        // Read.
        const ssize_t n = ::read(master_.Get(), buffer,
                                 std::min<std::size_t>(sizeof buffer, count - bytes.size()));
        if (n > 0) {
            bytes.append(buffer, n);
            continue;
        }
        pollfd p{master_.Get(), POLLIN, 0};
        // When the time is up, the bytes so far are returned; the caller tells a time-out by the
        // short length.
        if (::poll(&p, 1, RemainingMs(deadline)) <= 0)
            break;
    }
    return bytes;
}

void TPtyPort::SetPacketMode(bool on) {
    int mode = on ? 1 : 0;
    ::ioctl(master_.Get(), TIOCPKT, &mode);
}

int TPtyPort::ReadPacketStatus(std::chrono::milliseconds bound) {
    int status = 0;
    const auto deadline = TClock::now() + bound;
    char buffer[4096];
    // Ends only when poll reports nothing more, so a call normally takes the whole bound. The bits
    // of separate packets are merged, and data packets are read and dropped.
    for (;;) {
        pollfd p{master_.Get(), POLLIN | POLLPRI, 0};
        if (::poll(&p, 1, RemainingMs(deadline)) <= 0)
            return status;
        const ssize_t n = ::read(master_.Get(), buffer, sizeof buffer);
        if (n > 0 && buffer[0] != TIOCPKT_DATA)
            status |= static_cast<unsigned char>(buffer[0]);
    }
}

void TPtyPort::CloseMaster() {
    master_.Reset();
}
