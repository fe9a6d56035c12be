#pragma once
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
    int PendingChunkCount() const { return ledger_.PendingChunks(); }
    int PendingByteCount() const { return ledger_.PendingBytes(); }
    const TDcb& State() const { return PortState; }
};

// Runs f and returns the message of the ECommError it raised, or "" if none.
template <class F>
QString ErrorOf(F&& f) {
    try {
        f();
    } catch (const ECommError& error) {
        return error.Message();
    }
    return QString();
}

inline constexpr TCommPauses kNoPauses{std::chrono::milliseconds(0), std::chrono::milliseconds(0),
                                       std::chrono::milliseconds(0)};
