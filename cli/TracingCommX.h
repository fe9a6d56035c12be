#pragma once
#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

#include "serial/CommX.h"

// The serial component with --hex: every byte handed to Send and every byte a
// Receive returned, each call one line on the trace stream, stamped with the
// milliseconds since the port opened.
class TTracingCommX : public TCommX {
  public:
    using TCommX::TCommX;

    // Where the lines go, each one whole with its line end; none: no trace.
    void SetTrace(std::function<void(const QByteArray&)> trace) { trace_ = std::move(trace); }
    // Where the steps go in words (-v); none: no steps.
    void SetSteps(std::function<void(const QString&)> steps) { steps_ = std::move(steps); }
    // Opens the port and starts the clock of the trace.
    void OpenAndStartClock();

    bool Send(const void* data, int count) override;
    int Receive(void* buffer, int count) override;

    // The bytes of the last Send, and what the last Receive had got when it
    // ended (also when a termination request cut it short): what an ended
    // exchange had put on the line and heard back.
    const QByteArray& LastSent() const { return lastSent_; }
    const QByteArray& LastReceived() const { return lastReceived_; }
    // Forgets both, before an exchange, so that they are always its own.
    void ForgetLast() {
        lastSent_.clear();
        lastReceived_.clear();
    }

  private:
    void Line(char direction, const void* data, int count, int asked);

    std::function<void(const QByteArray&)> trace_;
    QByteArray lastSent_;
    QByteArray lastReceived_;
    std::function<void(const QString&)> steps_;
    std::chrono::steady_clock::time_point opened_ = std::chrono::steady_clock::now();
};
