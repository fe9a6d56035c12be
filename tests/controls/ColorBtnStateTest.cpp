/*
 * Checks the state a colour button keeps and how it reacts, not its exact drawing. Covered are the
 * values at creation, the face colour taken from the parent, the repaint after a property change,
 * and the default-button state, keys and clicks inside a real window. Repaints are counted by a
 * TPaintCounter on the button, which needs a shown window and time for events to run. The window
 * tests move the focus between two colour buttons, an edit field and an ordinary button and look
 * at what changes.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <functional>
#include <ostream>
#include <string>

#include "ButtonProbes.h"
#include "PaintCounter.h"
#include "controls/ColorBtn.h"
#include "platform/ui/StdCtrls.h"

namespace {

// SetterRepaintTest relies on several of these values: its setCurrent functions pass them as
// literals, so a changed default has to be changed there too.
TEST(ColorBtnState, ValuesAtCreation) {
    TColorBtn button;
    EXPECT_EQ(button.size(), QSize(75, 25));
    EXPECT_TRUE(button.CaptionLines().isEmpty());
    EXPECT_EQ(button.Color(), clWindow) << "no parent to take the colour from";
    EXPECT_EQ(button.CapAlignH(), haCenter);
    EXPECT_EQ(button.CapAlignV(), vaCenter);
    EXPECT_EQ(button.ButtonStyle(), bsStd);
    EXPECT_TRUE(button.CapFixed());
    EXPECT_TRUE(button.Focusline());
    EXPECT_EQ(button.CapOffsetH(), 0);
    EXPECT_EQ(button.CapOffsetV(), 0);
    EXPECT_EQ(button.FrameColor(), clWindowFrame);
    EXPECT_EQ(button.EdgeHighlight(), clBtnHighlight);
    EXPECT_EQ(button.EdgeShadow(), clBtnShadow);
    EXPECT_FALSE(button.DefaultActive());
    EXPECT_FALSE(button.MouseOver());
    EXPECT_EQ(button.focusPolicy(), Qt::StrongFocus) << "a tab stop";
}

TEST(ColorBtnState, ColourFollowsTheParentUntilSet) {
    TPanel panel;
    panel.SetColor(clLime);
    // Declared after the panel so that it is destroyed first and leaves its parent. The other way
    // round, the panel would delete a child that lives on the stack.
    TColorBtn button(&panel);
    EXPECT_EQ(button.Color(), clLime);
    // The pixel (10, 10) is inside the frame and the button has no caption, so it shows the plain
    // face.
    EXPECT_EQ(QColor(Render(button, false, false).pixel(10, 10)), ToQColor(clLime));

    panel.SetColor(clYellow);
    EXPECT_EQ(button.Color(), clYellow);

    button.SetColor(clRed);
    panel.SetColor(clLime);
    EXPECT_EQ(button.Color(), clRed) << "its own colour once set";
}

// ---- Repainting ---------------------------------------------------------------

struct SetterCase {
    const char* name;
    // Must pass the value the button already has when the test calls it; anything else repaints
    // and fails the first check.
    std::function<void(TColorBtn&)> setCurrent;
    std::function<void(TColorBtn&)> setOther;
};

void PrintTo(const SetterCase& c, std::ostream* os) {
    *os << c.name;
}

class SetterRepaintTest : public ::testing::TestWithParam<SetterCase> {};

// Sets a property to its current value, which must cause no paint, and then to a new one, which
// must. The first half can only wait and see, so it gives a needless repaint 20 ms to show up; the
// second ends as soon as a paint arrives, or after five seconds.
TEST_P(SetterRepaintTest, OnlyAChangedValueRepaints) {
    QWidget window;
    window.resize(100, 50);
    auto* button = new TColorBtn(&window);
    // Set before the window is shown, so that its repaint is over before counting. The
    // CaptionLines case passes the same two strings as its current value.
    button->SetCaptionLines({QStringLiteral("one"), QStringLiteral("two")});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TPaintCounter paints(button);
    QTest::qWait(20);
    // The baseline is read after a pause, since paints from showing the window may still be on
    // their way.
    const int settled = paints.Count();

    GetParam().setCurrent(*button);
    QTest::qWait(20);
    EXPECT_EQ(paints.Count(), settled) << "the current value again";

    GetParam().setOther(*button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.Count() > settled; }, 5000)) << "a new value";
}

INSTANTIATE_TEST_SUITE_P(
    Properties, SetterRepaintTest,
    ::testing::Values(SetterCase{"CaptionLines",
                                 [](TColorBtn& b) {
                                     b.SetCaptionLines({"one", "two"});
                                 },
                                 [](TColorBtn& b) {
                                     // Same number of lines and same first line, so a comparison
                                     // that stopped at either would miss the change.
                                     b.SetCaptionLines({"one", "three"});
                                 }},
                      SetterCase{"Color", [](TColorBtn& b) { b.SetColor(b.Color()); },
                                 [](TColorBtn& b) { b.SetColor(clLime); }},
                      SetterCase{"CapAlignH", [](TColorBtn& b) { b.SetCapAlignH(haCenter); },
                                 [](TColorBtn& b) { b.SetCapAlignH(haLeft); }},
                      SetterCase{"CapAlignV", [](TColorBtn& b) { b.SetCapAlignV(vaCenter); },
                                 [](TColorBtn& b) { b.SetCapAlignV(vaBottom); }},
                      SetterCase{"ButtonStyle", [](TColorBtn& b) { b.SetButtonStyle(bsStd); },
                                 [](TColorBtn& b) { b.SetButtonStyle(bsIELike); }},
                      SetterCase{"CapFixed", [](TColorBtn& b) { b.SetCapFixed(true); },
                                 [](TColorBtn& b) { b.SetCapFixed(false); }},
                      SetterCase{"Focusline", [](TColorBtn& b) { b.SetFocusline(true); },
                                 [](TColorBtn& b) { b.SetFocusline(false); }},
                      SetterCase{"CapOffsetH", [](TColorBtn& b) { b.SetCapOffsetH(0); },
                                 [](TColorBtn& b) { b.SetCapOffsetH(2); }},
                      SetterCase{"CapOffsetV", [](TColorBtn& b) { b.SetCapOffsetV(0); },
                                 [](TColorBtn& b) { b.SetCapOffsetV(-1); }},
                      SetterCase{"FrameColor", [](TColorBtn& b) { b.SetFrameColor(clWindowFrame); },
                                 [](TColorBtn& b) { b.SetFrameColor(clRed); }},
                      SetterCase{"EdgeHighlight",
                                 [](TColorBtn& b) { b.SetEdgeHighlight(clBtnHighlight); },
                                 [](TColorBtn& b) { b.SetEdgeHighlight(clRed); }},
                      SetterCase{"EdgeShadow", [](TColorBtn& b) { b.SetEdgeShadow(clBtnShadow); },
                                 [](TColorBtn& b) { b.SetEdgeShadow(clRed); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Focus, default button, keys and clicks ---------------------------------------

class ColorBtnWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_.resize(300, 100);
        first_ = new TColorBtn(&window_);
        second_ = new TColorBtn(&window_);
        // The buttons are 75 wide, so the second covers columns 80 to 154 and the ordinary one
        // starts clear of it at 160; the edit field lies below the 25-pixel row.
        second_->move(80, 0);
        edit_ = new TEdit(&window_);
        edit_->move(0, 40);
        plain_ = new TButton(&window_);
        plain_->move(160, 0);
        // Counts clicks on the first button alone.
        first_->OnClick = [this](QObject*) { ++clicks_; };
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    // Waits until the focus has really arrived. A failed wait marks the test as failed but returns
    // from this helper only, so the caller runs on.
    void Focus(QWidget* control) {
        control->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }));
    }

    // Owns the four controls as their parent and deletes them with itself.
    QWidget window_;
    TColorBtn* first_ = nullptr;
    TColorBtn* second_ = nullptr;
    TEdit* edit_ = nullptr;
    TButton* plain_ = nullptr;
    int clicks_ = 0;
};

TEST_F(ColorBtnWindowTest, DefaultActiveFollowsTheFocus) {
    Focus(first_);
    EXPECT_TRUE(first_->DefaultActive());
    EXPECT_FALSE(second_->DefaultActive());

    Focus(second_);
    EXPECT_FALSE(first_->DefaultActive());
    EXPECT_TRUE(second_->DefaultActive());

    Focus(edit_);
    EXPECT_FALSE(first_->DefaultActive());
    EXPECT_FALSE(second_->DefaultActive()) << "no Default button";

    second_->setDefault(true);
    // The default state must be away from the second button before counting starts, so that its
    // return is the one change to be painted.
    Focus(first_);
    TPaintCounter paints(second_);
    // Called directly, not through Focus, which could let events run. A count of 1 without a turn
    // of the event loop shows that the repaint is immediate and not queued.
    edit_->setFocus();
    EXPECT_TRUE(second_->DefaultActive()) << "the Default button while the focus is on no button";
    EXPECT_EQ(paints.Count(), 1) << "repainted at once";
    EXPECT_FALSE(first_->DefaultActive());

    // An ordinary TButton takes the default state away just as a colour button does.
    Focus(plain_);
    EXPECT_FALSE(second_->DefaultActive()) << "another button has the focus";
}

TEST_F(ColorBtnWindowTest, SpaceAndEnterClickTheFocusedButton) {
    Focus(first_);
    QTest::keyClick(first_, Qt::Key_Space);
    EXPECT_EQ(clicks_, 1) << "Space";
    QTest::keyClick(first_, Qt::Key_Return);
    EXPECT_EQ(clicks_, 2) << "Enter";
    QTest::keyClick(first_, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks_, 3) << "keypad Enter";
    // Press and release are sent apart here: the button goes down first, and the click comes with
    // the release, so the count stays at 3 in between.
    QTest::keyPress(first_, Qt::Key_Space);
    EXPECT_TRUE(first_->isDown()) << "pressed while Space is held";
    EXPECT_EQ(clicks_, 3);
    QTest::keyRelease(first_, Qt::Key_Space);
    EXPECT_EQ(clicks_, 4);
}

TEST_F(ColorBtnWindowTest, DoubleClickClicksTwice) {
    const QPoint centre = first_->rect().center();
    QTest::mousePress(first_, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(first_, Qt::LeftButton, {}, centre);
    // The second press arrives as a double-click event. If the button did not treat it as a press,
    // the last release would complete nothing and the count would stay at 1.
    QTest::mouseDClick(first_, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(first_, Qt::LeftButton, {}, centre);
    EXPECT_EQ(clicks_, 2);
}

}  // namespace
