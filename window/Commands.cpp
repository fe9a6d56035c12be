// "Read", "Program" and "Reset": open the chosen port, run one exchange with the
// servo or the adapter, offer a retry after each failure, show the result.
#include "controls/ComboBox2.h"
#include "controls/RadioButton2.h"
#include "link/AdapterLink.h"
#include "link/CommandTexts.h"
#include "link/ServoLink.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "serial/CommX.h"
#include "window/MainForm.h"

namespace {

const char kCommunicationFailed[] = QT_TRANSLATE_NOOP("Commands", "通信に失敗しました");
const char kCommunicating[] = QT_TRANSLATE_NOOP("Commands", "通信中");
const char kPortRemoved[] = QT_TRANSLATE_NOOP(
    "Commands", "通信中に COM%1 が取り外されました\r\nつなぎ直してから再試行してください");

QString CommandText(const char* text) {
    return QCoreApplication::translate("Commands", text);
}

// The warning for a port that could not be opened: the cause where the port
// layer knows it, "does not exist" for everything else.
QString OpenFailureText(int portNo, TOpenFailure cause) {
    const char* tail = kPortMissing;
    if (cause == ofInUse)
        tail = kPortInUse;
    else if (cause == ofNoPermission)
        tail = kPortNoPermission;
    return QStringLiteral("COM%1").arg(portNo) + QCoreApplication::translate("CommandTexts", tail);
}

// Opens COM`portNo`, found afresh, and drops DTR. Empty when the port is open,
// otherwise the warning for it, the port closed again.
QString OpenPort(TCommX& comm, int portNo) {
    try {
        comm.SetPortNo(portNo);
        comm.Open();
        comm.SetDtr(false);
        return {};
    } catch (const std::exception& error) {
        // The component's own message is not shown: the user learns why the port
        // cannot be used, where that is known.
        const auto* commError = dynamic_cast<const ECommError*>(&error);
        comm.Close();
        return OpenFailureText(comm.PortNo(), commError ? commError->Cause() : ofOther);
    }
}

}  // namespace

bool TForm1::OpenSelectedPort() {
    CommX1->Close();
    // Text typed into the port box counts once it names a port; the box never
    // shows another port than the one used.
    CommPortNumber->CommitTypedText();
    const QString failure = OpenPort(*CommX1, CommPortNumber->ItemIndex() + 1);
    if (failure.isEmpty())
        return true;
    ShowWarningOk(this, failure);
    return false;
}

bool TForm1::ReopenRemovedPort() {
    const int portNo = CommX1->PortNo();
    QString text = CommandText(kPortRemoved).arg(portNo);
    for (;;) {
        if (AskAbortRetry(this, text) || TerminationRequested())
            return false;
        CommX1->Close();
        text = OpenPort(*CommX1, portNo);
        if (text.isEmpty())
            return true;
    }
}

void TForm1::RunCommand(bool informAdapter, const std::function<TLinkOutcome()>& servoExchange,
                        const std::function<TLinkOutcome()>& adapterExchange) {
    if (!OpenSelectedPort())
        return;
    commandRunning_ = true;
    SetFormEnabled(false);
    StaticText1->SetCaption(QString());
    if (informAdapter && TargetButton2->isChecked())
        ShowInformationOk(this, QCoreApplication::translate("CommandTexts", kPrepareAdapter));
    const QString caption = windowTitle();
    // A request to end the program answers the command as Abort: no further
    // exchange starts.
    while (!TerminationRequested()) {
        setWindowTitle(CommandText(kCommunicating));
        const TLinkOutcome outcome =
            TargetButton1->isChecked() ? servoExchange() : adapterExchange();
        if (outcome.Succeeded() || TerminationRequested())
            break;
        // The handle of a port that went away stays dead: only the port opened
        // afresh reaches a servo plugged in again.
        if (outcome.removed ? !ReopenRemovedPort()
                            : AskAbortRetry(this, CommandText(kCommunicationFailed)))
            break;
    }
    setWindowTitle(caption);
    StaticText1->SetCaption(ExServo->StatusText);
    CommX1->Close();
    SetFormEnabled(true);
    commandRunning_ = false;
    // The port is free again: now the window may close and the program end.
    if (TerminationRequested())
        close();
}

bool TForm1::EndCommandForTermination() {
    if (!commandRunning_)
        return false;
    CloseOpenBoxesAsAbort();
    // Ends a read under way at once rather than at its time-out.
    CommX1->PurgeReceive();
    return true;
}

void TForm1::ReadButtonClick(QObject*) {
    RunCommand(
        true, [this] { return ReadFromServo(*ExServo); },
        [this] { return ReadFromAdapter(*ExServo); });
}

void TForm1::WriteButtonClick(QObject*) {
    RunCommand(
        true, [this] { return ProgramServo(*ExServo); },
        [this] { return ProgramAdapter(*ExServo); });
}

void TForm1::AllResetButtonClick(QObject*) {
    if (!TargetButton1->isChecked()) {
        ShowWarningOk(this, QCoreApplication::translate("CommandTexts", kAdapterCannotReset));
        return;
    }
    // The target cannot change while the window is disabled: it stays "Servo".
    const auto reset = [this] { return ResetServo(*ExServo); };
    RunCommand(false, reset, reset);
}

TLinkOutcome TForm1::ReadFromServo(TExServo& servo) {
    return ::ReadFromServo(*CommX1, servo, *this);
}
TLinkOutcome TForm1::ProgramServo(TExServo& servo) {
    return ::ProgramServo(*CommX1, servo);
}
TLinkOutcome TForm1::ResetServo(TExServo& servo) {
    return ::ResetServo(*CommX1, servo, *this);
}
TLinkOutcome TForm1::ReadFromAdapter(TExServo& servo) {
    return ::ReadFromAdapter(*CommX1, servo, *this);
}
TLinkOutcome TForm1::ProgramAdapter(TExServo& servo) {
    return ::ProgramAdapter(*CommX1, servo);
}
