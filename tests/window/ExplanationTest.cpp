/*
 * Checks the explanation area of the window: one picture, at most one green row and a text, which
 * change as the pointer or the focus moves. Observe reads that state off the form, and ExpectShown
 * compares it with a picture name, a row name and a text number. The Pointing cases raise a
 * control's bound mouse event and follow the focus it moves, while the Handler cases call one
 * TForm1 member on a blanked area to see its effect alone. A random walk with a fixed seed comes
 * last and checks rules that must hold after each step.
 */
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTest>
#include <random>

#include "controls/Bevel2.h"
#include "controls/ColorBtn.h"
#include "controls/ComboBox2.h"
#include "controls/Edit2.h"
#include "controls/Panel2.h"
#include "controls/RadioButton2.h"
#include "link/LinkTexts.h"
#include "platform/ui/Image.h"
#include "platform/ui/MouseTracker.h"
#include "support/WindowFixture.h"
#include "window/ExplanationTexts.h"

namespace {

// What the explanation area shows: the one visible picture, the green rows
// (panels named) and the text.
struct Shown {
    // Names of the visible pictures joined with "+", or empty when none is visible, so a single
    // plain name means exactly one picture.
    QString picture;
    // Object names in the order of the rows in the window, from top to bottom.
    QStringList greenRows;
    QString text;
};

// isVisibleTo asks whether a picture would show if the form were on screen, so this also works
// before the window is shown. A second visible picture is not dropped: DefaultPicture and
// LimitPicture together give "DefaultPicture+LimitPicture", which equals no expected name and
// fails the comparison.
Shown Observe(TForm1& f) {
    Shown s;
    for (TImage* p : {f.DefaultPicture, f.PulseStretchPicture, f.PulseSpeed, f.PulsePunchPicture,
                      f.DeadBandWidthPicture, f.DunpingPicture, f.LimitPicture})
        if (p->isVisibleTo(&f))
            s.picture += (s.picture.isEmpty() ? QString() : QStringLiteral("+")) + p->objectName();
    // A row counts as green by its panel's own colour; the labels and buttons inside it are not
    // looked at.
    for (TPanel2* p : {f.StretchPanel, f.SpeedPanel, f.PunchPanel, f.DeadBandPanel, f.DunpingPanel,
                       f.FailSafePanel, f.LimitPanel})
        if (p->Color() == clLime)
            s.greenRows << p->objectName();
    s.text = f.StaticText1->Caption();
    return s;
}

// An empty picture stands for no visible picture and a null row for no green row, while text is an
// index for ExplanationText. The EXPECTs carry on after a failure, so one run reports each part
// that differs.
void ExpectShown(TForm1& f, const char* picture, const char* row, int text) {
    const Shown s = Observe(f);
    EXPECT_EQ(s.picture, QString::fromLatin1(picture));
    EXPECT_EQ(s.greenRows, row ? QStringList{QString::fromLatin1(row)} : QStringList{});
    EXPECT_EQ(s.text, ExplanationText(text));
}

using Explanation = WindowFixture;

TEST_F(Explanation, TextsAreExactWithFullWidthDigitsAndCrLf) {
    // Text 0 is the empty one that goes with the plain logo, which is why the loop below starts at
    // 1.
    EXPECT_TRUE(ExplanationText(0).isEmpty());
    EXPECT_EQ(ExplanationText(1),
              QString::fromUtf8("【PulseStrerch】\r\n 保持特性の設定\r\n  １(Low) ～ ３(High)"));
    // Splitting at CR LF makes index 2 the third line, the one that holds the range of values.
    EXPECT_EQ(ExplanationText(6).split(QStringLiteral("\r\n")).at(2),
              QString::fromUtf8(" １(Min) ～ 10(Max)"));
    EXPECT_EQ(ExplanationText(7).split(QStringLiteral("\r\n")).at(2),
              QString::fromUtf8("  ０(Min) ～ 50(Max)"));
    for (int i = 1; i < kExplanationCount; ++i) {
        const QString& t = ExplanationText(i);
        // U+3010 is the opening bracket 【 of the heading.
        EXPECT_TRUE(t.startsWith(QChar(0x3010))) << i;
        EXPECT_FALSE(t.endsWith(QLatin1Char('\n'))) << i;
        // Equal counts mean that each line feed has its carriage return in front of it; a lone
        // line feed would raise only the left side.
        EXPECT_EQ(t.count(QLatin1Char('\n')), t.count(QStringLiteral("\r\n"))) << i;
        // The heading's closing bracket ends its line, and the line after it is indented by a
        // space.
        EXPECT_TRUE(t.contains(QStringLiteral("】\r\n "))) << i;
    }
    EXPECT_TRUE(ExplanationText(10).startsWith(QStringLiteral("【Erase】")));
    // U+FF5E is the full-width tilde; the look-alike wave dash U+301C would fail here.
    EXPECT_TRUE(ExplanationText(3).contains(QChar(0xFF5E)));
}

// Puts the numbered texts and the kText messages into the real StaticText1, so that its own font
// and width decide whether a line wraps.
TEST_F(Explanation, EveryTextKeepsItsOwnLinesInTheTextPanel) {
    TForm1& f = ShownForm();
    QStringList texts;
    for (int i = 1; i < kExplanationCount; ++i) texts << ExplanationText(i);
    for (const char* t : {kTextReadComplete, kTextWriteComplete, kTextResetComplete,
                          kTextCheckServo, kTextCheckAdapter, kTextFailed})
        texts << QString::fromUtf8(t);
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        f.StaticText1->SetCaption(text);
        // Wrapping would make the text taller than it is with room to spare.
        EXPECT_EQ(f.StaticText1->heightForWidth(f.StaticText1->width()),
                  f.StaticText1->heightForWidth(10000));
        // Not wrapping is not enough: the lines must also fit the control's height, or the last
        // one would be cut off.
        EXPECT_LE(f.StaticText1->heightForWidth(f.StaticText1->width()), f.StaticText1->height());
    }
}

// The cursor is placed while the form is not yet on screen, and the test does not move it again.
// The row under the resting pointer must be entered all the same.
TEST_F(Explanation, APointerRestingOnARowAtStartEntersItOnceTheWindowIsShown) {
    TForm1& f = Form();
    // Where the Punch row lies once the window is centred on the desktop.
    const QPoint origin =
        QGuiApplication::primaryScreen()->availableGeometry().center() - f.rect().center();
    // The form is 572 by 303, so its centre is (285, 151), and origin is the desktop's centre less
    // that. The Punch row covers x 1 to 303 and y 65 to 89 of the form, so (280, 77) falls inside
    // it, to the right of its last button.
    QCursor::setPos(origin + QPoint(280, 77));
    ShownForm();
    // Gives events queued by showing the window time to arrive before the result is read.
    QTest::qWait(20);
    ExpectShown(f, "PulsePunchPicture", "PunchPanel", 3);
    EXPECT_EQ(QApplication::focusWidget(), f.PunchEdit);
}

// Showing the window puts the focus on the checked stretch button, the third one at factory
// settings, and the display changes from the logo to that row's explanation.
TEST_F(Explanation, BeforeActivationShowsLogoThenFocusShowsPulseStretch) {
    TForm1& f = Form();
    ExpectShown(f, "DefaultPicture", nullptr, 0);
    ShownForm();
    EXPECT_EQ(QApplication::focusWidget(), f.stretchButtons[2]);
    ExpectShown(f, "PulseStretchPicture", "StretchPanel", 1);
}

// One mouse event on one control and what it should leave behind. Controls are given by object
// name for findChild, and a null row means that no row is green.
struct PointCase {
    const char* name;
    const char* control;
    bool leave;  // raise the control's mouse-leave instead of its mouse-enter
    const char* picture;
    const char* row;
    int text;
    const char* focus;  // the control that has the focus afterwards, or nullptr
};

class Pointing : public WindowFixture, public ::testing::WithParamInterface<PointCase> {};

// findChild returns a plain QObject, from which dynamic_cast reaches the THoverEvents part of the
// control. The result is the address of the event member, so the caller can tell a control without
// hover events (null) from one whose event has no handler.
TNotifyEvent* MouseEvent(QObject* c, bool leave) {
    auto* h = dynamic_cast<THoverEvents*>(c);
    return h ? (leave ? &h->OnMouseLeave : &h->OnMouseEnter) : nullptr;
}

// Raises the event as the window has bound it, so the wiring is tested along with the handler.
// Entering a row moves the focus to its edit box or its checked radio button, not always to the
// control under the pointer: SpeedButton1 leads to SpeedButton3, since Speed starts at 3, and
// PunchDec leads to PunchEdit.
TEST_P(Pointing, ShowsPictureTextRowAndMovesFocus) {
    const PointCase& c = GetParam();
    TForm1& f = ShownForm();
    // Damping starts at 1. Setting it to 2 shows that the row focuses its checked button and not
    // simply its first; dampingFocusesChecked relies on this and expects DunpingButton2.
    f.ApplyDamping(2);
    QObject* control = f.findChild<QObject*>(QString::fromLatin1(c.control));
    ASSERT_NE(control, nullptr);
    TNotifyEvent* event = MouseEvent(control, c.leave);
    ASSERT_NE(event, nullptr);
    ASSERT_TRUE(*event) << "no handler bound";
    (*event)(control);
    ExpectShown(f, c.picture, c.row, c.text);
    // A null focus skips the check; it does not claim that nothing is focused.
    if (c.focus) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Pointing, ::testing::Values(
    PointCase{"stretchPanel", "StretchPanel", false, "PulseStretchPicture", "StretchPanel", 1, "StretchButton3"},
    PointCase{"speedButton", "SpeedButton1", false, "PulseSpeed", "SpeedPanel", 2, "SpeedButton3"},
    PointCase{"punchDecFocusesEdit", "PunchDec", false, "PulsePunchPicture", "PunchPanel", 3, "PunchEdit"},
    PointCase{"deadBand", "DeadBandPanel", false, "DeadBandWidthPicture", "DeadBandPanel", 4, "DeadBandButton2"},
    PointCase{"dampingFocusesChecked", "DunpingPanel", false, "DunpingPicture", "DunpingPanel", 5, "DunpingButton2"},
    PointCase{"protectionTimerShowsLogo", "FailSafePanel", false, "DefaultPicture", "FailSafePanel", 6, "FailSafeEdit"},
    PointCase{"limitInc", "LimitInc", false, "LimitPicture", "LimitPanel", 7, "LimitEdit"},
    PointCase{"read", "ReadButton", false, "DefaultPicture", nullptr, 8, "ReadButton"},
    PointCase{"program", "WriteButton", false, "DefaultPicture", nullptr, 9, "WriteButton"},
    PointCase{"resetIsErase", "AllResetButton", false, "DefaultPicture", nullptr, 10, "AllResetButton"},
    PointCase{"load", "ColorBtn11", false, "DefaultPicture", nullptr, 11, "ColorBtn11"},
    PointCase{"save", "ColorBtn10", false, "DefaultPicture", nullptr, 12, "ColorBtn10"},
    PointCase{"exit", "CloseButton", false, "DefaultPicture", nullptr, 13, "CloseButton"},
    PointCase{"port", "CommPortNumber", false, "DefaultPicture", nullptr, 14, nullptr},
    PointCase{"target", "TargetButton2", false, "DefaultPicture", nullptr, 15, "TargetButton1"},
    PointCase{"leaveRow", "LimitPanel", true, "DefaultPicture", nullptr, 0, nullptr},
    PointCase{"leaveButton", "ReadButton", true, "DefaultPicture", nullptr, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Every enter, hover and leave handler called on its own, on the factory
// settings. The control the handler would focus has the focus already, so no
// other handler runs after it and the result is the handler's own.
struct HandlerCase {
    const char* name;
    // Called directly through the form with control as the argument, so the event bindings take no
    // part.
    void (TForm1::*handler)(QObject*);
    const char* control;  // a control the handler is bound to
    const char* focused;  // focused beforehand and afterwards, or nullptr
    const char* picture;
    const char* row;
    int text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HandlerCase. Without it a case would be printed as the raw bytes of the struct.
void PrintTo(const HandlerCase& c, std::ostream* os) {
    *os << c.name;
}

class Handler : public WindowFixture, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(Handler, ShowsItsPictureRowAndText) {
    const HandlerCase& c = GetParam();
    TForm1& f = ShownForm();
    // The argument need not be the control in the handler's name: StretchButton1Enter is given
    // StretchButton2 here, as one handler serves the whole row.
    QWidget* control = f.findChild<QWidget*>(QString::fromLatin1(c.control));
    ASSERT_NE(control, nullptr);
    QWidget* focused = c.focused ? f.findChild<QWidget*>(QString::fromLatin1(c.focused)) : nullptr;
    if (c.focused) {
        ASSERT_NE(focused, nullptr);
        // The focus has to move before the area is blanked, because gaining it can run the
        // control's own enter handler and fill the area.
        focused->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focused);
    }
    // No picture, no row and no text: whatever the handler shows is its own.
    f.ShowExplanation(-1, 0);
    // Proves the blank start; without it a handler that does nothing could pass on an explanation
    // left from before.
    ExpectShown(f, "", nullptr, 0);
    (f.*c.handler)(control);
    ExpectShown(f, c.picture, c.row, c.text);
    if (focused) {
        EXPECT_EQ(QApplication::focusWidget(), focused);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Handler, ::testing::Values(
    HandlerCase{"StretchEnter", &TForm1::StretchButton1Enter, "StretchButton2", nullptr, "PulseStretchPicture", "StretchPanel", 1},
    HandlerCase{"StretchMouseEnter", &TForm1::StretchButton1MouseEnter, "StretchPanel", "StretchButton3", "PulseStretchPicture", "StretchPanel", 1},
    HandlerCase{"SpeedEnter", &TForm1::SpeedButton1Enter, "SpeedButton1", nullptr, "PulseSpeed", "SpeedPanel", 2},
    HandlerCase{"SpeedMouseEnter", &TForm1::SpeedButton1MouseEnter, "SpeedButton2", "SpeedButton3", "PulseSpeed", "SpeedPanel", 2},
    HandlerCase{"PunchEnter", &TForm1::PunchEditEnter, "PunchEdit", nullptr, "PulsePunchPicture", "PunchPanel", 3},
    HandlerCase{"PunchMouseEnter", &TForm1::PunchEditMouseEnter, "PunchInc", "PunchEdit", "PulsePunchPicture", "PunchPanel", 3},
    HandlerCase{"DeadBandEnter", &TForm1::DeadBandButton1Enter, "DeadBandButton5", nullptr, "DeadBandWidthPicture", "DeadBandPanel", 4},
    HandlerCase{"DeadBandMouseEnter", &TForm1::DeadBandButton1MouseEnter, "DeadBandPanel", "DeadBandButton2", "DeadBandWidthPicture", "DeadBandPanel", 4},
    HandlerCase{"DampingEnter", &TForm1::DunpingButton1Enter, "DunpingButton2", nullptr, "DunpingPicture", "DunpingPanel", 5},
    HandlerCase{"DampingMouseEnter", &TForm1::DunpingButton1MouseEnter, "DunpingButton2", "DunpingButton1", "DunpingPicture", "DunpingPanel", 5},
    HandlerCase{"ProtectionTimerEnter", &TForm1::FailSafeEditEnter, "FailSafeEdit", nullptr, "DefaultPicture", "FailSafePanel", 6},
    HandlerCase{"ProtectionTimerMouseEnter", &TForm1::FailSafeEditMouseEnter, "FailSafeDec", "FailSafeEdit", "DefaultPicture", "FailSafePanel", 6},
    HandlerCase{"LimitEnter", &TForm1::LimitEditEnter, "LimitEdit", nullptr, "LimitPicture", "LimitPanel", 7},
    HandlerCase{"LimitMouseEnter", &TForm1::LimitEditMouseEnter, "LimitPanel", "LimitEdit", "LimitPicture", "LimitPanel", 7},
    HandlerCase{"ReadMouseEnter", &TForm1::ReadButtonMouseEnter, "ReadButton", "ReadButton", "DefaultPicture", nullptr, 8},
    HandlerCase{"ProgramEnter", &TForm1::WriteButtonEnter, "WriteButton", nullptr, "DefaultPicture", nullptr, 9},
    HandlerCase{"ProgramMouseEnter", &TForm1::WriteButtonMouseEnter, "WriteButton", "WriteButton", "DefaultPicture", nullptr, 9},
    HandlerCase{"ResetEnter", &TForm1::AllResetButtonEnter, "AllResetButton", nullptr, "DefaultPicture", nullptr, 10},
    HandlerCase{"ResetMouseEnter", &TForm1::AllResetButtonMouseEnter, "AllResetButton", "AllResetButton", "DefaultPicture", nullptr, 10},
    HandlerCase{"LoadEnter", &TForm1::ColorBtn11Enter, "ColorBtn11", nullptr, "DefaultPicture", nullptr, 11},
    HandlerCase{"LoadMouseEnter", &TForm1::ColorBtn11MouseEnter, "ColorBtn11", "ColorBtn11", "DefaultPicture", nullptr, 11},
    HandlerCase{"SaveEnter", &TForm1::ColorBtn10Enter, "ColorBtn10", nullptr, "DefaultPicture", nullptr, 12},
    HandlerCase{"SaveMouseEnter", &TForm1::ColorBtn10MouseEnter, "ColorBtn10", "ColorBtn10", "DefaultPicture", nullptr, 12},
    HandlerCase{"ExitEnter", &TForm1::CloseButtonEnter, "CloseButton", nullptr, "DefaultPicture", nullptr, 13},
    HandlerCase{"ExitMouseEnter", &TForm1::CloseButtonMouseEnter, "CloseButton", "CloseButton", "DefaultPicture", nullptr, 13},
    HandlerCase{"PortEnter", &TForm1::CommPortNumberEnter, "CommPortNumber", nullptr, "DefaultPicture", nullptr, 14},
    HandlerCase{"PortMouseEnter", &TForm1::CommPortNumberMouseEnter, "CommPortNumber", "CommPortNumber", "DefaultPicture", nullptr, 14},
    HandlerCase{"TargetEnter", &TForm1::TargetButton1Enter, "TargetButton2", nullptr, "DefaultPicture", nullptr, 15},
    HandlerCase{"TargetMouseEnter", &TForm1::TargetButton1MouseEnter, "TargetButton2", "TargetButton1", "DefaultPicture", nullptr, 15},
    HandlerCase{"Leave", &TForm1::StretchButton1MouseLeave, "SpeedPanel", nullptr, "DefaultPicture", nullptr, 0},
    HandlerCase{"PunchEditLeave", &TForm1::PunchEditMouseLeave, "PunchEdit", nullptr, "DefaultPicture", nullptr, 0},
    HandlerCase{"ProtectionTimerEditLeave", &TForm1::FailSafeEditMouseLeave, "FailSafeEdit", nullptr, "DefaultPicture", nullptr, 0},
    HandlerCase{"LimitEditLeave", &TForm1::LimitEditMouseLeave, "LimitEdit", nullptr, "DefaultPicture", nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Explanation, TabToReadChangesNothingButTabToProgramExplains) {
    TForm1& f = ShownForm();
    // The start leaves the PulseStretch row explained. Going back to the logo with text 0 gives a
    // known state from which a change by ReadButton would show.
    f.ShowExplanation(0, 0);
    f.ReadButton->setFocus(Qt::TabFocusReason);
    ExpectShown(f, "DefaultPicture", nullptr, 0);
    f.WriteButton->setFocus(Qt::TabFocusReason);
    ExpectShown(f, "DefaultPicture", nullptr, 9);
}

TEST_F(Explanation, EditBoxesStayWhiteWhileTheirRowIsGreen) {
    TForm1& f = ShownForm();
    // Read while the Punch row is not the explained one, so this is the box's normal background.
    const QColor white = f.PunchEdit->palette().color(QPalette::Base);
    f.PunchEditMouseEnter(f.PunchEdit);
    EXPECT_EQ(f.PunchPanel->Color(), clLime);
    // The row's colour spreads to the button and the label inside the panel but has to stop at the
    // edit box.
    EXPECT_EQ(f.PunchDec->Color(), clLime);
    EXPECT_EQ(f.PunchLabel->Color(), clLime);
    EXPECT_EQ(f.PunchEdit->palette().color(QPalette::Base), white);
    f.ShowExplanation(0, 0);
    EXPECT_EQ(f.PunchDec->Color(), clBtnFace);
}

// Moving from the box onto the panel around it gives a leave and then an enter. The leave handler
// brings back the logo, so the row ends up explained only because the enter comes second.
TEST_F(Explanation, LeavingEditForItsPanelEndsWithTheRowsExplanation) {
    TForm1& f = ShownForm();
    f.ApplyPunch(6);
    f.PunchEdit->setText(QStringLiteral("abc"));
    // The edit's leave, then the panel's enter.
    f.PunchEdit->OnMouseLeave(f.PunchEdit);
    f.PunchPanel->OnMouseEnter(f.PunchPanel);
    // "abc" is no punch value, so leaving the box puts back the value in force, 6.
    EXPECT_EQ(f.PunchEdit->text(), QStringLiteral("6"));
    ExpectShown(f, "PulsePunchPicture", "PunchPanel", 3);
}

}  // namespace

namespace {

// A random walk that checks the same rules after each of 400 steps. They are ASSERTs, so the walk
// stops at the first step that breaks one and the message gives its number.
TEST_F(Explanation, AnyPointerMovesClicksAndKeysLeaveTheWindowConsistent) {
    TForm1& f = ShownForm();
    TMouseTracker* tracker = TMouseTracker::Instance();
    ASSERT_NE(tracker, nullptr);
    // Everything the pointer can be over, the window itself included; no command
    // buttons, which would open ports and dialogs.
    std::vector<QWidget*> places = {&f,
                                    f.Bevel21,
                                    f.Label14,
                                    f.Label15,
                                    f.StaticText1,
                                    f.DefaultPicture,
                                    f.CommPortNumber,
                                    f.Panel1,
                                    f.TargetButton1,
                                    f.TargetButton2};
    // findChildren also brings in the labels, radio buttons, step buttons and edit boxes inside
    // each row, disabled ones included.
    for (TPanel2* row : {f.StretchPanel, f.SpeedPanel, f.PunchPanel, f.DeadBandPanel,
                         f.DunpingPanel, f.FailSafePanel, f.LimitPanel}) {
        places.push_back(row);
        for (QWidget* child : row->findChildren<QWidget*>()) places.push_back(child);
    }
    // The fixed seed repeats the same walk on each run. Taking remainders instead of using a
    // standard distribution keeps it equal across libraries too, since the standard fixes the
    // output of mt19937 but not that of the distributions.
    std::mt19937 random(181226);
    const Qt::Key keys[] = {Qt::Key_Up,  Qt::Key_Down,  Qt::Key_Return,
                            Qt::Key_Tab, Qt::Key_Space, Qt::Key_5};
    for (int i = 0; i < 400; ++i) {
        QWidget* w = places[random() % places.size()];
        // Two of the four outcomes are pointer moves, so about half of the steps move the pointer
        // and the rest are split between clicks and keys.
        switch (random() % 4) {
            case 0:
            case 1:
                tracker->PointerOver(w);
                break;
            case 2:
                // For labels, panels and disabled buttons the step passes without a click. The
                // point (4, 8) is near the left edge, halfway down a button 17 pixels high.
                if (qobject_cast<QAbstractButton*>(w) && w->isEnabled())
                    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 8));
                break;
            default: {
                // Tab may reach the command buttons; they are not pressed here.
                QWidget* focused = QApplication::focusWidget();
                // Command buttons sit directly on the form and step buttons inside a row, so the
                // parent tells them apart although both are TColorBtn. While a command button has
                // the focus even Tab is held back, until a pointer move or a click takes the focus
                // elsewhere.
                const bool command =
                    focused && focused->parentWidget() == &f && qobject_cast<TColorBtn*>(focused);
                if (focused && !command)
                    QTest::keyClick(focused, keys[random() % std::size(keys)]);
                break;
            }
        }
        const Shown s = Observe(f);
        // No "+" and a name that is not empty together mean exactly one visible picture.
        ASSERT_EQ(s.picture.count(QLatin1Char('+')), 0)
            << "step " << i << ": " << s.picture.toStdString();
        ASSERT_FALSE(s.picture.isEmpty()) << "step " << i;
        ASSERT_LE(s.greenRows.size(), 1) << "step " << i;
        // Settings count from 1 and the button arrays from 0, so a Stretch of 3 must find
        // stretchButtons[2] checked.
        const TExServo& r = f.Servo();
        ASSERT_TRUE(f.stretchButtons[std::size_t(r.Stretch) - 1]->isChecked()) << "step " << i;
        ASSERT_TRUE(f.speedButtons[std::size_t(r.Speed) - 1]->isChecked()) << "step " << i;
        ASSERT_TRUE(f.deadBandButtons[std::size_t(r.DeadBand) - 1]->isChecked()) << "step " << i;
        ASSERT_TRUE(f.dunpingButtons[std::size_t(r.Damping) - 1]->isChecked()) << "step " << i;
        ASSERT_TRUE(IsPunchValue(r.Punch) && IsProtectionTimerValue(r.ProtectionTimer) &&
                    IsLimitIndex(LimitIndex(r)))
            << "step " << i;
        // The two limits lie at equal distances from 1500; the factory pair, 2200 and 800, gives
        // this sum as well.
        ASSERT_EQ(r.LimitHigh + r.LimitLow, 3000);
    }
}

}  // namespace
