#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/comm/CommEvent.h"

#ifdef _WIN32
class QWinEventNotifier;
using TWakeNotifier = QWinEventNotifier;
#else
class QSocketNotifier;
using TWakeNotifier = QSocketNotifier;
#endif

// The hidden message window: a procedure that runs on the thread that made the
// window (the owner, the main thread). Other threads reach it with SendMessage,
// which waits until the procedure has handled the message, as Windows'
// SendMessage does. On the owner thread SendMessage runs the procedure at once.
//
// The owner handles pending messages whenever the application processes its
// events (an eventfd watched by the event loop) and whenever it calls
// DispatchPending. The window is in one of four states:
//
//   normal    a sender waits until the owner has run the procedure for its
//             message, and gets the procedure's result.
//   detached  while a TDetachedWait lives (the owner is about to wait for a
//             worker): every sender is answered at once with 0, those already
//             waiting and those whose message is being handled included; the
//             messages stay queued and run at the next dispatch. When the last
//             TDetachedWait goes, the window is normal again.
//   dropped   DropPending forgets the queued messages and answers their senders
//             with 0; the procedure never sees them. The window is then normal.
//   closed    from the destructor on: the waiting senders are answered with 0,
//             nothing more is queued and nothing more runs; the destructor
//             returns once the last of them has left SendMessage.
//
// Invariant: a sender blocked in SendMessage is named by exactly one call, queued
// or being handled, and is answered exactly once, by whichever of its dispatch,
// a detach, a drop or the close comes first; nothing touches its reply after that.
class TMessageWindow {
  public:
    using TWindowProc =
        std::function<std::intptr_t(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)>;

    explicit TMessageWindow(TWindowProc procedure);
    // Answers every sender still waiting and returns once they have left;
    // messages not yet handled are dropped. No sender may start after it began.
    ~TMessageWindow();
    TMessageWindow(const TMessageWindow&) = delete;
    TMessageWindow& operator=(const TMessageWindow&) = delete;

    // Any thread. On the owner thread the procedure runs at once. Returns the
    // procedure's result, or 0 when the sender was answered without it.
    std::intptr_t SendMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    // Owner thread: handles every message that is waiting.
    void DispatchPending();
    // Owner thread: forgets the messages that are waiting (their senders answered).
    void DropPending();
    // Whether messages wait for a dispatch.
    bool HasPending();

    class TDetachedWait {
      public:
        explicit TDetachedWait(TMessageWindow& window);
        ~TDetachedWait();
        TDetachedWait(const TDetachedWait&) = delete;
        TDetachedWait& operator=(const TDetachedWait&) = delete;

      private:
        TMessageWindow& window_;
    };

  private:
    struct TReply {
        bool done = false;
        std::intptr_t result = 0;
    };
    struct TCall {
        unsigned message = 0;
        std::uintptr_t wParam = 0;
        std::intptr_t lParam = 0;
        TReply* reply = nullptr;  // null once the sender has been answered
        std::uint64_t id = 0;
    };
    struct TRunning {
        std::uint64_t id = 0;
        TReply* reply = nullptr;
    };

    // Under mutex_: answers every waiting sender without running the procedure.
    void ReleaseSenders();

    TWindowProc procedure_;
    std::thread::id owner_ = std::this_thread::get_id();
    std::unique_ptr<TCommEvent> wake_;  // set while messages wait; null without one
    std::unique_ptr<TWakeNotifier> notifier_;
    std::mutex mutex_;
    std::condition_variable answered_;
    std::deque<TCall> queue_;
    std::vector<TRunning> inProgress_;  // being handled, sender still waiting
    std::uint64_t nextId_ = 0;
    int detachedWaits_ = 0;
    int waitingSenders_ = 0;  // inside SendMessage, blocked or on their way out
    bool closed_ = false;
};
