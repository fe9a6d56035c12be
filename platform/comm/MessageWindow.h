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

class QSocketNotifier;

// The hidden message window: a procedure that runs on the thread that made the
// window (the main thread). Other threads reach it with SendMessage, which waits
// until the procedure has handled the message, as Windows' SendMessage does.
//
// The owner handles pending messages whenever the application processes its
// events (an eventfd watched by the event loop) and whenever it calls
// DispatchPending. While a TDetachedWait is alive, a sender is answered at once and
// its message is kept for the next dispatch: the owner can then wait for a worker
// without both waiting for each other.
class TMessageWindow {
  public:
    using TWindowProc =
        std::function<std::intptr_t(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)>;

    explicit TMessageWindow(TWindowProc procedure);
    // Answers every sender still waiting; messages not yet handled are dropped.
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
    std::unique_ptr<QSocketNotifier> notifier_;
    std::mutex mutex_;
    std::condition_variable answered_;
    std::deque<TCall> queue_;
    std::vector<TRunning> inProgress_;  // being handled, sender still waiting
    std::uint64_t nextId_ = 0;
    int detachedWaits_ = 0;
    bool closed_ = false;
};
