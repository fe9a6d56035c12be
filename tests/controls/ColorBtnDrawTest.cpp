/*
 * Draws colour buttons into an image and checks single pixels or the bounding box of one colour.
 * Prepare gives the face, frame and edges colours that cannot be confused, the test sets the
 * properties under study, and Render calls the button's drawing directly with the selected and
 * focused states passed in. Caption places are compared with the same text drawn plainly by
 * PlainInk, so no glyph sizes are written down. Most of this works without a visible window, but
 * the focus rectangle also depends on the default-button state, so FocusLineTest shows a window
 * and waits for the real focus.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <ostream>
#include <string>
#include <vector>

#include "ButtonProbes.h"
#include "controls/ColorBtn.h"

namespace {

// Pixels run from 0 to 74 across and 0 to 24 down; the probe tables hold these numbers literally,
// so they must change together with the size.
constexpr int kWidth = 75;
constexpr int kHeight = 25;
// Line height of the font in the caption cases. An even 12 in an odd 25 leaves 13, so centring has
// to round: 13 / 2 gives 6.
constexpr int kTextHeight = 12;

// A 75 x 25 button with distinct plain colours and no caption.
void Prepare(TColorBtn& button) {
    button.resize(kWidth, kHeight);
    button.SetColor(kFace);
    button.SetFrameColor(kFrame);
    button.SetEdgeHighlight(kHighlight);
    button.SetEdgeShadow(kShadow);
}

// ---- Frames -------------------------------------------------------------------

struct Probe {
    int x, y;
    char part;  // F frame, H highlight, S shadow, . face
};

// One button state and the pixels to look at. The name also becomes the test's name, so it has to
// be unique and made of letters and digits.
struct FrameCase {
    const char* name;
    TButtonStyle style;
    bool selected, focused, mouseOver;
    std::vector<Probe> probes;
};

// The dot falls to the default branch, as would a letter not listed here, so such a probe expects
// the face colour.
QRgb PartColor(char part) {
    switch (part) {
        case 'F':
            return Rgb(kFrame);
        case 'H':
            return Rgb(kHighlight);
        case 'S':
            return Rgb(kShadow);
        default:
            return Rgb(kFace);
    }
}

// GoogleTest finds this by the argument's type and prints the name in messages; without it the
// case would appear as raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameTest : public ::testing::TestWithParam<FrameCase> {};

// Probes sit mainly at corners and next to them, where lines overlap and the drawing order shows.
// Focus pushes the raised frame in by one pixel: in StdNormal the shadow line is at (73, 10), in
// StdFocused at (72, 10), because the outline now takes column 74 and the frame's own right edge
// column 73.
TEST_P(FrameTest, EdgesHaveTheirColours) {
    const FrameCase& c = GetParam();
    TColorBtn button;
    Prepare(button);
    button.SetButtonStyle(c.style);
    if (c.mouseOver)
        SendMouseNotification(&button, TMouseNotification::MouseEnter);
    // Hover is a state of the button, unlike selected and focused, which are passed to the
    // drawing. Checked first, so that a lost notification is not mistaken for a wrong frame.
    ASSERT_EQ(button.MouseOver(), c.mouseOver);

    const QImage image = Render(button, c.selected, c.focused);
    for (const Probe& p : c.probes)
        EXPECT_EQ(QColor(image.pixel(p.x, p.y)), QColor(PartColor(p.part)))
            << "at (" << p.x << ", " << p.y << ") expected part " << p.part;
}

// Right column x = 74, bottom row y = 24.
INSTANTIATE_TEST_SUITE_P(
    Styles, FrameTest,
    ::testing::Values(
        // Raised: light top and left, frame-coloured right and bottom (they take the
        // top-right and bottom-left corners), an inner shadow line inside those.
        FrameCase{"StdNormal",
                  bsStd,
                  false,
                  false,
                  false,
                  {{0, 0, 'H'},
                   {10, 0, 'H'},
                   {0, 10, 'H'},
                   {74, 0, 'F'},
                   {0, 24, 'F'},
                   {74, 24, 'F'},
                   {74, 10, 'F'},
                   {10, 24, 'F'},
                   {73, 1, 'S'},
                   {73, 23, 'S'},
                   {1, 23, 'S'},
                   {0, 23, 'H'},
                   {1, 1, '.'},
                   {72, 22, '.'}}},
        // Focused: an outer frame-coloured outline, the raised frame inside it.
        FrameCase{"StdFocused",
                  bsStd,
                  false,
                  true,
                  false,
                  {{0, 0, 'F'},
                   {74, 0, 'F'},
                   {0, 24, 'F'},
                   {10, 0, 'F'},
                   {0, 10, 'F'},
                   {74, 24, 'F'},
                   {1, 1, 'H'},
                   {10, 1, 'H'},
                   {1, 10, 'H'},
                   {73, 1, 'F'},
                   {1, 23, 'F'},
                   {73, 10, 'F'},
                   {10, 23, 'F'},
                   {72, 10, 'S'},
                   {10, 22, 'S'},
                   {2, 2, '.'}}},
        // Pressed: a flat shadow outline.
        FrameCase{"StdSelected",
                  bsStd,
                  true,
                  false,
                  false,
                  {{0, 0, 'S'},
                   {74, 0, 'S'},
                   {0, 24, 'S'},
                   {74, 24, 'S'},
                   {10, 0, 'S'},
                   {0, 10, 'S'},
                   {1, 1, '.'},
                   {73, 10, '.'},
                   {10, 23, '.'}}},
        FrameCase{"StdSelectedFocused",
                  bsStd,
                  true,
                  true,
                  false,
                  {{0, 0, 'F'},
                   {74, 24, 'F'},
                   {10, 0, 'F'},
                   {1, 1, 'S'},
                   {73, 1, 'S'},
                   {1, 23, 'S'},
                   {73, 23, 'S'},
                   {10, 1, 'S'},
                   {2, 2, '.'},
                   {72, 22, '.'}}},
        // The hover look belongs to bsIELike only.
        FrameCase{
            "StdMouseOver", bsStd, false, false, true, {{0, 0, 'H'}, {74, 24, 'F'}, {73, 10, 'S'}}},
        FrameCase{"IELikeFlat",
                  bsIELike,
                  false,
                  false,
                  false,
                  {{0, 0, '.'}, {10, 0, '.'}, {74, 24, '.'}, {73, 23, '.'}}},
        FrameCase{
            "IELikeFocusedIsFlat", bsIELike, false, true, false, {{0, 0, '.'}, {74, 24, '.'}}},
        FrameCase{"IELikeMouseOver",
                  bsIELike,
                  false,
                  false,
                  true,
                  {{0, 0, 'H'},
                   {10, 0, 'H'},
                   {0, 10, 'H'},
                   {74, 0, 'S'},
                   {0, 24, 'S'},
                   {74, 24, 'S'},
                   {74, 10, 'S'},
                   {10, 24, 'S'},
                   {1, 1, '.'},
                   {73, 23, '.'}}},
        FrameCase{"IELikeSunken",
                  bsIELike,
                  true,
                  false,
                  true,
                  {{0, 0, 'S'},
                   {10, 0, 'S'},
                   {0, 10, 'S'},
                   {74, 0, 'H'},
                   {0, 24, 'H'},
                   {74, 24, 'H'},
                   {1, 1, '.'}}},
        FrameCase{"NoneAnyState",
                  bsNone,
                  true,
                  true,
                  true,
                  {{0, 0, '.'}, {74, 0, '.'}, {0, 24, '.'}, {74, 24, '.'}, {1, 1, '.'}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Caption place ----------------------------------------------------------

struct CaptionCase {
    // One setting of the caption properties and the place they should lead to. Offsets are added
    // last: LeftTopUnfixed lies at (4, 3), and offsets of 3 and 2 move it to (7, 5).
    // PressedWithOffsets starts from (5, 4), gains (1, 1) for being pressed and (-2, 3) from the
    // offsets, which gives (4, 8).
    const char* name;
    TNHAlignment alignH;
    TNVAlignment alignV;
    TButtonStyle style;
    // With bsStd and no focus, capFixed off puts an edge-aligned caption one pixel nearer its
    // edge: left and top go from (5, 4) to (4, 3), right and bottom from (-5, 8) to (-4, 9). Focus
    // or bsIELike takes that pixel back at the left and top.
    bool capFixed, selected, focused;
    int offsetH, offsetV;
    // Height of the button, not of the text; 9 is less than the 12-pixel line and makes the
    // centred top negative.
    int height;
    // Where the caption rectangle (button width x text height) should lie.
    int left, top;
};

// The ink of a text drawn plainly into a rectangle: where the caption should be.
QRect PlainInk(QSize size, const QFont& font, const QColor& ink, const QRect& place,
               Qt::Alignment alignH, const QString& text, bool mnemonics = true) {
    // White stands for everything that is not text, so the ink passed in must be another colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont plain = font;
    // InkBox counts exact colour matches only. Smoothed glyph edges would be blends of ink and
    // background, and the box would come out too small.
    plain.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(plain);
    painter.setPen(ink);
    // The vertical place comes from the rectangle alone, hence AlignTop. TextDontClip lets glyphs
    // reach outside the rectangle instead of being cut at its edge.
    const int flags = int(alignH | Qt::AlignTop) | Qt::TextDontClip;
    // With mnemonics on, an ampersand marks the next letter and is not drawn itself; off, it is
    // drawn like any other character.
    painter.drawText(place, mnemonics ? flags | Qt::TextShowMnemonic : flags, text);
    // Painting is finished before the pixels are read back.
    painter.end();
    return InkBox(image, ink.rgb());
}

void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptionPlaceTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionPlaceTest, CaptionLiesWhereTheMovesPutIt) {
    const CaptionCase& c = GetParam();
    TColorBtn button;
    Prepare(button);
    // The search may find no fitting size and hand back a default font, so the height is checked
    // before the cases rely on 12.
    const QFont font = FontWithLineHeight(button.font(), kTextHeight);
    ASSERT_EQ(QFontMetrics(font).height(), kTextHeight) << "no font size with 12-pixel lines";
    button.setFont(font);
    // Replaces the height given by Prepare; it has to come before PlainInk, which takes its image
    // size from the button.
    button.resize(kWidth, c.height);
    // A capital and a letter with a descender, so the box reaches well above and below the
    // baseline and shows a shift in either direction.
    button.setText(QStringLiteral("Ag"));
    button.SetCapAlignH(c.alignH);
    button.SetCapAlignV(c.alignV);
    button.SetButtonStyle(c.style);
    button.SetCapFixed(c.capFixed);
    button.SetCapOffsetH(c.offsetH);
    button.SetCapOffsetV(c.offsetV);

    const QColor ink = button.palette().color(QPalette::ButtonText);
    // The box covers the caption alone as long as no frame or face pixel has exactly the text
    // colour.
    const QRect drawn = InkBox(Render(button, c.selected, c.focused), ink.rgb());

    // The expected rectangle is as wide as the button and is moved as a whole. In RightBottomFixed
    // it starts at -5 and ends at x = 69, so right-aligned text stops five pixels short of the
    // button's last column, 74.
    const Qt::Alignment h = c.alignH == haLeft    ? Qt::AlignLeft
                            : c.alignH == haRight ? Qt::AlignRight
                                                  : Qt::AlignHCenter;
    const QRect expected =
        PlainInk(button.size(), font, ink, QRect(c.left, c.top, kWidth, kTextHeight), h,
                 QStringLiteral("Ag"));
    // Two empty boxes would compare equal, and a caption that was never drawn would pass.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(drawn, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, CaptionPlaceTest,
    ::testing::Values(
        // (25 - 12) / 2 = 6 down.
        CaptionCase{"CentreCentre", haCenter, vaCenter, bsStd, true, false, false, 0, 0, 25, 0, 6},
        // A centred axis does not move with CapFixed off.
        CaptionCase{"CentreIgnoresCapFixed", haCenter, vaCenter, bsStd, false, false, false, 0, 0,
                    25, 0, 6},
        // Text 3 pixels taller than the button: (9 - 12) / 2 truncates to -1.
        CaptionCase{"TallerThanButton", haCenter, vaCenter, bsNone, true, false, false, 0, 0, 9, 0,
                    -1},
        CaptionCase{"LeftTopUnfixed", haLeft, vaTop, bsStd, false, false, false, 0, 0, 25, 4, 3},
        CaptionCase{"LeftTopUnfixedOffsets", haLeft, vaTop, bsStd, false, false, false, 3, 2, 25, 7,
                    5},
        CaptionCase{"LeftTopUnfixedFocused", haLeft, vaTop, bsStd, false, false, true, 0, 0, 25, 5,
                    4},
        CaptionCase{"LeftTopFixed", haLeft, vaTop, bsStd, true, false, false, 0, 0, 25, 5, 4},
        CaptionCase{"LeftTopUnfixedIELike", haLeft, vaTop, bsIELike, false, false, false, 0, 0, 25,
                    5, 4},
        // vaBottom: down by 25 - 12, up by 5 (not 4).
        CaptionCase{"RightBottomFixed", haRight, vaBottom, bsStd, true, false, false, 0, 0, 25, -5,
                    8},
        CaptionCase{"RightBottomUnfixed", haRight, vaBottom, bsStd, false, false, false, 0, 0, 25,
                    -4, 9},
        CaptionCase{"PressedMovesByOne", haCenter, vaCenter, bsStd, true, true, false, 0, 0, 25, 1,
                    7},
        CaptionCase{"PressedWithOffsets", haLeft, vaTop, bsNone, true, true, false, -2, 3, 25, 4,
                    8}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Caption text -------------------------------------------------------------

TEST(ColorBtnCaption, CaptionWinsOverCaptionLinesWhichShowWhenItIsEmpty) {
    TColorBtn button;
    Prepare(button);
    // Taller than usual, to leave room for three lines; cut-off text would make the box too low
    // for the checks.
    button.resize(kWidth, 60);
    const QRgb ink = button.palette().color(QPalette::ButtonText).rgb();
    const int lineHeight = QFontMetrics(button.font()).height();

    EXPECT_TRUE(InkBox(Render(button, false, false), ink).isEmpty()) << "both empty: no text";

    button.SetCaptionLines({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    const QRect threeLines = InkBox(Render(button, false, false), ink);
    // The box runs from the top of A to the foot of C: two full line steps plus one letter. With
    // 15-pixel lines and letters 10 high, that is 2 * 15 + 10 = 40, between 30 and 45.
    EXPECT_GT(threeLines.height(), 2 * lineHeight);
    EXPECT_LE(threeLines.height(), 3 * lineHeight);

    // The three lines stay set, so a one-line box shows that the caption hides them and is not
    // added to them.
    button.setText(QStringLiteral("A"));
    const QRect caption = InkBox(Render(button, false, false), ink);
    EXPECT_LT(caption.height(), lineHeight) << "the caption alone, one line";
}

TEST(ColorBtnCaption, AmpersandUnderlinesTheAccessKeyAndDoubledDrawsOne) {
    TColorBtn button;
    Prepare(button);
    const QColor ink = button.palette().color(QPalette::ButtonText);
    // The rectangle a centred caption should fill, worked out from the button's own font as in the
    // CentreCentre case.
    const QRect centred(0, (kHeight - QFontMetrics(button.font()).height()) / 2, kWidth,
                        QFontMetrics(button.font()).height());

    button.setText(QStringLiteral("&&"));
    // The reference is a single ampersand drawn with mnemonics off; with them on, it would be
    // taken as a marker and leave nothing to compare.
    EXPECT_EQ(InkBox(Render(button, false, false), ink.rgb()),
              PlainInk(button.size(), button.font(), ink, centred, Qt::AlignHCenter,
                       QStringLiteral("&"), false));

    // The letter x has no descender, so anything below its foot in the second drawing is the
    // underline. Equal tops show that the letter itself has not moved.
    button.setText(QStringLiteral("x"));
    const QRect plain = InkBox(Render(button, false, false), ink.rgb());
    button.setText(QStringLiteral("&x"));
    const QRect underlined = InkBox(Render(button, false, false), ink.rgb());
    EXPECT_GT(underlined.bottom(), plain.bottom()) << "underline below the x";
    EXPECT_EQ(underlined.top(), plain.top());
}

// ---- Disabled -----------------------------------------------------------------

TEST(ColorBtnDisabled, FaceIsButtonFaceAndCaptionIsEmbossed) {
    const QRgb face = Rgb(clBtnFace);
    const QRgb light = Rgb(clBtnHighlight);
    const QRgb dark = Rgb(clBtnShadow);
    // The checks below tell the parts apart by colour alone and would mean nothing if two of these
    // were the same.
    ASSERT_NE(face, light);
    ASSERT_NE(face, dark);
    ASSERT_NE(light, dark);

    TColorBtn button;
    Prepare(button);
    button.setText(QStringLiteral("Read"));
    const QRgb ink = button.palette().color(QPalette::ButtonText).rgb();
    // Measured while the button is still enabled, as the reference for where the disabled text
    // must lie.
    const QRect enabledText = InkBox(Render(button, false, false), ink);
    ASSERT_FALSE(enabledText.isEmpty());

    button.setEnabled(false);
    const QImage image = Render(button, false, false);
    EXPECT_EQ(image.pixel(2, 2), face) << "whatever Color says";
    // The last face pixel, (72, 22): the shadow line of the raised frame runs along column 73 and
    // row 23.
    EXPECT_EQ(image.pixel(kWidth - 3, kHeight - 3), face);
    EXPECT_TRUE(InkBox(image, ink).isEmpty()) << "no text in the font's colour";
    // Equality also means that nothing outside the text uses this colour; the frame has its own
    // from Prepare.
    EXPECT_EQ(InkBox(image, dark), enabledText) << "dark text where the caption is";
    const QRect lightText = InkBox(image, light);
    // If the dark text spans columns 20 to 40, the light one spans 21 to 41. Column 41 lies beyond
    // the dark copy and stays visible, while column 21 may be covered by it. So the lower right
    // corner is exact, and the left and top are only bounded.
    EXPECT_EQ(lightText.bottomRight(), enabledText.bottomRight() + QPoint(1, 1))
        << "the light copy one pixel down and right, under the dark one";
    EXPECT_GE(lightText.left(), enabledText.left());
    EXPECT_GE(lightText.top(), enabledText.top());
}

// ---- Focus rectangle --------------------------------------------------------

// The focus line needs the real focus (the default-button state follows it).
class FocusLineTest : public ::testing::Test {
  protected:
    // The window has to be active before a control in it can hold the focus, hence the order of
    // show, activate, wait and setFocus. If a wait fails here, the test body is not run.
    void SetUp() override {
        window_.resize(200, 100);
        button_ = new TColorBtn(&window_);
        other_ = new TColorBtn(&window_);
        other_->move(0, 50);
        for (TColorBtn* b : {button_, other_}) {
            Prepare(*b);
            b->SetColor(clBtnFace);  // the dots come out black on the button face
        }
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        button_->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return button_->hasFocus(); }));
        ASSERT_TRUE(button_->DefaultActive());
    }

    // Parent and owner of both buttons; it deletes them, so the pointers below are never deleted
    // by hand.
    QWidget window_;
    TColorBtn* button_ = nullptr;
    // Never given the focus, which makes it the counterexample for a button that is not the
    // default one.
    TColorBtn* other_ = nullptr;
};

TEST_F(FocusLineTest, DottedRectangleInsetByStyle) {
    const QRgb face = Rgb(clBtnFace);
    const QRgb dot = qRgb(0, 0, 0);  // the face inverted through the face colour
    const struct {
        TButtonStyle style;
        int inset;
    } cases[] = {{bsStd, 4}, {bsIELike, 2}, {bsNone, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inset);
        button_->SetButtonStyle(c.style);
        const QImage image = Render(*button_, false, true);
        const int i = c.inset;
        // Last column and row of the rectangle: 70 and 20 for an inset of 4, 72 and 22 for 2, 74
        // and 24 for 0.
        const int right = kWidth - 1 - i;
        const int bottom = kHeight - 1 - i;
        // Every other pixel of the outline is inverted, starting at the corner.
        EXPECT_EQ(image.pixel(i, i), dot);
        EXPECT_EQ(image.pixel(i + 1, i), face);
        EXPECT_EQ(image.pixel(i + 2, i), dot);
        EXPECT_EQ(image.pixel(i, i + 1), face);
        EXPECT_EQ(image.pixel(i, i + 2), dot);
        // The corner (i, i) is a dot and every second pixel follows, so dots lie where x + y is
        // even. The remainder steps to the next such pixel when the corner itself is odd. At this
        // size it is 0: for inset 4, right + i is 74 and the probe is (70, 4).
        EXPECT_EQ(image.pixel(right, i + ((right + i) % 2)), dot);
        EXPECT_EQ(image.pixel(i + ((i + bottom) % 2), bottom), dot);
        EXPECT_EQ(image.pixel(i + 1, i + 1), face) << "inside untouched";
        // With inset 0 there is no column to the left. Otherwise the probe's x + y is 2 * i + 4,
        // an even number, so it would be a dot if the rectangle were one pixel too large.
        if (i > 0) {
            EXPECT_NE(image.pixel(i - 1, i + 5), dot) << "nothing outside the inset";
        }
    }
}

// Takes away one condition at a time, with the drawing at (4, 4) as the sign: that is the first
// dot of the bsStd rectangle, the style both buttons still have.
TEST_F(FocusLineTest, NeedsFocuslineDefaultActiveAndFocused) {
    const QRgb face = Rgb(clBtnFace);
    EXPECT_NE(Render(*button_, false, true).pixel(4, 4), face);
    EXPECT_EQ(Render(*button_, false, false).pixel(4, 4), face) << "drawn without the focus";
    button_->SetFocusline(false);
    EXPECT_EQ(Render(*button_, false, true).pixel(4, 4), face) << "Focusline off";
    ASSERT_FALSE(other_->DefaultActive());
    // Focusline was turned off on the first button only, and focused is passed as true, so the
    // missing default state is the one thing left to stop the line.
    EXPECT_EQ(Render(*other_, false, true).pixel(4, 4), face) << "not the default button";
}

}  // namespace
