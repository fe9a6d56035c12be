/*
 * An event kept in an eventfd counter: a nonzero count means set, zero means reset, and waiting is
 * a poll until the descriptor is readable.
 */
#include "platform/comm/CommEvent.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

std::unique_ptr<TCommEvent> TCommEvent::Create(bool manualReset) {
    const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<TCommEvent>(new TCommEvent(fd, manualReset));
}

TCommEvent::~TCommEvent() {
    ::close(fd_);
}

void TCommEvent::Set() {
    const std::uint64_t one = 1;
    // A full counter is still a set event.
    while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void TCommEvent::Reset() {
    std::uint64_t count = 0;
    // One read takes the whole count to zero, so three Sets need one Reset. On a zero count the
    // non-blocking read fails with EAGAIN, which ends the loop.
    while (::read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

bool TCommEvent::IsSet() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

void TCommEvent::Wait() {
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, -1) > 0 && (p.revents & POLLIN))
            break;
    }
    if (!manualReset_)
        Reset();
}
