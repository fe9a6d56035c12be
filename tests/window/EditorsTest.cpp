/*
 * Drives the servo settings rows of the main form through their setters, step buttons, keys and
 * mouse-leave handlers, then compares the record in Servo() with what the controls display. The
 * central check is ExpectRowsAgree, which derives the expected radio buttons, pictures and enabled
 * states from the record alone. Edit boxes are checked apart from it, because they may hold typed
 * text that has not been committed. Single cases come first, then a table of key presses, and last
 * a random run that mixes the operations and repeats the central check after each one.
 */
#include <QTest>
#include <random>

#include "controls/ColorBtn.h"
#include "controls/Edit2.h"
#include "controls/RadioButton2.h"
#include "pictures/ImageView_u.h"
#include "platform/ui/Image.h"
#include "support/WindowFixture.h"

namespace {

// Renders the expected picture with the draw function given by the caller, on an image that has
// nothing to do with the form. Equality with the form's picture thus shows that the form drew the
// right value, not that the drawing itself looks right.
QImage Drawn(void (*draw)(TImage&, int), int value) {
    TImage reference;
    reference.resize(250, 150);
    draw(reference, value);
    return reference.Picture();
}

// Gives the 1-based number of the checked button, the numbering the record uses. No checked button
// gives 0 and several give a negative count, so buttons 1 and 3 together return -2, which matches
// no valid setting.
template <std::size_t N>
int CheckedNumber(const std::array<TRadioButton2*, N>& buttons) {
    int checked = 0, count = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked()) {
            checked = int(i) + 1;
            ++count;
        }
    return count == 1 ? checked : -count;
}

// The invariant of the rows: controls and pictures agree with the record.
void ExpectRowsAgree(TForm1& f) {
    const TExServo& s = f.Servo();
    EXPECT_EQ(CheckedNumber(f.stretchButtons), s.Stretch);
    EXPECT_EQ(CheckedNumber(f.speedButtons), s.Speed);
    EXPECT_EQ(CheckedNumber(f.deadBandButtons), s.DeadBand);
    EXPECT_EQ(CheckedNumber(f.dunpingButtons), s.Damping);
    EXPECT_EQ(f.PulseStretchPicture->Picture(), Drawn(DrawStretchPicture, s.Stretch));
    EXPECT_EQ(f.PulseSpeed->Picture(), Drawn(DrawSpeedPicture, s.Speed));
    EXPECT_EQ(f.DeadBandWidthPicture->Picture(), Drawn(DrawDeadBandPicture, s.DeadBand));
    EXPECT_EQ(f.DunpingPicture->Picture(), Drawn(DrawDampingPicture, s.Damping));
    EXPECT_EQ(f.PulsePunchPicture->Picture(), Drawn(DrawPunchPicture, s.Punch));
    EXPECT_EQ(f.LimitPicture->Picture(), Drawn(DrawLimitPicture, LimitIndex(s)));
    // A step button is enabled only while there is room to move in its direction: punch and timer
    // run from 1 to 10, the limit index from 0 to 50.
    EXPECT_EQ(f.PunchDec->isEnabled(), s.Punch > 1);
    EXPECT_EQ(f.PunchInc->isEnabled(), s.Punch < 10);
    EXPECT_EQ(f.FailSafeDec->isEnabled(), s.ProtectionTimer > 1);
    EXPECT_EQ(f.FailSafeInc->isEnabled(), s.ProtectionTimer < 10);
    EXPECT_EQ(f.LimitDec->isEnabled(), LimitIndex(s) > 0);
    EXPECT_EQ(f.LimitInc->isEnabled(), LimitIndex(s) < 50);
    // The two limits lie symmetrically around 1500, as in 1700/1300 at index 0 and 2200/800 at
    // index 50.
    EXPECT_EQ(s.LimitHigh + s.LimitLow, 3000);
}

// Holds only after a commit or a setter call. Text typed and not yet committed may differ from the
// record, so this is not part of ExpectRowsAgree.
void ExpectEditsShowRecord(TForm1& f) {
    EXPECT_EQ(f.PunchEdit->text(), QString::number(f.Servo().Punch));
    EXPECT_EQ(f.FailSafeEdit->text(), QString::number(f.Servo().ProtectionTimer));
    EXPECT_EQ(f.LimitEdit->text(), QString::number(LimitIndex(f.Servo())));
}

using Editors = WindowFixture;

TEST_F(Editors, RadioSettersFallBackToOne) {
    TForm1& f = Form();
    for (int bad : {0, 4, -1}) {
        // Starting from 2 makes the fallback visible; a 1 left from the round before would prove
        // nothing.
        f.ApplyStretch(2);
        f.ApplyStretch(bad);
        EXPECT_EQ(f.Servo().Stretch, 1) << bad;
    }
    f.ApplyDamping(2);
    f.ApplyDamping(3);
    EXPECT_EQ(f.Servo().Damping, 1);
    f.ApplySpeed(2);
    f.ApplyDeadBand(5);
    ExpectRowsAgree(f);
}

TEST_F(Editors, RadioSetterWithCheckedValueStillRaisesClickOnce) {
    TForm1& f = Form();
    f.ApplyDeadBand(4);
    int clicks = 0;
    // The wrapper counts and then calls the original handler, so the form still handles the click
    // as usual. Index 3 is the button for value 4.
    TNotifyEvent original = f.deadBandButtons[3]->OnClick;
    f.deadBandButtons[3]->OnClick = [&](QObject* s) {
        ++clicks;
        original(s);
    };
    f.ApplyDeadBand(4);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.Servo().DeadBand, 4);
    ExpectRowsAgree(f);
}

TEST_F(Editors, ClickingARadioButtonStoresItsNumber) {
    TForm1& f = ShownForm();
    // Index 1 is the button for value 2.
    QTest::mouseClick(f.speedButtons[1], Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_EQ(f.Servo().Speed, 2);
    QTest::mouseClick(f.dunpingButtons[1], Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_EQ(f.Servo().Damping, 2);
    ExpectRowsAgree(f);
}

TEST_F(Editors, NumericSettersKeepStoredValueOnBadInput) {
    TForm1& f = Form();
    f.ApplyPunch(5);
    const QImage before = f.PulsePunchPicture->Picture();
    for (int bad : {11, -1, 0}) {
        // The junk text shows that a refused value also rewrites the box from the record: 5 comes
        // back each time.
        f.PunchEdit->setText(QStringLiteral("junk"));
        f.ApplyPunch(bad);
        EXPECT_EQ(f.Servo().Punch, 5);
        EXPECT_EQ(f.PunchEdit->text(), QStringLiteral("5"));
    }
    EXPECT_EQ(f.PulsePunchPicture->Picture(), before);
    f.ApplyProtectionTimer(15);
    EXPECT_EQ(f.Servo().ProtectionTimer, 10);

    // One index step is worth 10 on each side: index 0 is 1700/1300, and index 50 is 2200/800.
    f.ApplyLimit(0);
    EXPECT_EQ(f.Servo().LimitHigh, 1700);
    EXPECT_EQ(f.Servo().LimitLow, 1300);
    EXPECT_FALSE(f.LimitDec->isEnabled());
    f.ApplyLimit(50);
    EXPECT_EQ(f.Servo().LimitLow, 800);
    EXPECT_FALSE(f.LimitInc->isEnabled());
    f.LimitEdit->setText(QStringLiteral("77"));
    // 51 is past the end, so index 50 stays and replaces the 77 in the box.
    f.ApplyLimit(51);
    EXPECT_EQ(f.Servo().LimitHigh, 2200);
    EXPECT_EQ(f.LimitEdit->text(), QStringLiteral("50"));
    // The high value decides and the low one follows from it: 3000 - 1750 = 1250, not the 1000
    // passed in.
    f.ApplyLimitPair(1750, 1000);
    EXPECT_EQ(f.Servo().LimitHigh, 1750);
    EXPECT_EQ(f.Servo().LimitLow, 1250);
    ExpectRowsAgree(f);
    ExpectEditsShowRecord(f);
}

TEST_F(Editors, StepButtonsMoveByOneAndStopAtTheEnds) {
    TForm1& f = ShownForm();
    f.ApplyPunch(2);
    QTest::mouseClick(f.PunchDec, Qt::LeftButton);
    EXPECT_EQ(f.Servo().Punch, 1);
    EXPECT_FALSE(f.PunchDec->isEnabled());
    // Leaving the end of the range must enable the opposite button again.
    QTest::mouseClick(f.PunchInc, Qt::LeftButton);
    EXPECT_EQ(f.Servo().Punch, 2);
    EXPECT_TRUE(f.PunchDec->isEnabled());

    f.ApplyLimit(1);
    QTest::mouseClick(f.LimitDec, Qt::LeftButton);
    EXPECT_EQ(f.Servo().LimitHigh, 1700);
    EXPECT_EQ(f.Servo().LimitLow, 1300);
    EXPECT_EQ(f.LimitEdit->text(), QStringLiteral("0"));
    EXPECT_FALSE(f.LimitDec->isEnabled());

    f.ApplyProtectionTimer(9);
    QTest::mouseClick(f.FailSafeInc, Qt::LeftButton);
    EXPECT_EQ(f.Servo().ProtectionTimer, 10);
    EXPECT_FALSE(f.FailSafeInc->isEnabled());
    ExpectRowsAgree(f);
}

// A click on a step button ignores the typed 8 and goes from the stored 3 to 4. The arrow keys
// differ: they start from the text in the box, as the EditKeys cases show.
TEST_F(Editors, StepStartsFromRecordNotFromTypedText) {
    TForm1& f = ShownForm();
    f.ApplyPunch(3);
    f.PunchEdit->setText(QStringLiteral("8"));
    QTest::mouseClick(f.PunchInc, Qt::LeftButton);
    EXPECT_EQ(f.Servo().Punch, 4);
    EXPECT_EQ(f.PunchEdit->text(), QStringLiteral("4"));
}

TEST_F(Editors, RowLeftAtZeroStepsIntoRange) {
    TForm1& f = Form();
    // An unusable last-settings line leaves the new record's 0 in place.
    f.Servo().Punch = 0;
    // Writing to the record directly bypasses the setters, so the buttons do not follow. They are
    // enabled by hand below.
    f.Servo().ProtectionTimer = 0;
    f.PunchDec->setEnabled(true);
    f.FailSafeInc->setEnabled(true);
    // Even a step down from 0 ends at 1, the lowest valid value.
    f.PunchDecClick(f.PunchDec);
    EXPECT_EQ(f.Servo().Punch, 1);
    EXPECT_FALSE(f.PunchDec->isEnabled());
    f.FailSafeIncClick(f.FailSafeInc);
    EXPECT_EQ(f.Servo().ProtectionTimer, 1);
    ExpectRowsAgree(f);

    // Nor does a step called at the end of its range leave it.
    f.ApplyPunch(10);
    // The handler is called directly because a disabled button would not pass on a mouse click.
    f.PunchIncClick(f.PunchInc);
    EXPECT_EQ(f.Servo().Punch, 10);
    f.ApplyLimit(0);
    f.LimitDecClick(f.LimitDec);
    EXPECT_EQ(f.Servo().LimitHigh, 1700);
    EXPECT_EQ(f.Servo().LimitLow, 1300);
    ExpectRowsAgree(f);
}

// One key press in one box: the start value is applied, the typed text replaces what the box
// shows, and the key follows.
struct KeyCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* edit;  // PunchEdit, FailSafeEdit or LimitEdit
    int start;         // value applied first
    const char* typed;
    Qt::Key key;
    int value;         // the record's value afterwards (Limit: the index)
    const char* text;  // the box's text afterwards
};

class EditKeys : public WindowFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeys, StepOrCommitFromTypedText) {
    const KeyCase& c = GetParam();
    TForm1& f = ShownForm();
    // Found by object name, so the table's strings must match the names the form gives its boxes.
    TEdit2* edit = f.findChild<TEdit2*>(QString::fromLatin1(c.edit));
    ASSERT_NE(edit, nullptr);
    const bool limit = edit == f.LimitEdit;
    const bool timer = edit == f.FailSafeEdit;
    if (limit)
        f.ApplyLimit(c.start);
    else if (timer)
        f.ApplyProtectionTimer(c.start);
    else
        f.ApplyPunch(c.start);
    edit->setFocus();
    // Must come after the setter above, which writes its own value into the box.
    edit->setText(QString::fromLatin1(c.typed));
    QTest::keyClick(edit, c.key);
    const int value = limit   ? LimitIndex(f.Servo())
                      : timer ? f.Servo().ProtectionTimer
                              : f.Servo().Punch;
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
    ExpectRowsAgree(f);
}

// Arrow keys step from the typed number: 7 and Up store 8. At the end of the range, 10 and Up
// change neither record nor text, while 15 and Down in the timer box is still too high at 14 and
// brings back the stored 6. Enter commits a valid number or restores the stored one. Unreadable
// text stays put on an arrow key, except that Up in the limit box goes to index 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditKeys,
    ::testing::Values(KeyCase{"punchAbcUp", "PunchEdit", 4, "abc", Qt::Key_Up, 4, "abc"},
                      KeyCase{"punchAbcDown", "PunchEdit", 4, "abc", Qt::Key_Down, 4, "abc"},
                      KeyCase{"punchAbcEnter", "PunchEdit", 4, "abc", Qt::Key_Return, 4, "4"},
                      KeyCase{"punchTypedUp", "PunchEdit", 4, "7", Qt::Key_Up, 8, "8"},
                      KeyCase{"punch10Up", "PunchEdit", 4, "10", Qt::Key_Up, 4, "10"},
                      KeyCase{"punch1Down", "PunchEdit", 4, "1", Qt::Key_Down, 4, "1"},
                      KeyCase{"punch0Up", "PunchEdit", 4, "0", Qt::Key_Up, 1, "1"},
                      KeyCase{"punchEnterCommits", "PunchEdit", 4, "9", Qt::Key_Enter, 9, "9"},
                      KeyCase{"punchNegativeEnter", "PunchEdit", 4, "-3", Qt::Key_Return, 4, "4"},
                      KeyCase{"timer15Down", "FailSafeEdit", 6, "15", Qt::Key_Down, 6, "6"},
                      KeyCase{"timerTypedDown", "FailSafeEdit", 6, "3", Qt::Key_Down, 2, "2"},
                      KeyCase{"limitAbcUp", "LimitEdit", 20, "abc", Qt::Key_Up, 0, "0"},
                      KeyCase{"limitAbcDown", "LimitEdit", 20, "abc", Qt::Key_Down, 20, "abc"},
                      KeyCase{"limit50Up", "LimitEdit", 20, "50", Qt::Key_Up, 20, "50"},
                      KeyCase{"limitTypedDown", "LimitEdit", 20, "31", Qt::Key_Down, 30, "30"},
                      KeyCase{"limitEnter", "LimitEdit", 20, " 12", Qt::Key_Return, 12, "12"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editors, MouseLeavingAnEditCommitsItsText) {
    TForm1& f = Form();
    f.ApplyPunch(4);
    f.PunchEdit->setText(QStringLiteral("abc"));
    // Leaving the box acts like Enter: unreadable text gives way to the stored 4, while the valid
    // numbers below are stored.
    f.PunchEditMouseLeave(f.PunchEdit);
    EXPECT_EQ(f.PunchEdit->text(), QStringLiteral("4"));
    f.LimitEdit->setText(QStringLiteral("25"));
    f.LimitEditMouseLeave(f.LimitEdit);
    EXPECT_EQ(LimitIndex(f.Servo()), 25);
    f.FailSafeEdit->setText(QStringLiteral("3"));
    f.FailSafeEditMouseLeave(f.FailSafeEdit);
    EXPECT_EQ(f.Servo().ProtectionTimer, 3);
    ExpectRowsAgree(f);
}

TEST_F(Editors, ProtectionTimerNeverTouchesAPicture) {
    TForm1& f = ShownForm();
    std::vector<QImage> before;
    for (TImage* p : f.findChildren<TImage*>()) before.push_back(p->Picture());
    f.ApplyProtectionTimer(3);
    QTest::mouseClick(f.FailSafeInc, Qt::LeftButton);
    QTest::mouseClick(f.FailSafeDec, Qt::LeftButton);
    f.FailSafeEdit->setText(QStringLiteral("7"));
    QTest::keyClick(f.FailSafeEdit, Qt::Key_Return);
    // The widget tree is unchanged, so findChildren returns the images in the same order and the
    // index pairs each with its own snapshot.
    std::size_t i = 0;
    for (TImage* p : f.findChildren<TImage*>())
        EXPECT_EQ(p->Picture(), before[i++]) << p->objectName().toStdString();
}

TEST_F(Editors, RandomOperationsKeepTheRowsConsistent) {
    TForm1& f = ShownForm();
    // The fixed seed makes a failing run repeatable with the same build. Another standard library
    // may map the numbers differently.
    std::mt19937 random(20261218);
    // -3 to 60 reaches below and above every row's range, so refused values and fallbacks occur
    // along with valid ones.
    std::uniform_int_distribution<int> pick(0, 9), value(-3, 60);
    TColorBtn* const steps[] = {f.PunchDec,    f.PunchInc, f.FailSafeDec,
                                f.FailSafeInc, f.LimitDec, f.LimitInc};
    TEdit2* const edits[] = {f.PunchEdit, f.FailSafeEdit, f.LimitEdit};
    const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return};
    for (int i = 0; i < 300; ++i) {
        switch (pick(random)) {
            case 0:
                f.ApplyStretch(value(random));
                break;
            case 1:
                f.ApplySpeed(value(random));
                break;
            case 2:
                f.ApplyDeadBand(value(random));
                break;
            case 3:
                f.ApplyDamping(value(random));
                break;
            case 4:
                f.ApplyPunch(value(random));
                break;
            case 5:
                // The high value runs from -120 to 2400 in steps of 40, on both sides of the valid
                // 1700 to 2200.
                f.ApplyLimitPair(value(random) * 40, value(random) * 25);
                break;
            case 6:
                // The chosen button may be disabled at the end of its range; the click then has no
                // effect.
                QTest::mouseClick(steps[random() % 6], Qt::LeftButton);
                break;
            case 7: {
                TEdit2* e = edits[random() % 3];
                e->setText(QString::number(value(random)));
                QTest::keyClick(e, keys[random() % 3]);
                break;
            }
            case 8:
                f.ApplyProtectionTimer(value(random));
                break;
            default:
                f.ApplyLimit(value(random));
                break;
        }
        // Uncommitted typed text aside, the invariant holds after every operation.
        ExpectRowsAgree(f);
        // Stops at the first broken operation, since later mismatches would only be consequences,
        // and reports its index.
        if (HasFailure()) {
            ADD_FAILURE() << "after operation " << i;
            break;
        }
    }
    // The agreement check compares controls with the record, whatever the record holds, so the
    // punch range needs its own check.
    EXPECT_GE(f.Servo().Punch, 1);
    EXPECT_LE(f.Servo().Punch, 10);
}

}  // namespace
