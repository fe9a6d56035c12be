// "Read", "Program" and "Reset": open the chosen port, run one exchange with the
// servo or the adapter, offer a retry after each failure, show the result.
#include "controls/ComboBox2.h"
#include "controls/RadioButton2.h"
#include "link/AdapterLink.h"
#include "link/ServoLink.h"
#include "platform/ui/MessageBoxes.h"
#include "serial/CommX.h"
#include "window/MainForm.h"

namespace {

const char kPortMissing[] = " は存在しません";
const char kPrepareAdapter[] = "Ombrivax\r\nを準備してください";
const char kAdapterCannotReset[] = "Ombrivax\r\nにリセットは行えません";
const char kCommunicationFailed[] = "通信に失敗しました";
const char kCommunicating[] = "通信中";

}  // namespace

int TForm1::OpenSelectedPort() {
    CommX1->Close();
    // Text typed into the port box counts once it names a port; the box never
    // shows another port than the one used.
    CommPortNumber->CommitTypedText();
    try {
        CommX1->SetPortNo(CommPortNumber->ItemIndex() + 1);
        CommX1->Open();
        CommX1->SetDtr(false);
        return 0;
    } catch (const std::exception&) {
        // The component's own message is not shown; the user learns the port is missing.
        ShowWarningOk(
            this, QStringLiteral("COM%1").arg(CommX1->PortNo()) + QString::fromUtf8(kPortMissing));
        CommX1->Close();
        return -1;
    }
}

void TForm1::RunCommand(bool informAdapter, const std::function<bool()>& servoExchange,
                        const std::function<bool()>& adapterExchange) {
    if (OpenSelectedPort() == -1)
        return;
    SetFormEnabled(false);
    StaticText1->SetCaption(QString());
    if (informAdapter && TargetButton2->isChecked())
        ShowInformationOk(this, QString::fromUtf8(kPrepareAdapter));
    const QString caption = windowTitle();
    for (;;) {
        setWindowTitle(QString::fromUtf8(kCommunicating));
        const bool done = TargetButton1->isChecked() ? servoExchange() : adapterExchange();
        if (done)
            break;
        if (AskAbortRetry(this, QString::fromUtf8(kCommunicationFailed)))
            break;
    }
    setWindowTitle(caption);
    StaticText1->SetCaption(ExServo->StatusText);
    CommX1->Close();
    SetFormEnabled(true);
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
        ShowWarningOk(this, QString::fromUtf8(kAdapterCannotReset));
        return;
    }
    // The target cannot change while the window is disabled: it stays "Servo".
    const auto reset = [this] { return ResetServo(*ExServo); };
    RunCommand(false, reset, reset);
}

bool TForm1::ReadFromServo(TExServo& servo) {
    return ::ReadFromServo(*CommX1, servo, *this);
}
bool TForm1::ProgramServo(TExServo& servo) {
    return ::ProgramServo(*CommX1, servo);
}
bool TForm1::ResetServo(TExServo& servo) {
    return ::ResetServo(*CommX1, servo, *this);
}
bool TForm1::ReadFromAdapter(TExServo& servo) {
    return ::ReadFromAdapter(*CommX1, servo, *this);
}
bool TForm1::ProgramAdapter(TExServo& servo) {
    return ::ProgramAdapter(*CommX1, servo);
}
