#pragma once
#include <QString>
#include <chrono>
#include <cstdio>
#include <functional>

#include "serial/CommX.h"

// The serial component with --hex: every byte handed to Send and every byte a
// Receive returned, each call one line on the trace stream, stamped with the
// milliseconds since the port opened.
class TTracingCommX : public TCommX {
  public:
    using TCommX::TCommX;

    // Where the lines go; null: no trace.
    void SetTrace(std::FILE* stream) { trace_ = stream; }
    // Where the steps go in words (-v); none: no steps.
    void SetSteps(std::function<void(const QString&)> steps) { steps_ = std::move(steps); }
    // Opens the port and starts the clock of the trace.
    void OpenAndStartClock();

    bool Send(const void* data, int count) override;
    int Receive(void* buffer, int count) override;

  private:
    void Line(char direction, const void* data, int count, int asked);

    std::FILE* trace_ = nullptr;
    std::function<void(const QString&)> steps_;
    std::chrono::steady_clock::time_point opened_ = std::chrono::steady_clock::now();
};
