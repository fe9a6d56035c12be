#pragma once
#include <mutex>

#include "serial/CommTransThread.h"
#include "serial/CommX.h"

// The component with its inner state in view, for the tests.
class TTestCommX : public TCustomCommX {
  public:
    using TCustomCommX::MessageWindowProc;
    using TCustomCommX::TCustomCommX;

    bool HasTransThread() const { return TransThread != nullptr; }
    bool HasReceiveThread() const { return ReceiveThread != nullptr; }
    int RtsDelay() const { return TransThread ? TransThread->RtsDelay.load() : -1; }
    bool Aborting() const { return TransThread && TransThread->Aborting; }
    int PendingChunkCount() {
        std::lock_guard lock(CounterLock);
        return PendingChunks;
    }
    int PendingByteCount() {
        std::lock_guard lock(CounterLock);
        return PendingBytes;
    }
    const TDcb& State() const { return PortState; }
};

inline constexpr TCommPauses kNoPauses{std::chrono::milliseconds(0), std::chrono::milliseconds(0),
                                       std::chrono::milliseconds(0)};
