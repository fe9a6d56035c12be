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

// A value outside 1 to N leaves the focus where it is; the record is not assumed to match a
// button.
template <std::size_t N>
void FocusButtonFor(std::array<TRadioButton2*, N>& buttons, int value) {
    if (value >= 1 && value <= int(N))
        buttons[std::size_t(value) - 1]->setFocus();
}

// Panel, label and buttons each carry a colour of their own, so painting the panel alone would
// leave patches of the old colour.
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

// Repaints the seven rows without tracking which one was highlighted. A new row has to be added
// here too, or its highlight would stay on.
void TForm1::ResetRowColors() {
    PaintRadioRow(NormalColor, StretchPanel, StretchLabel, stretchButtons);
    PaintRadioRow(NormalColor, SpeedPanel, SpeedLabel, speedButtons);
    PaintNumericRow(NormalColor, punchRow_);
    PaintRadioRow(NormalColor, DeadBandPanel, DeadBandLabel, deadBandButtons);
    PaintRadioRow(NormalColor, DunpingPanel, DampingLabel, dunpingButtons);
    PaintNumericRow(NormalColor, failSafeRow_);
    PaintNumericRow(NormalColor, limitRow_);
}

// The Highlight methods only paint their own row. They rely on ShowExplanation having reset the
// others first, which keeps a single row highlighted.
void TForm1::HighlightStretchRow() {
    PaintRadioRow(HighlightColor, StretchPanel, StretchLabel, stretchButtons);
}
void TForm1::HighlightSpeedRow() {
    PaintRadioRow(HighlightColor, SpeedPanel, SpeedLabel, speedButtons);
}
void TForm1::HighlightPunchRow() {
    PaintNumericRow(HighlightColor, punchRow_);
}
void TForm1::HighlightDeadBandRow() {
    PaintRadioRow(HighlightColor, DeadBandPanel, DeadBandLabel, deadBandButtons);
}
void TForm1::HighlightDampingRow() {
    PaintRadioRow(HighlightColor, DunpingPanel, DampingLabel, dunpingButtons);
}
void TForm1::HighlightProtectionTimerRow() {
    PaintNumericRow(HighlightColor, failSafeRow_);
}
void TForm1::HighlightLimitRow() {
    PaintNumericRow(HighlightColor, limitRow_);
}

// Builds the whole panel anew at each call: colours reset, pictures hidden, then one picture, one
// row and the text set. For kPicturePunch that leaves PulsePunchPicture visible and the punch row
// highlighted, whatever was shown before.
void TForm1::ShowExplanation(int pictureIndex, int textIndex) {
    ResetRowColors();
    // In the order of TPictureIndex.
    TImage* const pictures[] = {DefaultPicture,    PulseStretchPicture,  PulseSpeed,
                                PulsePunchPicture, DeadBandWidthPicture, DunpingPicture,
                                DefaultPicture,    LimitPicture};
    // Names each picture once, while the table above holds DefaultPicture twice. A picture left
    // out here would stay visible beside the next one.
    for (TImage* p : {DefaultPicture, PulseStretchPicture, PulseSpeed, PulsePunchPicture,
                      DeadBandWidthPicture, DunpingPicture, LimitPicture})
        p->hide();
    // The test guards the table access. An index outside it shows no picture and highlights no
    // row, but the text is still set.
    if (pictureIndex >= kPictureLogo && pictureIndex <= kPictureLimit)
        pictures[pictureIndex]->show();
    // kPictureLogo falls to the default branch: the reset above has already left the rows in their
    // normal colour.
    switch (pictureIndex) {
        case kPicturePulseStretch:
            HighlightStretchRow();
            break;
        case kPictureSpeed:
            HighlightSpeedRow();
            break;
        case kPicturePunch:
            HighlightPunchRow();
            break;
        case kPictureDeadBandWidth:
            HighlightDeadBandRow();
            break;
        case kPictureDamping:
            HighlightDampingRow();
            break;
        case kPictureProtectionTimer:
            HighlightProtectionTimerRow();
            break;
        case kPictureLimit:
            HighlightLimitRow();
            break;
        default:
            break;
    }
    // RunCommand writes its final status to the same label, so the next explanation shown replaces
    // that status.
    StaticText1->SetCaption(ExplanationText(textIndex));
}

// Enter handlers only show the explanation. Their MouseEnter counterparts also move the focus, so
// that pointer and focus do not point at different controls.
void TForm1::StretchButton1Enter(QObject*) {
    ShowExplanation(kPicturePulseStretch, kTextPulseStretch);
}
void TForm1::StretchButton1MouseEnter(QObject*) {
    ShowExplanation(kPicturePulseStretch, kTextPulseStretch);
    // The focus goes to the button matching the recorded value, not to the one under the pointer,
    // so passing over the row does not pick another button.
    FocusButtonFor(stretchButtons, ExServo->Stretch);
}
void TForm1::SpeedButton1Enter(QObject*) {
    ShowExplanation(kPictureSpeed, kTextSpeed);
}
void TForm1::SpeedButton1MouseEnter(QObject*) {
    ShowExplanation(kPictureSpeed, kTextSpeed);
    FocusButtonFor(speedButtons, ExServo->Speed);
}
void TForm1::PunchEditEnter(QObject*) {
    ShowExplanation(kPicturePunch, kTextPunch);
}
void TForm1::PunchEditMouseEnter(QObject*) {
    ShowExplanation(kPicturePunch, kTextPunch);
    // With the focus in the edit box, the arrow and Enter keys act on this row as soon as the
    // pointer is over it.
    PunchEdit->setFocus();
}
void TForm1::DeadBandButton1Enter(QObject*) {
    ShowExplanation(kPictureDeadBandWidth, kTextDeadBandWidth);
}
void TForm1::DeadBandButton1MouseEnter(QObject*) {
    ShowExplanation(kPictureDeadBandWidth, kTextDeadBandWidth);
    FocusButtonFor(deadBandButtons, ExServo->DeadBand);
}
void TForm1::DunpingButton1Enter(QObject*) {
    ShowExplanation(kPictureDamping, kTextDamping);
}
void TForm1::DunpingButton1MouseEnter(QObject*) {
    ShowExplanation(kPictureDamping, kTextDamping);
    // Relies on the record and the row agreeing, which DunpingButton1Click keeps up by storing the
    // checked button's number.
    FocusButtonFor(dunpingButtons, ExServo->Damping);
}
void TForm1::FailSafeEditEnter(QObject*) {
    ShowExplanation(kPictureProtectionTimer, kTextProtectionTimer);
}
void TForm1::FailSafeEditMouseEnter(QObject*) {
    ShowExplanation(kPictureProtectionTimer, kTextProtectionTimer);
    // This row shares DefaultPicture with the logo, so its highlight and text are what set it
    // apart.
    FailSafeEdit->setFocus();
}
void TForm1::LimitEditEnter(QObject*) {
    ShowExplanation(kPictureLimit, kTextLimit);
}
void TForm1::LimitEditMouseEnter(QObject*) {
    ShowExplanation(kPictureLimit, kTextLimit);
    LimitEdit->setFocus();
}
void TForm1::ReadButtonMouseEnter(QObject*) {
    ShowExplanation(kPictureLogo, kTextRead);
    ReadButton->setFocus();
}
void TForm1::WriteButtonEnter(QObject*) {
    ShowExplanation(kPictureLogo, kTextProgram);
}
void TForm1::WriteButtonMouseEnter(QObject*) {
    ShowExplanation(kPictureLogo, kTextProgram);
    WriteButton->setFocus();
}
void TForm1::AllResetButtonEnter(QObject*) {
    ShowExplanation(kPictureLogo, kTextErase);
}
void TForm1::AllResetButtonMouseEnter(QObject*) {
    ShowExplanation(kPictureLogo, kTextErase);
    AllResetButton->setFocus();
}
void TForm1::ColorBtn11Enter(QObject*) {
    ShowExplanation(kPictureLogo, kTextLoad);
}
void TForm1::ColorBtn11MouseEnter(QObject*) {
    ShowExplanation(kPictureLogo, kTextLoad);
    ColorBtn11->setFocus();
}
void TForm1::ColorBtn10Enter(QObject*) {
    ShowExplanation(kPictureLogo, kTextSave);
}
void TForm1::ColorBtn10MouseEnter(QObject*) {
    ShowExplanation(kPictureLogo, kTextSave);
    ColorBtn10->setFocus();
}
void TForm1::CloseButtonEnter(QObject*) {
    ShowExplanation(kPictureLogo, kTextExit);
}
void TForm1::CloseButtonMouseEnter(QObject*) {
    ShowExplanation(kPictureLogo, kTextExit);
    CloseButton->setFocus();
}
void TForm1::CommPortNumberEnter(QObject*) {
    ShowExplanation(kPictureLogo, kTextCommPort);
}
void TForm1::CommPortNumberMouseEnter(QObject*) {
    ShowExplanation(kPictureLogo, kTextCommPort);
    CommPortNumber->setFocus();
}
void TForm1::TargetButton1Enter(QObject*) {
    ShowExplanation(kPictureLogo, kTextTarget);
}
// The focus follows the checked target rather than the button pointed at, so hovering does not
// suggest another choice. With neither checked it stays where it was.
void TForm1::TargetButton1MouseEnter(QObject*) {
    ShowExplanation(kPictureLogo, kTextTarget);
    if (TargetButton1->isChecked())
        TargetButton1->setFocus();
    if (TargetButton2->isChecked())
        TargetButton2->setFocus();
}
// Clears the panel and nothing more: radio rows store their value on the click, whereas the edit
// boxes' leave handlers must also commit typed text.
void TForm1::StretchButton1MouseLeave(QObject*) {
    ShowExplanation(kPictureLogo, kTextEmpty);
}
