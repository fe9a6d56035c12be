#pragma once
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <functional>

#include "cli/CliOptions.h"
#include "cli/CliReport.h"
#include "cli/Outcome.h"
#include "cli/TracingCommX.h"
#include "link/LinkOutcome.h"

// One run against the port: opens it as the window opens it, runs exchanges with
// the retries asked for, and closes it when it goes.
class TDeviceRun {
  public:
    TDeviceRun(const TCliOptions& options, const TCliReport& report);
    ~TDeviceRun() { Close(); }
    TDeviceRun(const TDeviceRun&) = delete;
    TDeviceRun& operator=(const TDeviceRun&) = delete;

    const QString& Device() const { return device_; }
    // "COM3", or the device path as given.
    const QString& PortName() const { return options_.port.text; }

    // Done when open; otherwise the outcome, the error reported.
    TOutcome Open();
    void Close();

    // Runs an exchange until it succeeds or the retries are used up. A port that
    // has gone and a termination request start no further exchange nor retry.
    // resultText is the exchange's result text (the record's StatusText).
    TOutcome Exchange(const std::function<TLinkOutcome(TCustomCommX&)>& exchange,
                      QString& resultText, const QString& step);

    // The error line of the last failure.
    const QString& Error() const { return error_; }

  private:
    static bool Stopped();
    TOutcome StopError(bool cut);
    TOutcome PortError(TOutcome outcome, const QString& line);
    QString OpenFailure(TOpenFailure cause, const std::exception& error) const;
    // "COM2 (…) is a regular file, not a serial device (…)" for what device_ is;
    // empty when nothing is there.
    QString NotSerialDevice(const QString& where, const QString& systemText) const;
    // "waiting for COM2 … 1.2 s" on a terminal while a reply is awaited.
    void StartProgress();
    void StopProgress();

    const TCliOptions& options_;
    const TCliReport& report_;
    TTracingCommX comm_;
    QString device_;
    QString error_;
    bool progress_ = false;  // the error stream is a terminal
    QTimer progressTimer_;
    QElapsedTimer waited_;
    bool progressShown_ = false;
};
