#pragma once
#include <memory>

#include "platform/comm/UniqueFd.h"

// A Windows-style auto-reset event over an eventfd, so that a thread can wait for
// it in poll beside a port. Set and Reset may come from any thread.
class TCommEvent {
  public:
    // Null when no descriptor is left.
    static std::unique_ptr<TCommEvent> Create();
    TCommEvent(const TCommEvent&) = delete;
    TCommEvent& operator=(const TCommEvent&) = delete;

    void Set();
    void Reset();
    // Waits until the event is set, and resets it.
    void Wait();
    // The descriptor is readable while the event is set.
    int Descriptor() const { return fd_.Get(); }

  private:
    explicit TCommEvent(TUniqueFd fd) : fd_(std::move(fd)) {}
    TUniqueFd fd_;
};
