#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/comm/CommEvent.h"

// A thread's message queue, as PostThreadMessage, WaitMessage and PeekMessage
// give it on Windows. A message may carry a block of bytes whose ownership passes
// to the thread that takes the message.
struct TThreadMessage {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::unique_ptr<std::uint8_t[]> chunk;
};

class TThreadMessageQueue {
  public:
    // The queue signals its owner through this event (auto-reset).
    explicit TThreadMessageQueue(std::unique_ptr<TCommEvent> signal);

    // Any thread. False (the message and its chunk dropped) once the queue is closed
    // or when there is no memory for it.
    bool Post(TThreadMessage message);
    // Owner: waits until a message is queued or Interrupt was called.
    void Wait();
    // Owner: takes the first message, if there is one.
    bool Peek(TThreadMessage& message);
    // Any thread: ends a Wait even without a message.
    void Interrupt();
    // Refuses further messages; those already queued can still be taken.
    void Close();

  private:
    std::unique_ptr<TCommEvent> signal_;
    std::mutex mutex_;
    std::deque<TThreadMessage> messages_;
    bool interrupted_ = false;
    bool closed_ = false;
};
