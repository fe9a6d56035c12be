// The seven parameter rows and the setters through which values enter them.
#include <algorithm>
#include <cstdint>

#include "controls/ColorBtn.h"
#include "controls/Edit2.h"
#include "controls/RadioButton2.h"
#include "pictures/ImageView_u.h"
#include "settings/NumberText.h"
#include "window/MainForm.h"

namespace {

// Fallbacks for edit-box text that is not a whole number.
constexpr int kNoNumber = -1;
constexpr int kNoNumberUp = 11;

int ReadNumber(const TEdit2* edit, int fallback) {
    return ParseWholeNumber(edit->text()).value_or(fallback);
}

// Shows a numeric row's value and enables its step buttons by the range.
void ShowNumericRow(TEdit2* edit, TColorBtn* dec, TColorBtn* inc, int value, int min, int max) {
    edit->setText(QString::number(value));
    dec->setEnabled(value > min);
    inc->setEnabled(value < max);
}

// A step never leaves the row's range: a row left outside it (an unusable
// last-settings line) goes to the nearest value of the range.
int Stepped(int value, int delta, int min, int max) {
    return int(std::clamp<std::int64_t>(std::int64_t(value) + delta, min, max));
}

}  // namespace

// Radio rows.

template <std::size_t N>
void TForm1::StoreCheckedButton(std::array<TRadioButton2*, N>& buttons, std::int32_t& field) {
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked())
            field = int(i) + 1;
}

template <std::size_t N>
void TForm1::ApplyRadioRow(std::array<TRadioButton2*, N>& buttons, std::int32_t& field, int value,
                           bool valid) {
    for (TRadioButton2* b : buttons) b->SetChecked(false);
    // Checking raises the row's click handler, which stores the value and draws.
    if (valid) {
        buttons[std::size_t(value) - 1]->SetChecked(true);
    } else {
        field = 1;
        buttons[0]->SetChecked(true);
    }
}

void TForm1::StretchButton1Click(QObject*) {
    StoreCheckedButton(StretchButtons, ExServo->Stretch);
    DrawStretchPicture(*PulseStretchPicture, ExServo->Stretch);
}

void TForm1::SpeedButton1Click(QObject*) {
    StoreCheckedButton(SpeedButtons, ExServo->Speed);
    DrawSpeedPicture(*PulseSpeed, ExServo->Speed);
}

void TForm1::DeadBandButton1Click(QObject*) {
    StoreCheckedButton(DeadBandButtons, ExServo->DeadBand);
    DrawDeadBandPicture(*DeadBandWidthPicture, ExServo->DeadBand);
}

void TForm1::DunpingButton1Click(QObject*) {
    StoreCheckedButton(DunpingButtons, ExServo->Damping);
    DrawDampingPicture(*DunpingPicture, ExServo->Damping);
}

void TForm1::ApplyStretch(int value) {
    ApplyRadioRow(StretchButtons, ExServo->Stretch, value, IsStretchValue(value));
}

void TForm1::ApplySpeed(int value) {
    ApplyRadioRow(SpeedButtons, ExServo->Speed, value, IsSpeedValue(value));
}

void TForm1::ApplyDeadBand(int value) {
    ApplyRadioRow(DeadBandButtons, ExServo->DeadBand, value, IsDeadBandValue(value));
}

void TForm1::ApplyDamping(int value) {
    ApplyRadioRow(DunpingButtons, ExServo->Damping, value, IsDampingValue(value));
}

// Numeric rows.

void TForm1::ApplyPunch(int value) {
    if (!IsPunchValue(value)) {
        PunchEdit->setText(QString::number(ExServo->Punch));
        return;
    }
    ExServo->Punch = value;
    ShowNumericRow(PunchEdit, PunchDec, PunchInc, value, kPunchMin, kPunchMax);
    DrawPunchPicture(*PulsePunchPicture, value);
}

void TForm1::ApplyProtectionTimer(int value) {
    if (!IsProtectionTimerValue(value)) {
        FailSafeEdit->setText(QString::number(ExServo->ProtectionTimer));
        return;
    }
    ExServo->ProtectionTimer = value;
    ShowNumericRow(FailSafeEdit, FailSafeDec, FailSafeInc, value, kTimerMin, kTimerMax);
}

void TForm1::ShowLimit(int index) {
    DrawLimitPicture(*LimitPicture, index);
    LimitEdit->setText(QString::number(index));
}

void TForm1::ApplyLimit(int index) {
    if (!IsLimitIndex(index)) {
        ShowLimit(LimitIndex(*ExServo));
        return;
    }
    ExServo->LimitHigh = kLimitHighMin + kLimitStep * index;
    ExServo->LimitLow = kLimitLowMax - kLimitStep * index;
    ShowNumericRow(LimitEdit, LimitDec, LimitInc, index, kLimitMin, kLimitMax);
    DrawLimitPicture(*LimitPicture, index);
}

void TForm1::ApplyLimitPair(int high, int low) {
    ApplyLimit(LimitIndexFromPair(high, low));
}

// Step buttons: they start from the record, not from the edit box.

void TForm1::PunchDecClick(QObject*) {
    ApplyPunch(Stepped(ExServo->Punch, -1, kPunchMin, kPunchMax));
}

void TForm1::PunchIncClick(QObject*) {
    ApplyPunch(Stepped(ExServo->Punch, +1, kPunchMin, kPunchMax));
}

void TForm1::FailSafeDecClick(QObject*) {
    ApplyProtectionTimer(Stepped(ExServo->ProtectionTimer, -1, kTimerMin, kTimerMax));
}

void TForm1::FailSafeIncClick(QObject*) {
    ApplyProtectionTimer(Stepped(ExServo->ProtectionTimer, +1, kTimerMin, kTimerMax));
}

void TForm1::LimitDecClick(QObject*) {
    ApplyLimit(Stepped(LimitIndex(*ExServo), -1, kLimitMin, kLimitMax));
}

void TForm1::LimitIncClick(QObject*) {
    ApplyLimit(Stepped(LimitIndex(*ExServo), +1, kLimitMin, kLimitMax));
}

// Keys in the edit boxes: the arrows step from the typed text.

void TForm1::PunchEditKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == VK_UP) {
        const int n = ReadNumber(PunchEdit, kNoNumberUp);
        if (n < kPunchMax)
            ApplyPunch(n + 1);
    } else if (Key == VK_DOWN) {
        const int n = ReadNumber(PunchEdit, kNoNumber);
        if (n > kPunchMin)
            ApplyPunch(n - 1);
    }
}

void TForm1::FailSafeEditKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == VK_UP) {
        const int n = ReadNumber(FailSafeEdit, kNoNumberUp);
        if (n < kTimerMax)
            ApplyProtectionTimer(n + 1);
    } else if (Key == VK_DOWN) {
        const int n = ReadNumber(FailSafeEdit, kNoNumber);
        if (n > kTimerMin)
            ApplyProtectionTimer(n - 1);
    }
}

void TForm1::LimitEditKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    const int n = ReadNumber(LimitEdit, kNoNumber);
    if (Key == VK_UP && n < kLimitMax) {
        ApplyLimit(n + 1);
        Key = 0;
    } else if (Key == VK_DOWN && n > kLimitMin) {
        ApplyLimit(n - 1);
        Key = 0;
    }
}

void TForm1::PunchEditKeyPress(QObject*, char16_t& Key) {
    if (Key == kEnterChar)
        ApplyPunch(ReadNumber(PunchEdit, kNoNumber));
}

void TForm1::FailSafeEditKeyPress(QObject*, char16_t& Key) {
    if (Key == kEnterChar)
        ApplyProtectionTimer(ReadNumber(FailSafeEdit, kNoNumber));
}

void TForm1::LimitEditKeyPress(QObject*, char16_t& Key) {
    if (Key == kEnterChar)
        ApplyLimit(ReadNumber(LimitEdit, kNoNumber));
}

// The pointer leaving an edit box commits its text.

void TForm1::PunchEditMouseLeave(QObject*) {
    ShowExplanation(0, 0);
    ApplyPunch(ReadNumber(PunchEdit, kNoNumber));
}

void TForm1::FailSafeEditMouseLeave(QObject*) {
    ShowExplanation(0, 0);
    ApplyProtectionTimer(ReadNumber(FailSafeEdit, kNoNumber));
}

void TForm1::LimitEditMouseLeave(QObject*) {
    ShowExplanation(0, 0);
    ApplyLimit(ReadNumber(LimitEdit, kNoNumber));
}
