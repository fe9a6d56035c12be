/*
 * Carries calls from other threads to the owner thread. A sender queues a call that points at a
 * reply on its own stack, sets the wake event and sleeps on answered_. DispatchPending takes calls
 * out in order, runs the procedure with mutex_ released and then answers. The queue, the calls in
 * progress, the replies and the counters are shared under mutex_, which lets a detach, a drop or
 * the close answer a sender in place of the dispatch.
 */
#include "platform/comm/MessageWindow.h"

#include <QCoreApplication>
#ifdef _WIN32
#include <QWinEventNotifier>
#else
#include <QSocketNotifier>
#endif
#include <algorithm>

#include "platform/core/EventLoop.h"

TMessageWindow::TMessageWindow(TWindowProc procedure)
    : procedure_(std::move(procedure)), wake_(TCommEvent::Create()) {
    // Without an event loop the owner's own waits still dispatch.
    if (wake_ && QCoreApplication::instance()) {
#ifdef _WIN32
        notifier_ = std::make_unique<QWinEventNotifier>(wake_->Handle());
#else
        notifier_ = std::make_unique<QSocketNotifier>(wake_->Descriptor(), QSocketNotifier::Read);
#endif
        QObject::connect(notifier_.get(), &TWakeNotifier::activated, [this] {
            // Reset comes before the dispatch: a message queued later sets the event again,
            // whereas a Reset afterwards could wipe out its wake-up.
            wake_->Reset();
            DispatchPending();
        });
    }
}

TMessageWindow::~TMessageWindow() {
    // The notifier goes first, so that no activation can start a dispatch on a closing window.
    notifier_.reset();
    std::unique_lock lock(mutex_);
    closed_ = true;
    ReleaseSenders();
    queue_.clear();
    // An answered sender still takes the lock on its way out: the window may go
    // only once the last one has left.
    answered_.wait(lock, [&] { return waitingSenders_ == 0; });
}

std::intptr_t TMessageWindow::SendMessage(unsigned message, std::uintptr_t wParam,
                                          std::intptr_t lParam) {
    if (std::this_thread::get_id() == owner_) {
        std::intptr_t result = 0;
        RunGuarded([&] { result = procedure_(message, wParam, lParam); });
        return result;
    }
    TReply reply;
    std::unique_lock lock(mutex_);
    if (closed_)
        return 0;
    const bool wait = detachedWaits_ == 0;
    // During a detached wait the call carries no reply, because its sender returns at once and its
    // stack reply is gone before the dispatch.
    queue_.push_back(TCall{message, wParam, lParam, wait ? &reply : nullptr, ++nextId_});
    if (wake_)
        wake_->Set();
    if (!wait)
        return 0;
    ++waitingSenders_;
    answered_.wait(lock, [&] { return reply.done; });
    // The last sender to leave wakes the destructor, which waits for this count to reach 0.
    if (--waitingSenders_ == 0 && closed_)
        answered_.notify_all();
    return reply.result;
}

void TMessageWindow::DispatchPending() {
    for (;;) {
        TCall call;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty())
                return;
            call = queue_.front();
            queue_.pop_front();
            if (call.reply)
                inProgress_.push_back(TRunning{call.id, call.reply});
        }
        std::intptr_t result = 0;
        // A handler's exception goes to the error box; the sender is answered anyway.
        RunGuarded([&] { result = procedure_(call.message, call.wParam, call.lParam); });
        if (!call.reply)
            continue;
        std::lock_guard lock(mutex_);
        // The call is looked up by id, since the list may have changed while the procedure ran
        // unlocked.
        const auto found = std::find_if(inProgress_.begin(), inProgress_.end(),
                                        [&](const TRunning& r) { return r.id == call.id; });
        if (found == inProgress_.end())
            continue;  // answered meanwhile by a detached wait
        inProgress_.erase(found);
        call.reply->result = result;
        call.reply->done = true;
        answered_.notify_all();
    }
}

// A call already being handled has left queue_, so it is not dropped and its sender still gets the
// procedure's result.
void TMessageWindow::DropPending() {
    std::lock_guard lock(mutex_);
    for (TCall& call : queue_)
        if (call.reply)
            call.reply->done = true;
    queue_.clear();
    answered_.notify_all();
}

bool TMessageWindow::HasPending() {
    std::lock_guard lock(mutex_);
    return !queue_.empty();
}

void TMessageWindow::ReleaseSenders() {
    for (TCall& call : queue_) {
        if (call.reply) {
            call.reply->done = true;
            call.reply = nullptr;
        }
    }
    for (TRunning& running : inProgress_) running.reply->done = true;
    inProgress_.clear();
    answered_.notify_all();
}

TMessageWindow::TDetachedWait::TDetachedWait(TMessageWindow& window) : window_(window) {
    std::lock_guard lock(window_.mutex_);
    // A count, not a flag, so waits can nest: with two alive, the end of one leaves 1 and senders
    // stay detached.
    ++window_.detachedWaits_;
    window_.ReleaseSenders();
}

TMessageWindow::TDetachedWait::~TDetachedWait() {
    std::lock_guard lock(window_.mutex_);
    --window_.detachedWaits_;
}
