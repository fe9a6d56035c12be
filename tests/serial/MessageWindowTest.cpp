// The message window's states: normal, detached, dropped and closed, with the
// senders on threads of their own and the test thread as the owner.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "platform/comm/MessageWindow.h"

namespace {

using namespace std::chrono_literals;

// Not WaitUntil: processing the application's events would dispatch the window.
bool Eventually(const std::function<bool()>& condition) {
    const auto bound = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= bound)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

bool Answered(std::future<std::intptr_t>& reply) {
    return reply.wait_for(0s) == std::future_status::ready;
}

class MessageWindow : public ::testing::Test {
  protected:
    std::future<std::intptr_t> SendFromWorker(unsigned message) {
        return std::async(std::launch::async,
                          [this, message] { return window->SendMessage(message, 0, 0); });
    }
    void WaitQueued() {
        ASSERT_TRUE(Eventually([&] { return window->HasPending(); }));
    }
    // A window in its normal state: the sender is still waiting a while after its
    // message was queued, and gets the procedure's result from the dispatch.
    void ExpectAnsweredByTheDispatch(unsigned message) {
        auto reply = SendFromWorker(message);
        WaitQueued();
        std::this_thread::sleep_for(20ms);
        EXPECT_FALSE(Answered(reply));
        window->DispatchPending();
        EXPECT_EQ(reply.get(), static_cast<std::intptr_t>(message + 1));
    }

    std::vector<unsigned> handled;
    // Answers each message with its number plus 1; onMessage runs inside it.
    std::function<void(unsigned)> onMessage = [](unsigned) {};
    std::unique_ptr<TMessageWindow> window =
        std::make_unique<TMessageWindow>([this](unsigned message, std::uintptr_t, std::intptr_t) {
            handled.push_back(message);
            onMessage(message);
            return static_cast<std::intptr_t>(message + 1);
        });
};

TEST_F(MessageWindow, NormalSenderWaitsForTheDispatchAndGetsTheResult) {
    EXPECT_EQ(window->SendMessage(9, 0, 0), 10);  // the owner's own call runs at once

    ExpectAnsweredByTheDispatch(5);
    EXPECT_EQ(handled, (std::vector<unsigned>{9, 5}));
    EXPECT_FALSE(window->HasPending());
}

TEST_F(MessageWindow, DetachedAnswersAtOnceAndKeepsTheMessagesForTheNextDispatch) {
    auto waiting = SendFromWorker(5);
    WaitQueued();
    {
        TMessageWindow::TDetachedWait detached(*window);
        EXPECT_EQ(waiting.get(), 0);
        EXPECT_EQ(SendFromWorker(7).get(), 0);
        EXPECT_TRUE(handled.empty());
    }
    window->DispatchPending();
    EXPECT_EQ(handled, (std::vector<unsigned>{5, 7}));

    // Normal again once the wait has gone.
    ExpectAnsweredByTheDispatch(8);
}

TEST_F(MessageWindow, DetachingInsideAHandlerAnswersItsSenderOnce) {
    std::atomic<bool> senderBack = false;
    onMessage = [&](unsigned) {
        TMessageWindow::TDetachedWait detached(*window);
        EXPECT_TRUE(Eventually([&] { return senderBack.load(); }));
    };
    auto reply = std::async(std::launch::async, [&] {
        const std::intptr_t result = window->SendMessage(1, 0, 0);
        senderBack = true;
        return result;
    });
    WaitQueued();
    window->DispatchPending();
    EXPECT_EQ(reply.get(), 0);  // answered by the detach, not by the handler's 2
    EXPECT_EQ(handled, (std::vector<unsigned>{1}));
}

TEST_F(MessageWindow, DroppedMessagesNeverRunAndTheirSendersAreAnswered) {
    auto reply = SendFromWorker(5);
    WaitQueued();
    window->DropPending();
    EXPECT_EQ(reply.get(), 0);
    window->DispatchPending();
    EXPECT_TRUE(handled.empty());

    ExpectAnsweredByTheDispatch(6);
}

TEST_F(MessageWindow, ClosingAnswersTheWaitingSenders) {
    auto reply = SendFromWorker(5);
    WaitQueued();
    window.reset();
    EXPECT_EQ(reply.get(), 0);
    EXPECT_TRUE(handled.empty());
}

}  // namespace
