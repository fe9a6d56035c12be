// The seven parameter rows and the setters through which values enter them.
#include <algorithm>
#include <cstdint>

#include "controls/ColorBtn.h"
#include "controls/Edit2.h"
#include "controls/RadioButton2.h"
#include "pictures/ImageView_u.h"
#include "settings/NumberText.h"
#include "window/ExplanationTexts.h"
#include "window/MainForm.h"

namespace {

// Fallbacks for edit-box text that is not a whole number.
constexpr int kNoNumber = -1;

// Text that does not parse gives the caller's fallback, so each caller decides what an empty or
// unreadable box means.
int ReadNumber(const TEdit2* edit, int fallback) {
    return ParseWholeNumber(edit->text()).value_or(fallback);
}

// A step never leaves the row's range: a row left outside it (an unusable
// last-settings line) goes to the nearest value of the range.
int Stepped(int value, int delta, int min, int max) {
    // The sum is taken in 64 bits, so a stored value near the limits of int cannot overflow before
    // the clamp. With a range of 1 to 10, a stored 500 stepped by -1 becomes 499 and then 10.
    return int(std::clamp<std::int64_t>(std::int64_t(value) + delta, min, max));
}

}  // namespace

// Radio rows.

template <std::size_t N>
void TForm1::StoreCheckedButton(std::array<TRadioButton2*, N>& buttons, std::int32_t& field) {
    // Button positions count from 0 and stored values from 1: the third button stores 3. With no
    // button checked the field keeps its value.
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked())
            field = int(i) + 1;
}

// The one way a value from outside enters a radio row. The row is cleared first, so that a value
// equal to the one already shown still goes through a change from unchecked to checked.
template <std::size_t N>
void TForm1::ApplyRadioRow(std::array<TRadioButton2*, N>& buttons, std::int32_t& field, int value,
                           bool valid) {
    for (TRadioButton2* b : buttons) b->SetChecked(false);
    // Checking raises the row's click handler, which stores the value and draws.
    if (valid) {
        // The caller's check must hold value within 1 to N: a 0 would wrap to a huge index here.
        buttons[std::size_t(value) - 1]->SetChecked(true);
    } else {
        // A refused value resets the row to 1 instead of keeping the old one. The field is set
        // directly, before the button is checked.
        field = 1;
        buttons[0]->SetChecked(true);
    }
}

// Runs for the user's click and for ApplyStretch alike. The record is updated first because the
// picture is drawn from it.
void TForm1::StretchButton1Click(QObject*) {
    StoreCheckedButton(stretchButtons, ExServo->Stretch);
    DrawStretchPicture(*PulseStretchPicture, ExServo->Stretch);
}

void TForm1::SpeedButton1Click(QObject*) {
    StoreCheckedButton(speedButtons, ExServo->Speed);
    DrawSpeedPicture(*PulseSpeed, ExServo->Speed);
}

void TForm1::DeadBandButton1Click(QObject*) {
    StoreCheckedButton(deadBandButtons, ExServo->DeadBand);
    DrawDeadBandPicture(*DeadBandWidthPicture, ExServo->DeadBand);
}

void TForm1::DunpingButton1Click(QObject*) {
    StoreCheckedButton(dunpingButtons, ExServo->Damping);
    DrawDampingPicture(*DunpingPicture, ExServo->Damping);
}

// Any value may be passed: the range check goes along as a flag, and ApplyRadioRow turns a failure
// into 1.
void TForm1::ApplyStretch(int value) {
    ApplyRadioRow(stretchButtons, ExServo->Stretch, value, IsStretchValue(value));
}

void TForm1::ApplySpeed(int value) {
    ApplyRadioRow(speedButtons, ExServo->Speed, value, IsSpeedValue(value));
}

void TForm1::ApplyDeadBand(int value) {
    ApplyRadioRow(deadBandButtons, ExServo->DeadBand, value, IsDeadBandValue(value));
}

void TForm1::ApplyDamping(int value) {
    ApplyRadioRow(dunpingButtons, ExServo->Damping, value, IsDampingValue(value));
}

// Numeric rows.

void TForm1::ShowNumericRow(const TNumericRow& row, int value) {
    // At either end of the range the button that would step past it is disabled; at row.least only
    // "inc" stays usable.
    row.edit->setText(QString::number(value));
    row.dec->setEnabled(value > row.least);
    row.inc->setEnabled(value < row.greatest);
}

// Unlike a radio row, a numeric row refuses a bad value: the record stays as it is and the box
// shows the recorded number again.
void TForm1::ApplyPunch(int value) {
    if (!IsPunchValue(value)) {
        PunchEdit->setText(QString::number(ExServo->Punch));
        return;
    }
    ExServo->Punch = value;
    ShowNumericRow(punchRow_, value);
    DrawPunchPicture(*PulsePunchPicture, value);
}

void TForm1::ApplyProtectionTimer(int value) {
    if (!IsProtectionTimerValue(value)) {
        FailSafeEdit->setText(QString::number(ExServo->ProtectionTimer));
        return;
    }
    ExServo->ProtectionTimer = value;
    ShowNumericRow(failSafeRow_, value);
}

// Puts the recorded limit back on show after a refused entry. The step buttons are left alone,
// since the record has not changed.
void TForm1::ShowLimit(int index) {
    DrawLimitPicture(*LimitPicture, index);
    LimitEdit->setText(QString::number(index));
}

// The limit is not kept as a plain field of the row: SetLimitIndex writes the index into the
// record and LimitIndex derives it again.
void TForm1::ApplyLimit(int index) {
    if (!IsLimitIndex(index)) {
        ShowLimit(LimitIndex(*ExServo));
        return;
    }
    SetLimitIndex(*ExServo, index);
    ShowNumericRow(limitRow_, index);
    DrawLimitPicture(*LimitPicture, index);
}

// The pair is turned into an index first, so it passes the same check as a typed one.
void TForm1::ApplyLimitPair(int high, int low) {
    ApplyLimit(LimitIndexFromPair(high, low));
}

// Step buttons: they start from the record, not from the edit box.

void TForm1::StepRow(const TNumericRow& row, int delta) {
    (this->*row.apply)(Stepped(row.stored(*ExServo), delta, row.least, row.greatest));
}

void TForm1::PunchDecClick(QObject*) {
    StepRow(punchRow_, -1);
}
void TForm1::PunchIncClick(QObject*) {
    StepRow(punchRow_, +1);
}
void TForm1::FailSafeDecClick(QObject*) {
    StepRow(failSafeRow_, -1);
}
void TForm1::FailSafeIncClick(QObject*) {
    StepRow(failSafeRow_, +1);
}
void TForm1::LimitDecClick(QObject*) {
    StepRow(limitRow_, -1);
}
void TForm1::LimitIncClick(QObject*) {
    StepRow(limitRow_, +1);
}

// Keys in the edit boxes: the arrows step from the typed text.

void TForm1::RowKeyDown(const TNumericRow& row, int& key) {
    // Steps from what is typed, even if it was not committed yet. The new number still passes
    // through the row's apply method, which may refuse it.
    bool stepped = false;
    if (key == VK_UP) {
        const int n = ReadNumber(row.edit, row.upFallback);
        // Only the upper end is tested: with a range of 1 to 10, a typed 0 steps to 1, while a
        // typed -5 gives -4, which is left to the apply method to judge.
        if ((stepped = n < row.greatest))
            (this->*row.apply)(n + 1);
    } else if (key == VK_DOWN) {
        // Unreadable text counts as -1, so Down does nothing on a row whose least value is 0 or
        // more.
        const int n = ReadNumber(row.edit, kNoNumber);
        if ((stepped = n > row.least))
            (this->*row.apply)(n - 1);
    }
    // Key is a reference, so clearing it tells the caller that the key is used up. Without a step
    // the key passes on unchanged.
    if (stepped && row.consumesStep)
        key = 0;
}

// Unreadable text is applied as -1; where the row's check refuses that, the recorded value returns
// to the box.
void TForm1::CommitRow(const TNumericRow& row) {
    (this->*row.apply)(ReadNumber(row.edit, kNoNumber));
}

void TForm1::PunchEditKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    RowKeyDown(punchRow_, Key);
}
void TForm1::FailSafeEditKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    RowKeyDown(failSafeRow_, Key);
}
void TForm1::LimitEditKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    RowKeyDown(limitRow_, Key);
}

void TForm1::PunchEditKeyPress(QObject*, char16_t& Key) {
    if (Key == kEnterChar)
        CommitRow(punchRow_);
}
void TForm1::FailSafeEditKeyPress(QObject*, char16_t& Key) {
    if (Key == kEnterChar)
        CommitRow(failSafeRow_);
}
void TForm1::LimitEditKeyPress(QObject*, char16_t& Key) {
    if (Key == kEnterChar)
        CommitRow(limitRow_);
}

// The pointer leaving an edit box commits its text.

void TForm1::PunchEditMouseLeave(QObject*) {
    // The panel returns to the logo first, so the punch picture is already hidden when CommitRow
    // has it redrawn.
    ShowExplanation(kPictureLogo, kTextEmpty);
    CommitRow(punchRow_);
}
void TForm1::FailSafeEditMouseLeave(QObject*) {
    ShowExplanation(kPictureLogo, kTextEmpty);
    CommitRow(failSafeRow_);
}
void TForm1::LimitEditMouseLeave(QObject*) {
    ShowExplanation(kPictureLogo, kTextEmpty);
    CommitRow(limitRow_);
}
