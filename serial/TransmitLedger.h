#pragma once
#include <mutex>

// The bytes and chunks handed to the transmit thread and not yet finished, under
// their own lock: Send takes, the transmit thread releases, the waits of Send,
// PurgeTransmit and Close read.
class TTransmitLedger {
  public:
    // Forgets everything: at Open, when no thread is left to release.
    void Reset() {
        std::lock_guard lock(CounterLock);
        bytes_ = 0;
        chunks_ = 0;
    }
    // One chunk of this many bytes handed to the thread.
    void Take(int bytes) {
        std::lock_guard lock(CounterLock);
        bytes_ += bytes;
        ++chunks_;
    }
    // One chunk finished, written or dropped; neither count goes below 0.
    void Release(int bytes) {
        std::lock_guard lock(CounterLock);
        bytes_ = bytes_ - bytes > 0 ? bytes_ - bytes : 0;
        if (chunks_ > 0)
            --chunks_;
    }
    int PendingBytes() const {
        std::lock_guard lock(CounterLock);
        return bytes_;
    }
    int PendingChunks() const {
        std::lock_guard lock(CounterLock);
        return chunks_;
    }

  private:
    mutable std::mutex CounterLock;
    int bytes_ = 0;
    int chunks_ = 0;
};
