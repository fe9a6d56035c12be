#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "platform/comm/MessageWindow.h"
#include "platform/comm/PortApi.h"
#include "platform/comm/ThreadMessageQueue.h"

class TCustomCommX;

// The transmit thread: takes the chunks that Send posts, writes each to the port,
// releases it, and in the half-duplex modes turns RTS around each burst.
class TCommTransThread {
  public:
    // Made suspended. Throws when its queue cannot be made.
    TCommTransThread(TCustomCommX& comm, IPortApi& api, ICommPort& port,
                     TMessageWindow& notifyWindow);
    // Stops and joins the thread if Close has not.
    ~TCommTransThread();
    TCommTransThread(const TCommTransThread&) = delete;
    TCommTransThread& operator=(const TCommTransThread&) = delete;

    void Start();
    // PostThreadMessage: false when the thread will never take the message.
    bool Post(TThreadMessage message);
    // Sets the terminate request and wakes the thread's message wait.
    void Terminate();
    void Join();
    // The loop has ended and every chunk has been released.
    bool Finished() const { return finished_; }

    std::atomic<bool> Aborting = false;  // set by PurgeTransmit while it drops chunks
    std::atomic<int> RtsDelay = 0;       // one character time, ms

  private:
    void Execute();
    void WriteChunk(const std::uint8_t* data, std::uint32_t count);
    void Release(TThreadMessage& message);
    void BeginBurstRts();
    void EndBurstRts();
    bool Stopping() const { return Aborting || terminated_; }

    TCustomCommX& Comm;
    ICommPort& Port;
    TMessageWindow& NotifyWindow;
    TThreadMessageQueue queue_;
    std::atomic<bool> terminated_ = false;
    std::atomic<bool> finished_ = false;
    std::thread thread_;
};
