#include "cli/CliDevice.h"

#include "cli/CliFiles.h"
#include "cli/CliHelp.h"
#include "cli/CliText.h"
#include "link/CommandTexts.h"
#include "link/LinkCodes.h"
#include "link/LinkTexts.h"
#include "platform/comm/PortNames.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Termination.h"

namespace {

// Open's step line spells out 1200 bit/s in its text, so a change here needs one there.
constexpr int kCommBitRate = 1200;
// The progress line starts after this long, so that a quick reply shows none.
constexpr int kProgressAfterMs = 500;
// A tenth of a second is also the finest step the progress line shows.
constexpr int kProgressEveryMs = 100;

// A link that leads nowhere names no device, as a name with nothing there.
TPathKind DeviceKind(const std::string& path) {
    const TPathKind kind = KindOfPath(path);
    return kind == TPathKind::DanglingLink ? TPathKind::Missing : kind;
}

}  // namespace

TDeviceRun::TDeviceRun(const TCliOptions& options, const TCliReport& report)
    : options_(options), report_(report) {
    comm_.SetBitRate(kCommBitRate);
    comm_.SetFlowCtrl(cfcNone);
    comm_.SetTimeOutReceive(options.timeoutMs);
    // Through the report, so that a trace that cannot be written fails the run.
    if (options.hex)
        comm_.SetTrace([this](const QByteArray& line) { report_.Trace(line); });
    if (report.IsVerbose())
        comm_.SetSteps([this](const QString& line) {
            report_.Step(CliText::tr("%1: %2").arg(options_.port.text, line));
        });
    if (options.port.number > 0) {
        devicePath_ = DeviceOfComPort(ComPortPath(options.port.number)).value_or(std::string());
        device_ = ReadablePath(devicePath_);
    } else {
        device_ = options.port.device;
        devicePath_ = device_.toStdString();
    }
    progress_ = !options.json && !options.quiet && !options.hex && !options.verbose &&
                IsTerminal(report.ErrorStream());
    progressTimer_.setInterval(kProgressEveryMs);
    QObject::connect(&progressTimer_, &QTimer::timeout, [this] {
        if (waited_.elapsed() < kProgressAfterMs)
            return;
        progressShown_ = true;
        report_.ErrorText(CliText::tr("\rwaiting for %1 … %2 s ")
                              .arg(options_.port.text)
                              .arg(double(waited_.elapsed()) / 1000.0, 0, 'f', 1));
    });
}

TOutcome TDeviceRun::Open() {
    // What is no terminal device is never opened, whichever way it was named:
    // one answer for each kind of thing at the path.
    const TPathKind kind = devicePath_.empty() ? TPathKind::Missing : DeviceKind(devicePath_);
    if (kind == TPathKind::Missing && options_.port.number == 0)
        return PortError(TOutcome::PortMissing,
                         CliText::tr("%1: no such device; check that the cable is "
                                     "plugged in (kestrune-cli ports lists the ports)")
                             .arg(device_));
    // (A COMn that leads nowhere is the open's to tell, in the component's words.)
    if (kind != TPathKind::Terminal && kind != TPathKind::Missing)
        return PortError(TOutcome::PortMissing, NotSerialDevice(kind, QString()));
    if (options_.port.number == 0)
        comm_.SetDeviceName(devicePath_);
    else
        comm_.SetPortNo(options_.port.number);
    report_.Step(CliText::tr("%1: opening %2 at 1200 bit/s, 8 data bits, no parity, 1 stop bit")
                     .arg(options_.port.text, device_.isEmpty() ? options_.port.text : device_));
    try {
        comm_.OpenAndStartClock();
        comm_.SetDtr(false);
        // A termination request ends a read under way at once rather than
        // at its time-out; the command then sees the request and stops.
        SetTerminationHandler([this] {
            comm_.PurgeReceive();
            return true;
        });
        return TOutcome::Done;
    } catch (const ECommError& error) {
        comm_.Close();
        return PortError(OutcomeOf(error.Cause()), OpenFailure(error));
    }
}

void TDeviceRun::Close() {
    // The handler holds this, so it must be gone before the port and this object are. The
    // destructor comes through here too, and the handle test keeps the closing line for a port
    // that is open.
    SetTerminationHandler(nullptr);
    if (comm_.Handle() != INVALID_PORT_HANDLE)
        report_.Step(CliText::tr("%1: closing the port").arg(options_.port.text));
    comm_.Close();
}

TOutcome TDeviceRun::Exchange(const std::function<TLinkOutcome(TCustomCommX&)>& exchange,
                              QString& resultText, const QString& step) {
    TLinkOutcome outcome;
    for (int attempt = 0;; ++attempt) {
        comm_.ForgetLast();
        if (StopRequested()) {
            resultText.clear();
            return StopError(false);
        }
        report_.Step(
            CliText::tr("%1: %2, attempt %3").arg(options_.port.text, step).arg(attempt + 1));
        StartProgress();
        outcome = exchange(comm_);
        StopProgress();
        if (outcome.Succeeded())
            return TOutcome::Done;
        if (StopRequested()) {
            // The reply was cut off by the request: there is no result.
            resultText.clear();
            return StopError(true);
        }
        // No retry brings back a port that has gone.
        if (outcome.removed || attempt >= options_.retries)
            break;
        report_.Note(CliText::tr("attempt %1: %2; trying again (%3 of %4)")
                         .arg(attempt + 1)
                         .arg(resultText)
                         .arg(attempt + 1)
                         .arg(options_.retries));
    }
    if (outcome.removed) {
        error_ = CliText::tr(
                     "%1 was removed during the command; nothing more was sent (plug "
                     "it in again and run the command again)")
                     .arg(options_.port.text);
        report_.Error(error_);
        return TOutcome::PortRemoved;
    }
    // The result text as the window shows it, and what it came to.
    error_ = CliText::tr("%1: %2 (%3)")
                 .arg(options_.port.text, resultText,
                      outcome.result == TLinkResult::BadReply
                          ? CliText::tr("the reply was wrong: bad checksum, refusal or short reply")
                          : CliText::tr("no answer"));
    if (outcome.result == TLinkResult::BadReply)
        error_ += CliText::tr("; --hex shows the bytes, --retries N tries again");
    else if (options_.adapter)
        error_ += CliText::tr("; start Ombrivax's transfer within %1 ms (--timeout)")
                      .arg(options_.timeoutMs);
    report_.Error(error_);
    return OutcomeOf(outcome);
}

bool TDeviceRun::StopRequested() {
    ProcessMessages();
    return TerminationRequested();
}

TDelivery TDeviceRun::LastDelivery() const {
    const QByteArray& sent = comm_.LastSent();
    const QByteArray& heard = comm_.LastReceived();
    TDelivery delivery;
    delivery.echoed = !sent.isEmpty() && heard.startsWith(sent);
    delivery.acknowledged = delivery.echoed && heard.size() == sent.size() + 1 &&
                            static_cast<unsigned char>(heard.back()) == kAcknowledge;
    return delivery;
}

TOutcome TDeviceRun::StopError(bool cut) {
    error_ = WithSystemWords(CliText::tr("%1: stopped by a termination request ({stop}); %2"))
                 .arg(options_.port.text,
                      cut ? CliText::tr("the exchange under way was ended, nothing more was sent")
                          : CliText::tr("nothing more was sent"));
    report_.Error(error_);
    return TOutcome::Stopped;
}

// Hands the outcome back so that a caller can store, report and return in one statement.
TOutcome TDeviceRun::PortError(TOutcome outcome, const QString& line) {
    error_ = line;
    report_.Error(line);
    return outcome;
}

QString TDeviceRun::OpenFailure(const ECommError& error) const {
    const TOpenFailure cause = error.Cause();
    const QString name =
        options_.port.number > 0 ? QStringLiteral("COM%1").arg(options_.port.number) : device_;
    const QString where = Where();
    const TSystemError& system = error.SystemError();
    if (system.Reported())
        report_.Step(CliText::tr("%1: the system's error %2: %3")
                         .arg(options_.port.text)
                         .arg(system.code)
                         .arg(system.text));
    if (cause == ofOther)
        return CliText::tr("%1 could not be set up (%2): check the cable and the device")
            .arg(where, MessageWithSystemText(error));
    // The name leads somewhere, and the system says it is no serial device. (On
    // Windows whether "\\.\COMn" is there only its open tells: the system's
    // "not found" decides.)
    if (cause == ofMissing && system.Reported() && !IsNotFound(system) && !device_.isEmpty()) {
        const TPathKind kind = DeviceKind(devicePath_);
        if (kind != TPathKind::Missing)
            return NotSerialDevice(kind, system.text);
    }
    // The component's own text after the port's name, then what to do.
    QString hint =
        CliText::tr("check that the cable is plugged in (kestrune-cli ports lists the ports)");
    if (cause == ofInUse)
        hint = CliText::tr("close that program and try again");
    else if (cause == ofNoPermission)
        hint = CliText::tr("sudo usermod -aG dialout \"$USER\", then log in again");
    // Its first line only: the hint says what the rest of the window's text says.
    QString line = name + FirstLine(CommandText(OpenFailureText(cause)));
    // The device and what the system said, in one pair of brackets.
    if (where != name && system.Reported())
        line = WithDetail(line, CliText::tr("%1: %2").arg(device_, system.text));
    else if (where != name || system.Reported())
        line = WithDetail(line, where != name ? device_ : system.text);
    return CliText::tr("%1 — %2").arg(line, hint);
}

QString TDeviceRun::Where() const {
    const QString name =
        options_.port.number > 0 ? QStringLiteral("COM%1").arg(options_.port.number) : device_;
    return device_.isEmpty() || device_ == name ? name : WithDetail(name, device_);
}

QString TDeviceRun::NotSerialDevice(TPathKind kind, const QString& systemText) const {
    const QString where = Where();
    QString line;
    switch (kind) {
        case TPathKind::File:
            line = CliText::tr("%1 is a regular file, not a serial device").arg(where);
            break;
        case TPathKind::Folder:
            line = CliText::tr("%1 is a folder, not a serial device").arg(where);
            break;
        case TPathKind::Fifo:
            line = CliText::tr("%1 is a named pipe (FIFO), not a serial device").arg(where);
            break;
        case TPathKind::CharacterDevice:
            line = CliText::tr("%1 is a device, but not a serial one").arg(where);
            break;
        case TPathKind::Missing:
        case TPathKind::DanglingLink:
        case TPathKind::Terminal:
        case TPathKind::Other:
            line = CliText::tr("%1 is not a serial device").arg(where);
            break;
    }
    if (!systemText.isEmpty())
        line = WithDetail(line, systemText);
    return CliText::tr("%1 — %2").arg(
        line, options_.port.number > 0
                  ? NotSerialPortHint(options_.port.text)
                  : WithSystemWords(CliText::tr("give COMn or a device such as {device}")));
}

void TDeviceRun::StartProgress() {
    if (!progress_)
        return;
    // The clock starts before the timer, because a tick reads it. Each attempt counts from zero
    // again.
    waited_.start();
    progressShown_ = false;
    progressTimer_.start();
}

void TDeviceRun::StopProgress() {
    if (!progress_)
        return;
    progressTimer_.stop();
    // Goes to the start of the row and erases it, so that the next message does not begin behind
    // leftover text. A quick reply wrote nothing and needs none of this.
    if (progressShown_)
        report_.ErrorText(QStringLiteral("\r\x1b[K"));
}
