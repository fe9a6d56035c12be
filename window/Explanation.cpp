// The explanation panel: the picture, the text and the highlighted row of
// whatever control the pointer or the focus is on.
#include "controls/ColorBtn.h"
#include "controls/ComboBox2.h"
#include "controls/Edit2.h"
#include "controls/Panel2.h"
#include "controls/RadioButton2.h"
#include "platform/ui/Image.h"
#include "window/ExplanationTexts.h"
#include "window/MainForm.h"

namespace {

template <std::size_t N>
void FocusButtonFor(std::array<TRadioButton2*, N>& buttons, int value) {
    if (value >= 1 && value <= int(N))
        buttons[std::size_t(value) - 1]->setFocus();
}

template <std::size_t N>
void PaintRadioRow(TColor color, TPanel2* panel, TLabel* label,
                   std::array<TRadioButton2*, N>& buttons) {
    panel->SetColor(color);
    label->SetColor(color);
    for (TRadioButton2* b : buttons) b->SetColor(color);
}

// The edit box of a numeric row keeps its own colour.
void PaintNumericRow(TColor color, const TNumericRow& row) {
    row.panel->SetColor(color);
    row.label->SetColor(color);
    row.dec->SetColor(color);
    row.inc->SetColor(color);
}

}  // namespace

void TForm1::ResetRowColors() {
    PaintRadioRow(NormalColor, StretchPanel, StretchLabel, StretchButtons);
    PaintRadioRow(NormalColor, SpeedPanel, SpeedLabel, SpeedButtons);
    PaintNumericRow(NormalColor, punchRow_);
    PaintRadioRow(NormalColor, DeadBandPanel, DeadBandLabel, DeadBandButtons);
    PaintRadioRow(NormalColor, DunpingPanel, DampingLabel, DunpingButtons);
    PaintNumericRow(NormalColor, failSafeRow_);
    PaintNumericRow(NormalColor, limitRow_);
}

void TForm1::HighlightStretchRow() {
    PaintRadioRow(HighlightColor, StretchPanel, StretchLabel, StretchButtons);
}
void TForm1::HighlightSpeedRow() {
    PaintRadioRow(HighlightColor, SpeedPanel, SpeedLabel, SpeedButtons);
}
void TForm1::HighlightPunchRow() {
    PaintNumericRow(HighlightColor, punchRow_);
}
void TForm1::HighlightDeadBandRow() {
    PaintRadioRow(HighlightColor, DeadBandPanel, DeadBandLabel, DeadBandButtons);
}
void TForm1::HighlightDampingRow() {
    PaintRadioRow(HighlightColor, DunpingPanel, DampingLabel, DunpingButtons);
}
void TForm1::HighlightProtectionTimerRow() {
    PaintNumericRow(HighlightColor, failSafeRow_);
}
void TForm1::HighlightLimitRow() {
    PaintNumericRow(HighlightColor, limitRow_);
}

void TForm1::ShowExplanation(int pictureIndex, int textIndex) {
    ResetRowColors();
    TImage* const pictures[] = {DefaultPicture,    PulseStretchPicture,  PulseSpeed,
                                PulsePunchPicture, DeadBandWidthPicture, DunpingPicture,
                                DefaultPicture,    LimitPicture};
    for (TImage* p : {DefaultPicture, PulseStretchPicture, PulseSpeed, PulsePunchPicture,
                      DeadBandWidthPicture, DunpingPicture, LimitPicture})
        p->hide();
    if (pictureIndex >= 0 && pictureIndex <= 7)
        pictures[pictureIndex]->show();
    switch (pictureIndex) {
        case 1:
            HighlightStretchRow();
            break;
        case 2:
            HighlightSpeedRow();
            break;
        case 3:
            HighlightPunchRow();
            break;
        case 4:
            HighlightDeadBandRow();
            break;
        case 5:
            HighlightDampingRow();
            break;
        case 6:
            HighlightProtectionTimerRow();
            break;
        case 7:
            HighlightLimitRow();
            break;
        default:
            break;
    }
    StaticText1->SetCaption(ExplanationText(textIndex));
}

void TForm1::StretchButton1Enter(QObject*) {
    ShowExplanation(1, 1);
}
void TForm1::StretchButton1MouseEnter(QObject*) {
    ShowExplanation(1, 1);
    FocusButtonFor(StretchButtons, ExServo->Stretch);
}
void TForm1::SpeedButton1Enter(QObject*) {
    ShowExplanation(2, 2);
}
void TForm1::SpeedButton1MouseEnter(QObject*) {
    ShowExplanation(2, 2);
    FocusButtonFor(SpeedButtons, ExServo->Speed);
}
void TForm1::PunchEditEnter(QObject*) {
    ShowExplanation(3, 3);
}
void TForm1::PunchEditMouseEnter(QObject*) {
    ShowExplanation(3, 3);
    PunchEdit->setFocus();
}
void TForm1::DeadBandButton1Enter(QObject*) {
    ShowExplanation(4, 4);
}
void TForm1::DeadBandButton1MouseEnter(QObject*) {
    ShowExplanation(4, 4);
    FocusButtonFor(DeadBandButtons, ExServo->DeadBand);
}
void TForm1::DunpingButton1Enter(QObject*) {
    ShowExplanation(5, 5);
}
void TForm1::DunpingButton1MouseEnter(QObject*) {
    ShowExplanation(5, 5);
    FocusButtonFor(DunpingButtons, ExServo->Damping);
}
void TForm1::FailSafeEditEnter(QObject*) {
    ShowExplanation(6, 6);
}
void TForm1::FailSafeEditMouseEnter(QObject*) {
    ShowExplanation(6, 6);
    FailSafeEdit->setFocus();
}
void TForm1::LimitEditEnter(QObject*) {
    ShowExplanation(7, 7);
}
void TForm1::LimitEditMouseEnter(QObject*) {
    ShowExplanation(7, 7);
    LimitEdit->setFocus();
}
void TForm1::ReadButtonMouseEnter(QObject*) {
    ShowExplanation(0, 8);
    ReadButton->setFocus();
}
void TForm1::WriteButtonEnter(QObject*) {
    ShowExplanation(0, 9);
}
void TForm1::WriteButtonMouseEnter(QObject*) {
    ShowExplanation(0, 9);
    WriteButton->setFocus();
}
void TForm1::AllResetButtonEnter(QObject*) {
    ShowExplanation(0, 10);
}
void TForm1::AllResetButtonMouseEnter(QObject*) {
    ShowExplanation(0, 10);
    AllResetButton->setFocus();
}
void TForm1::ColorBtn11Enter(QObject*) {
    ShowExplanation(0, 11);
}
void TForm1::ColorBtn11MouseEnter(QObject*) {
    ShowExplanation(0, 11);
    ColorBtn11->setFocus();
}
void TForm1::ColorBtn10Enter(QObject*) {
    ShowExplanation(0, 12);
}
void TForm1::ColorBtn10MouseEnter(QObject*) {
    ShowExplanation(0, 12);
    ColorBtn10->setFocus();
}
void TForm1::CloseButtonEnter(QObject*) {
    ShowExplanation(0, 13);
}
void TForm1::CloseButtonMouseEnter(QObject*) {
    ShowExplanation(0, 13);
    CloseButton->setFocus();
}
void TForm1::CommPortNumberEnter(QObject*) {
    ShowExplanation(0, 14);
}
void TForm1::CommPortNumberMouseEnter(QObject*) {
    ShowExplanation(0, 14);
    CommPortNumber->setFocus();
}
void TForm1::TargetButton1Enter(QObject*) {
    ShowExplanation(0, 15);
}
void TForm1::TargetButton1MouseEnter(QObject*) {
    ShowExplanation(0, 15);
    if (TargetButton1->isChecked())
        TargetButton1->setFocus();
    if (TargetButton2->isChecked())
        TargetButton2->setFocus();
}
void TForm1::StretchButton1MouseLeave(QObject*) {
    ShowExplanation(0, 0);
}
