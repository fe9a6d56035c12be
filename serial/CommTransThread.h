#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/comm/MessageWindow.h"
#include "platform/comm/PortApi.h"
#include "platform/comm/ThreadMessageQueue.h"
#include "serial/CommX.h"
#include "serial/TransmitLedger.h"
#include "serial/WorkerThread.h"

// The transmit thread: takes the chunks that Send posts, writes each to the port,
// releases it in the ledger, and in the half-duplex modes turns RTS around each
// burst. It sees of the component only what it is handed here.
class TCommTransThread final : public TWorkerThread {
  public:
    // Made suspended. Throws when its queue cannot be made. flowCtrl is the
    // component's, read afresh for every burst.
    TCommTransThread(IPortApi& api, ICommPort& port, TMessageWindow& notifyWindow,
                     TTransmitLedger& ledger, std::mutex& writeLock,
                     const std::atomic<TCommFlowCtrls>& flowCtrl);
    ~TCommTransThread() { Stop(); }

    // PostThreadMessage: false when the thread will never take the message.
    bool Post(TThreadMessage message);
    // The loop has ended and every chunk has been released.
    bool Finished() const { return finished_; }

    std::atomic<bool> Aborting = false;  // set by PurgeTransmit while it drops chunks
    std::atomic<int> RtsDelay = 0;       // one character time, ms

  private:
    void Execute() override;
    // Posts TM_COMM_WAKE, so that the message wait returns.
    void Wake() override;
    void WriteChunk(const std::uint8_t* data, std::uint32_t count);
    void Release(TThreadMessage& message);
    void BeginBurstRts();
    void EndBurstRts();
    bool Stopping() const { return Aborting || Terminated(); }

    ICommPort& port_;
    TMessageWindow& NotifyWindow;
    TTransmitLedger& ledger_;
    std::mutex& WriteLock;
    const std::atomic<TCommFlowCtrls>& FlowCtrl;
    TThreadMessageQueue queue_;
    std::atomic<bool> finished_ = false;
};
