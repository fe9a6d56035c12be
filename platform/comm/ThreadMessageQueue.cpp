/*
 * Hands messages from any thread to one owner. The deque and the flags under the mutex hold the
 * real state; the event only tells the owner to look again.
 */
#include "platform/comm/ThreadMessageQueue.h"

#include <new>

TThreadMessageQueue::TThreadMessageQueue(std::unique_ptr<TCommEvent> signal)
    : signal_(std::move(signal)) {}

bool TThreadMessageQueue::Post(TThreadMessage message) {
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return false;
        try {
            messages_.push_back(std::move(message));
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    signal_->Set();
    return true;
}

void TThreadMessageQueue::Wait() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (!messages_.empty() || interrupted_) {
                // Cleared on return, so an interrupt ends one Wait, not the next as well.
                interrupted_ = false;
                return;
            }
        }
        // A Set that comes between the check and this call is not lost, as the event stays
        // signalled until a wait takes it.
        signal_->Wait();
    }
}

bool TThreadMessageQueue::Peek(TThreadMessage& message) {
    std::lock_guard lock(mutex_);
    if (messages_.empty())
        return false;
    message = std::move(messages_.front());
    messages_.pop_front();
    return true;
}

void TThreadMessageQueue::Interrupt() {
    {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    signal_->Set();
}

void TThreadMessageQueue::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
}
