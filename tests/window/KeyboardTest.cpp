/*
 * Tests how the window is worked from the keyboard: Tab order around buttons that disable
 * themselves, text selection in edit boxes, arrow keys in radio rows and port names typed into the
 * combo box. Most keys are sent to the window by Press and Type, so the focus decides who gets
 * them, and the results are read from the focus, the controls and the settings in Servo(). Each
 * fixture derives from Keyboard, whose SetUp makes COM1 lead nowhere before the form is used.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include "controls/ColorBtn.h"
#include "controls/ComboBox2.h"
#include "controls/Edit2.h"
#include "controls/Panel2.h"
#include "controls/RadioButton2.h"
#include "platform/ui/MouseTracker.h"
#include "support/BoxAnswerer.h"
#include "support/WindowFixture.h"

namespace {

// Keys go to the window, which hands them to whatever has the focus, as the
// keyboard's do.
void Press(TForm1& f, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(f.windowHandle(), key, modifiers);
}

// Sends one key per character to whatever has the focus at that moment. toLatin1 limits the text
// to Latin-1 characters.
void Type(TForm1& f, const QString& text) {
    for (QChar c : text) QTest::keyClick(f.windowHandle(), c.toLatin1());
}

// Naming the lost focus "(none)" lets tests compare it like any other result.
QString FocusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

class Keyboard : public WindowFixture {
  protected:
    // COM1 leads nowhere: a command started by mistake warns instead of opening
    // a device of the machine.
    void SetUp() override {
        WindowFixture::SetUp();
        // The folder has to exist before a link can be made in it. The link itself may point to a
        // path that does not exist.
        QDir(folder.path()).mkpath(QStringLiteral("ports"));
        QFile::link(folder.path() + QStringLiteral("/no-such-device"),
                    folder.path() + QStringLiteral("/ports/COM1"));
    }
};

// start plus presses gives the top of the range: 40 + 10 = 50 for the limit, 8 + 2 = 10 for punch
// and protection timer.
struct RangeEndCase {
    const char* name;
    void (TForm1::*apply)(int);
    int start;
    int presses;  // Space presses that reach the end of the range
    const char* edit;
    const char* inc;
    const char* row;
    const char* tabTo;  // Tab afterwards goes on from the disabled button
};

class StepAtRangeEnd : public Keyboard, public ::testing::WithParamInterface<RangeEndCase> {};

// Space on the focused increase button steps the value up until the button is disabled while it
// still has the focus. The focus must then rest nowhere, yet the window has to remember the place
// for the next Tab.
TEST_P(StepAtRangeEnd, LeavesNoControlFocusedAndTabGoesOnFromThere) {
    const RangeEndCase& c = GetParam();
    TForm1& f = ShownForm();
    (f.*c.apply)(c.start);
    auto* edit = f.findChild<QWidget*>(QString::fromLatin1(c.edit));
    auto* inc = f.findChild<QWidget*>(QString::fromLatin1(c.inc));
    auto* row = f.findChild<TPanel2*>(QString::fromLatin1(c.row));
    edit->setFocus(Qt::TabFocusReason);
    Press(f, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), inc);
    // Taken after the start value is applied, so the checks below can show that the other two rows
    // did not move.
    const TExServo before = f.Servo();

    // With no answers given, it serves here to record a box that opens against expectation.
    BoxAnswerer boxes(&f, {});
    for (int i = 0; i < c.presses; ++i) Press(f, Qt::Key_Space);
    EXPECT_FALSE(inc->isEnabled());
    EXPECT_EQ(FocusName(), QStringLiteral("(none)"));
    EXPECT_EQ(QApplication::activeWindow(), &f);
    // No other control was entered: the row stays the one explained.
    EXPECT_EQ(row->Color(), clLime);
    for (TPanel2* p : {f.StretchPanel, f.SpeedPanel, f.PunchPanel, f.DeadBandPanel, f.DunpingPanel,
                       f.FailSafePanel, f.LimitPanel})
        if (p != row) {
            EXPECT_NE(p->Color(), clLime) << p->objectName().toStdString();
        }

    // With nothing focused, neither key may find its way to a command button.
    Press(f, Qt::Key_Space);
    Press(f, Qt::Key_Return);
    QTest::qWait(20);
    // GoogleTest evaluates the streamed message only on failure, so seen[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(boxes.seen.empty()) << "a command ran: " << boxes.seen[0].text.toStdString();
    // The std::string makes this a comparison of characters instead of pointers. The row under
    // test must stand at the end of its range, where limit index 50 means a LimitHigh of 2200.
    EXPECT_EQ(f.Servo().LimitHigh, c.inc == std::string("LimitInc") ? 2200 : before.LimitHigh);
    EXPECT_EQ(f.Servo().Punch, c.inc == std::string("PunchInc") ? 10 : before.Punch);
    EXPECT_EQ(f.Servo().ProtectionTimer,
              c.inc == std::string("FailSafeInc") ? 10 : before.ProtectionTimer);

    // After PunchInc, for example, Tab must reach DeadBandButton2 and not start over at the
    // window's first stop.
    Press(f, Qt::Key_Tab);
    EXPECT_EQ(FocusName(), QString::fromLatin1(c.tabTo));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, StepAtRangeEnd, ::testing::Values(
    RangeEndCase{"limit", &TForm1::ApplyLimit, 40, 10, "LimitEdit", "LimitInc", "LimitPanel", "ReadButton"},
    RangeEndCase{"punch", &TForm1::ApplyPunch, 8, 2, "PunchEdit", "PunchInc", "PunchPanel", "DeadBandButton2"},
    RangeEndCase{"protectionTimer", &TForm1::ApplyProtectionTimer, 8, 2, "FailSafeEdit", "FailSafeInc", "FailSafePanel", "LimitDec"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Keyboard, BacktabFromADisabledButtonGoesToTheControlBeforeIt) {
    TForm1& f = ShownForm();
    f.ApplyPunch(9);
    f.PunchInc->setFocus(Qt::TabFocusReason);
    // One step from 9 to 10 reaches the end of the range and disables the button.
    Press(f, Qt::Key_Space);
    ASSERT_EQ(FocusName(), QStringLiteral("(none)"));
    Press(f, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), QStringLiteral("PunchEdit"));
}

// The selection is seen by its effect: a typed digit replaces the whole text, so "7" becomes "8"
// and not "78" or "87".
TEST_F(Keyboard, AnEditBoxGettingTheFocusSelectsItsText) {
    TForm1& f = ShownForm();
    f.ApplyPunch(7);
    f.ApplyProtectionTimer(5);
    f.ApplyLimit(50);

    // By the pointer entering the row.
    TMouseTracker::Instance()->PointerOver(f.PunchEdit);
    ASSERT_EQ(QApplication::focusWidget(), f.PunchEdit);
    Type(f, QStringLiteral("8"));
    EXPECT_EQ(f.PunchEdit->text(), QStringLiteral("8"));

    // By Tab.
    f.FailSafeDec->setFocus(Qt::TabFocusReason);
    Press(f, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.FailSafeEdit);
    Type(f, QStringLiteral("3"));
    EXPECT_EQ(f.FailSafeEdit->text(), QStringLiteral("3"));

    // By a click beside the text.
    f.ReadButton->setFocus();
    // The click lands 4 pixels from the right edge, past the digits. The focus was moved to
    // ReadButton first, so it is the click that brings it here.
    QTest::mouseClick(f.LimitEdit, Qt::LeftButton, {},
                      QPoint(f.LimitEdit->width() - 4, f.LimitEdit->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), f.LimitEdit);
    Type(f, QStringLiteral("9"));
    EXPECT_EQ(f.LimitEdit->text(), QStringLiteral("9"));

    // A click on the text puts the caret there.
    f.ApplyLimit(50);
    f.ReadButton->setFocus();
    // Looks for the first x at which the caret would land at position 1, between the 5 and the 0
    // of "50". A 7 typed there gives "570", whereas a selected text would have become "7".
    int between = -1;
    for (int x = 0; x < f.LimitEdit->width() && between < 0; ++x)
        if (f.LimitEdit->cursorPositionAt(QPoint(x, f.LimitEdit->height() / 2)) == 1)
            between = x;
    ASSERT_GE(between, 0);
    QTest::mouseClick(f.LimitEdit, Qt::LeftButton, {}, QPoint(between, f.LimitEdit->height() / 2));
    Type(f, QStringLiteral("7"));
    EXPECT_EQ(f.LimitEdit->text(), QStringLiteral("570"));

    // Moving the focus away still commits nothing.
    EXPECT_EQ(f.Servo().ProtectionTimer, 5);
    EXPECT_EQ(LimitIndex(f.Servo()), 50);
}

struct ArrowCase {
    const char* name;
    const char* row;  // the parent of the buttons
    int from;         // 1-based
    Qt::Key key;
    int to;
};

class RadioArrows : public Keyboard, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(RadioArrows, MoveToTheNeighbourWrappingAndCheckIt) {
    const ArrowCase& c = GetParam();
    TForm1& f = ShownForm();
    // The 1-based numbers of a case count the buttons in the order of the panel's child list.
    QList<TRadioButton2*> buttons = f.findChild<QWidget*>(QString::fromLatin1(c.row))
                                        ->findChildren<TRadioButton2*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(buttons.size(), 2);
    // Done before the counters go in, so that neither call can be counted as a click.
    buttons[c.from - 1]->SetChecked(true);
    buttons[c.from - 1]->setFocus();
    std::vector<int> clicks(std::size_t(buttons.size()), 0);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // The wrapper keeps a copy of the bound handler and calls it after counting, so the
        // settings still follow the click.
        TNotifyEvent original = buttons[i]->OnClick;
        buttons[i]->OnClick = [&clicks, i, original](QObject* s) {
            ++clicks[std::size_t(i)];
            RaiseEvent(original, s);
        };
    }
    Press(f, c.key);
    EXPECT_EQ(QApplication::focusWidget(), buttons[c.to - 1]);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // One arrow key must leave one button checked and raise one OnClick, on the target. The
        // button that was left stays silent.
        EXPECT_EQ(buttons[i]->isChecked(), i == c.to - 1) << i + 1;
        EXPECT_EQ(clicks[std::size_t(i)], i == c.to - 1 ? 1 : 0) << i + 1;
    }
    if (QString::fromLatin1(c.row) == QStringLiteral("StretchPanel")) {
        EXPECT_EQ(f.Servo().Stretch, c.to);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, RadioArrows, ::testing::Values(
    ArrowCase{"downToNext", "StretchPanel", 1, Qt::Key_Down, 2},
    ArrowCase{"rightToNext", "StretchPanel", 2, Qt::Key_Right, 3},
    ArrowCase{"downWrapsToFirst", "StretchPanel", 3, Qt::Key_Down, 1},
    ArrowCase{"upToPrevious", "StretchPanel", 3, Qt::Key_Up, 2},
    ArrowCase{"leftWrapsToLast", "StretchPanel", 1, Qt::Key_Left, 3},
    ArrowCase{"deadBandUpWraps", "DeadBandPanel", 1, Qt::Key_Up, 5},
    ArrowCase{"targetRight", "Panel1", 1, Qt::Key_Right, 2},
    ArrowCase{"targetRightWraps", "Panel1", 2, Qt::Key_Right, 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct TypedPortCase {
    const char* name;
    QString typed;
    int selected;  // the item selected afterwards (0-based)
};

class TypedPort : public Keyboard, public ::testing::WithParamInterface<TypedPortCase> {};

TEST_P(TypedPort, LeavingTheBoxSelectsTheNamedItemOrRestoresTheSelectedOne) {
    const TypedPortCase& c = GetParam();
    TForm1& f = ShownForm();
    // Starting at COM2 keeps a restored selection (1) apart from a fall back to the first item
    // (0).
    f.CommPortNumber->SetItemIndex(1);
    f.CommPortNumber->setFocus(Qt::TabFocusReason);
    // Selecting all and pressing Backspace empties the box, so the typed text stands alone in it.
    f.CommPortNumber->lineEdit()->selectAll();
    QTest::keyClick(f.CommPortNumber->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(f.CommPortNumber->lineEdit(), c.typed);
    f.TargetButton1->setFocus(Qt::TabFocusReason);
    // Leaving the box settles the text. " c o m 7 " selects index 6, as case and blanks do not
    // matter, while COM9 names no item and brings back COM2.
    EXPECT_EQ(f.CommPortNumber->ItemIndex(), c.selected);
    EXPECT_EQ(f.CommPortNumber->currentText(), f.CommPortNumber->itemText(c.selected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, TypedPort, ::testing::Values(
    TypedPortCase{"exact", QStringLiteral("COM3"), 2},
    TypedPortCase{"caseAndBlanks", QStringLiteral(" c o m 7 "), 6},
    TypedPortCase{"noSuchPort", QStringLiteral("COM9"), 1},
    TypedPortCase{"words", QStringLiteral("my cable"), 1},
    TypedPortCase{"empty", QString(), 1},
    TypedPortCase{"long", QString(3000, QLatin1Char('7')), 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
