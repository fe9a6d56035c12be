#pragma once
#include <memory>

// A Windows-style event over an eventfd, so that a thread can wait for it in poll
// beside a port. Set, Reset and IsSet may come from any thread.
class TCommEvent {
  public:
    // Null when no descriptor is left.
    static std::unique_ptr<TCommEvent> Create(bool manualReset);
    ~TCommEvent();
    TCommEvent(const TCommEvent&) = delete;
    TCommEvent& operator=(const TCommEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until the event is set; an auto-reset event is reset again on return.
    void Wait();
    // The descriptor is readable while the event is set.
    int Descriptor() const { return fd_; }

  private:
    TCommEvent(int fd, bool manualReset) : fd_(fd), manualReset_(manualReset) {}
    int fd_ = -1;
    bool manualReset_ = false;
};
