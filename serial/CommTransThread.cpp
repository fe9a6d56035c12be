/*
 * Runs the transmit side of the port on its own thread. Post queues a chunk; Execute sleeps on the
 * queue, writes what it finds through WriteChunk and gives each chunk back through Release,
 * written or not. All chunks taken before the queue runs empty form one burst, with RTS turned
 * once before and once after it in the half-duplex modes. The component shares the ledger, the
 * write lock and the Aborting flag, and its purge relies on chunks still being released while
 * Aborting is set.
 */
#include "serial/CommTransThread.h"

#include <chrono>
#include <stdexcept>

namespace {

// The line settles this long before RTS is turned for a burst.
constexpr auto kRtsLead = std::chrono::milliseconds(50);

std::unique_ptr<TCommEvent> MakeSignal(IPortApi& api) {
    std::unique_ptr<TCommEvent> signal = api.CreateEvent();
    if (!signal)
        throw std::runtime_error("no event for the transmit thread");
    return signal;
}

}  // namespace

TCommTransThread::TCommTransThread(IPortApi& api, ICommPort& port, TMessageWindow& notifyWindow,
                                   TTransmitLedger& ledger, std::mutex& writeLock,
                                   const std::atomic<TCommFlowCtrls>& flowCtrl)
    : port_(port),
      NotifyWindow(notifyWindow),
      ledger_(ledger),
      WriteLock(writeLock),
      FlowCtrl(flowCtrl),
      queue_(MakeSignal(api)) {}

bool TCommTransThread::Post(TThreadMessage message) {
    return queue_.Post(std::move(message));
}

// A queue that refuses the message is interrupted instead, so that Join does not wait on a
// sleeping thread.
void TCommTransThread::Wake() {
    TThreadMessage wake;
    wake.message = TM_COMM_WAKE;
    if (!queue_.Post(std::move(wake)))
        queue_.Interrupt();
}

void TCommTransThread::Execute() {
    try {
        for (;;) {
            bool burst = false;
            queue_.Wait();
            TThreadMessage message;
            while (queue_.Peek(message)) {
                if (message.message != TM_COMM_SEND)
                    continue;  // TM_COMM_WAKE and strangers: nothing to release
                // Tested per chunk: while stopping, the rest of the queue is released unwritten,
                // which brings the ledger to zero and lets PurgeTransmitQueue finish.
                if (!Stopping()) {
                    if (!burst) {
                        burst = true;
                        BeginBurstRts();
                    }
                    WriteChunk(message.chunk.get(), static_cast<std::uint32_t>(message.wParam));
                }
                Release(message);
            }
            if (burst)
                EndBurstRts();
            if (Terminated())
                break;
        }
    } catch (...) {
        // Nothing here throws by design; should something, the thread still ends
        // with its chunks released.
    }
    // Closed before the last sweep, so that no chunk can slip in behind it and stay pending in the
    // ledger.
    queue_.Close();
    TThreadMessage left;
    while (queue_.Peek(left))
        if (left.message == TM_COMM_SEND)
            Release(left);
    // Set last, because DrainTransmit and PurgeTransmitQueue stop waiting once they see it.
    finished_ = true;
}

void TCommTransThread::WriteChunk(const std::uint8_t* data, std::uint32_t count) {
    TOverlapped overlapped;
    while (!Stopping()) {
        std::uint32_t written = 0;
        bool done = false;
        {
            std::lock_guard lock(WriteLock);
            // Tested again under the lock, so that no purge falls between the test
            // and the write.
            if (Stopping())
                return;
            done = port_.WriteFile(data, count, written, overlapped);
        }
        if (done)
            return;
        if (LastCommError() != ERROR_IO_PENDING) {
            ReportLineErrors(port_, NotifyWindow);
            return;
        }
        // Waits without WriteLock, which PurgeTransmitQueue needs to abort this very write.
        if (port_.GetOverlappedResult(overlapped, written, WAIT_FOREVER))
            return;  // written in full, or cut short by the write time-out
        ReportLineErrors(port_, NotifyWindow);
        if (written >= count)
            return;
        // Goes on after the bytes already taken: with 40 of 100 written, the next pass sends the
        // remaining 60.
        data += written;
        count -= written;
    }
}

void TCommTransThread::Release(TThreadMessage& message) {
    message.chunk.reset();
    ledger_.Release(static_cast<int>(message.wParam));
}

void TCommTransThread::BeginBurstRts() {
    const TCommFlowCtrls flow = FlowCtrl;
    if (flow != cfcHalfHigh && flow != cfcHalfLow)
        return;
    std::this_thread::sleep_for(kRtsLead);
    port_.EscapeCommFunction(flow == cfcHalfHigh ? SETRTS : CLRRTS);
    std::this_thread::sleep_for(std::chrono::milliseconds(RtsDelay.load()));
}

void TCommTransThread::EndBurstRts() {
    const TCommFlowCtrls flow = FlowCtrl;
    if (flow != cfcHalfHigh && flow != cfcHalfLow)
        return;
    // Holds RTS for one more character time after the last write, 2 ms at 9600 bit/s (1000 / 960 +
    // 1).
    std::this_thread::sleep_for(std::chrono::milliseconds(RtsDelay.load()));
    port_.EscapeCommFunction(flow == cfcHalfHigh ? CLRRTS : SETRTS);
}
