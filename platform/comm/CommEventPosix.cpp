/*
 * The eventfd form of the event: Set adds to a counter, Reset reads it back to zero, and Wait
 * polls for a nonzero count and then resets it.
 */
#include "platform/comm/CommEvent.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

std::unique_ptr<TCommEvent> TCommEvent::Create() {
    TUniqueFd fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!fd.Valid())
        return nullptr;
    return std::unique_ptr<TCommEvent>(new TCommEvent(std::move(fd)));
}

void TCommEvent::Set() {
    const std::uint64_t one = 1;
    // A full counter is still a set event.
    while (::write(fd_.Get(), &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void TCommEvent::Reset() {
    std::uint64_t count = 0;
    while (::read(fd_.Get(), &count, sizeof count) < 0 && errno == EINTR) {
    }
}

void TCommEvent::Wait() {
    for (;;) {
        pollfd p{fd_.Get(), POLLIN, 0};
        // A signal can end poll early with EINTR, so only a readable descriptor ends the wait.
        if (::poll(&p, 1, -1) > 0 && (p.revents & POLLIN))
            break;
    }
    Reset();
}
