#pragma once
#include <memory>

#include "platform/comm/CommEvent.h"
#include "platform/comm/MessageWindow.h"
#include "platform/comm/PortApi.h"
#include "serial/WorkerThread.h"

// The receive thread: waits for the port's line events and reports them to the
// main thread in the order errors, break, characters.
class TCommReceiveThread final : public TWorkerThread {
  public:
    // Made suspended, with its WakeEvent. Throws when the event cannot be made.
    TCommReceiveThread(IPortApi& api, ICommPort& port, TMessageWindow& notifyWindow);
    ~TCommReceiveThread() { Stop(); }

  private:
    void Execute() override;
    // Signals WakeEvent.
    void Wake() override { WakeEvent->Set(); }

    ICommPort& port_;
    TMessageWindow& NotifyWindow;
    std::unique_ptr<TCommEvent> WakeEvent;
};
