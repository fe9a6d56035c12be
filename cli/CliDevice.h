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
#include "platform/core/PathKind.h"

// How far the request of an exchange that ended early had gone: its echo came
// back whole (every byte was on the line, where the servo hears it), and the
// servo acknowledged it.
struct TDelivery {
    bool echoed = false;
    bool acknowledged = false;
};

// One run against the port: opens it as the window opens it, runs exchanges with
// the retries asked for, and closes it when it goes.
class TDeviceRun {
  public:
    TDeviceRun(const TCliOptions& options, const TCliReport& report);
    ~TDeviceRun() { Close(); }
    TDeviceRun(const TDeviceRun&) = delete;
    TDeviceRun& operator=(const TDeviceRun&) = delete;

    const QString& Device() const { return device_; }
    // The device's name as its bytes.
    const std::string& DevicePath() const { return devicePath_; }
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

    // Whether a termination request has come (Ctrl-C, SIGTERM, SIGHUP), also
    // one that came while nothing was waiting for it.
    static bool StopRequested();
    // What the request of the last exchange attempt came to on the line
    // (nothing when it was stopped before it began).
    TDelivery LastDelivery() const;

  private:
    TOutcome StopError(bool cut);
    TOutcome PortError(TOutcome outcome, const QString& line);
    QString OpenFailure(const ECommError& error) const;
    // "COM2 (…)", or the device path.
    QString Where() const;
    // "COM2 (…) is a regular file, not a serial device (…) — what to do", for
    // what lies at the port's device; the system's text when an open said it.
    QString NotSerialDevice(TPathKind kind, const QString& systemText) const;
    // "waiting for COM2 … 1.2 s" on a terminal while a reply is awaited.
    void StartProgress();
    void StopProgress();

    const TCliOptions& options_;
    const TCliReport& report_;
    TTracingCommX comm_;
    QString device_;          // as shown
    std::string devicePath_;  // its bytes; empty for a COMn that leads nowhere
    QString error_;
    bool progress_ = false;  // the error stream is a terminal
    QTimer progressTimer_;
    QElapsedTimer waited_;
    bool progressShown_ = false;
};
