// "Read", "Program" and "Reset": open the chosen port, run one exchange with the
// servo or the adapter, offer a retry after each failure, show the result.
#include "controls/ComboBox2.h"
#include "controls/RadioButton2.h"
#include "link/AdapterLink.h"
#include "link/CommandTexts.h"
#include "link/LinkTexts.h"
#include "link/ServoLink.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "serial/CommX.h"
#include "window/MainForm.h"

namespace {

// Opens COM`portNo`, found afresh, and drops DTR. Empty when the port is open,
// otherwise the warning for it, the port closed again.
QString OpenPort(TCommX& comm, int portNo) {
    try {
        comm.SetPortNo(portNo);
        comm.Open();
        comm.SetDtr(false);
        return {};
    } catch (const ECommError& error) {
        // The component's own message is not shown: the user learns why the port
        // cannot be used, where that is known.
        comm.Close();
        return QStringLiteral("COM%1").arg(comm.PortNo()) +
               CommandText(OpenFailureText(error.Cause()));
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
        ShowInformationOk(this, CommandText(kPrepareAdapter));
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
        if (outcome.removed ? !ReopenRemovedPort() : AskAbortRetry(this, LinkText(kTextFailed)))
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
        true, [this] { return ::ReadFromServo(*CommX1, *ExServo, *this); },
        [this] { return ::ReadFromAdapter(*CommX1, *ExServo, *this); });
}

void TForm1::WriteButtonClick(QObject*) {
    RunCommand(
        true, [this] { return ::ProgramServo(*CommX1, *ExServo); },
        [this] { return ::ProgramAdapter(*CommX1, *ExServo); });
}

void TForm1::AllResetButtonClick(QObject*) {
    if (!TargetButton1->isChecked()) {
        ShowWarningOk(this, CommandText(kAdapterCannotReset));
        return;
    }
    // The target cannot change while the window is disabled: it stays "Servo".
    const auto reset = [this] { return ::ResetServo(*CommX1, *ExServo, *this); };
    RunCommand(false, reset, reset);
}
