#pragma once
#include <atomic>
#include <memory>
#include <thread>

#include "platform/comm/CommEvent.h"
#include "platform/comm/MessageWindow.h"
#include "platform/comm/PortApi.h"

// The receive thread: waits for the port's line events and reports them to the
// main thread in the order errors, break, characters.
class TCommReceiveThread {
  public:
    // Made suspended, with its WakeEvent. Throws when the event cannot be made.
    TCommReceiveThread(IPortApi& api, ICommPort& port, TMessageWindow& notifyWindow);
    // Stops and joins the thread if Close has not.
    ~TCommReceiveThread();
    TCommReceiveThread(const TCommReceiveThread&) = delete;
    TCommReceiveThread& operator=(const TCommReceiveThread&) = delete;

    void Start();
    // Sets the terminate request and signals WakeEvent.
    void Terminate();
    void Join();

  private:
    void Execute();

    ICommPort& Port;
    TMessageWindow& NotifyWindow;
    std::unique_ptr<TCommEvent> WakeEvent;
    std::atomic<bool> terminated_ = false;
    std::thread thread_;
};
