/*
 * Draws the six setting pictures into images in memory and compares chosen pixels with exact
 * palette colours. Render turns a renderer and a value into a picture, and the small predicates
 * test pixels of it and name position and colour when they fail. Rules shared by the renderers
 * come first, then the shapes and colour levels of the single pictures, and last the point
 * rotation and the frame on their own. Rendered pictures are not shared between tests, so the
 * tests do not depend on their order.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "pictures/ImageView_u.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Image.h"

namespace {

// The coordinates in the tests are absolute and hold for this size only. The frame lies 5 pixels
// in, on columns 5 and 250 - 1 - 5 = 244 and on rows 5 and 150 - 1 - 5 = 144.
constexpr int kWidth = 250;
constexpr int kHeight = 150;

using TRenderer = void (*)(TImage&, int);

struct TNamedRenderer {
    const char* name;
    TRenderer draw;
    // A value within the renderer's range. It must leave the corners black, and the value one
    // below it must give a different picture, because the redraw test compares the two.
    int typicalValue;
};

// The size is written out. A seventh entry needs it raised, and a larger size without an entry
// would compile and leave a null draw pointer for the loops to call.
const std::array<TNamedRenderer, 6> kRenderers = {{
    {"Stretch", DrawStretchPicture, 2},
    {"Speed", DrawSpeedPicture, 2},
    {"Punch", DrawPunchPicture, 5},
    {"DeadBand", DrawDeadBandPicture, 3},
    {"Damping", DrawDampingPicture, 1},
    {"Limit", DrawLimitPicture, 25},
}};

// A new image for each call, so nothing drawn earlier can show through. QImage shares its data by
// reference count, so the returned picture outlives the local image.
QImage Render(TRenderer draw, int value) {
    TImage image;
    image.resize(kWidth, kHeight);
    draw(image, value);
    return image.Picture();
}

std::string Name(TColor color) {
    switch (color) {
        case clBlack:
            return "black";
        case clGray:
            return "gray";
        case clWhite:
            return "white";
        case clLime:
            return "lime";
        case clYellow:
            return "yellow";
        case clRed:
            return "red";
        default:
            return "colour " + std::to_string(color);
    }
}

// Goes back from a pixel to a palette name for the failure messages. A pixel outside the palette,
// such as a blended one, shows its components instead.
std::string Describe(QRgb pixel) {
    for (TColor color : {clBlack, clGray, clWhite, clLime, clYellow, clRed}) {
        if (ToQColor(color).rgb() == pixel)
            return Name(color);
    }
    return "rgb(" + std::to_string(qRed(pixel)) + "," + std::to_string(qGreen(pixel)) + "," +
           std::to_string(qBlue(pixel)) + ")";
}

// An exact comparison, alpha included: QColor::rgb() gives an opaque value, so the pixel must be
// opaque as well. The position has to lie inside the picture, as QImage::pixel requires.
bool Is(const QImage& picture, int x, int y, TColor color) {
    return picture.pixel(x, y) == ToQColor(color).rgb();
}

// One pixel.
::testing::AssertionResult PixelIs(const QImage& picture, QPoint at, TColor color) {
    // An AssertionResult instead of a plain bool lets EXPECT_TRUE print where the pixel is and
    // which colour was found.
    if (Is(picture, at.x(), at.y(), color))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << at.x() << ", " << at.y() << ") is " << Describe(picture.pixel(at))
           << ", expected " << Name(color);
}

// The four pixels that meet at a lattice point: a 2-pixel line through the point
// covers all of them.
::testing::AssertionResult AroundIs(const QImage& picture, QPoint at, TColor color) {
    // Pixel (x, y) fills the square from x to x + 1 and y to y + 1, so a lattice point is a corner
    // of four pixels. For (65, 80) these are columns 64 and 65 on rows 79 and 80.
    for (int dy : {-1, 0}) {
        for (int dx : {-1, 0}) {
            const QPoint pixel = at + QPoint(dx, dy);
            if (!Is(picture, pixel.x(), pixel.y(), color))
                return ::testing::AssertionFailure()
                       << "pixel (" << pixel.x() << ", " << pixel.y() << ") next to point ("
                       << at.x() << ", " << at.y() << ") is " << Describe(picture.pixel(pixel))
                       << ", expected " << Name(color);
        }
    }
    return ::testing::AssertionSuccess();
}

// None of the four pixels around the point has the colour.
::testing::AssertionResult AroundIsNot(const QImage& picture, QPoint at, TColor color) {
    // This is stricter than a failed AroundIs, which needs just one of the four pixels to differ.
    // Here a single pixel of the colour is enough to fail.
    for (int dy : {-1, 0}) {
        for (int dx : {-1, 0}) {
            if (Is(picture, at.x() + dx, at.y() + dy, color))
                return ::testing::AssertionFailure()
                       << "pixel (" << at.x() + dx << ", " << at.y() + dy << ") is " << Name(color);
        }
    }
    return ::testing::AssertionSuccess();
}

// A probe of the drawing: the four pixels around a point of a path, or around a
// point of the background.
struct TProbe {
    int value;
    // A lattice point for AroundIs, not a single pixel, so the pixels to the left and above are
    // tested too.
    QPoint at;
    TColor color;
    const char* what;
};

// The picture is rendered anew for every probe, so probes of different values can stand in one
// table in any order. EXPECT lets the rest of the table run after a failure.
void CheckProbes(TRenderer draw, const std::vector<TProbe>& probes) {
    for (const TProbe& probe : probes) {
        SCOPED_TRACE(std::string(probe.what) + ", value " + std::to_string(probe.value));
        EXPECT_TRUE(AroundIs(Render(draw, probe.value), probe.at, probe.color));
    }
}

// The pixel that holds a point of a circle of the Limit picture.
QPoint CirclePixel(double radius, double screenDegrees) {
    // The sine is subtracted because y grows downwards, so degrees run counter-clockwise on the
    // screen from 3 o'clock. With radius 30, 0 degrees gives (170, 75) and 90 degrees gives (140,
    // 45). RotatePoints turns the other way.
    const double radians = screenDegrees * std::numbers::pi / 180.0;
    return QPoint(int(std::floor(140 + radius * std::cos(radians))),
                  int(std::floor(75 - radius * std::sin(radians))));
}

// The pixel that holds the point at a distance along a Limit ray towards
// (140 + qx, 75 + sign x qy), the ray being 60 long.
QPoint RayPixel(QPoint end, int sign, double distance) {
    // The end point is scaled by the share of the 60 pixels covered. For the end (52, 30) and
    // distance 30 the share is 0.5, giving (166, 90) with sign 1 and (166, 60) with sign -1, so
    // sign 1 is the lower ray.
    const double scale = distance / 60;
    return QPoint(int(std::floor(140 + end.x() * scale)),
                  int(std::floor(75 + sign * end.y() * scale)));
}

}  // namespace

// --- shared by all renderers ------------------------------------------------------

TEST(Pictures, FrameLastOverBlackFieldInPaletteColoursOnly) {
    // Besides ordinary values the list has neighbours of the range limits, such as 0 and 11 for
    // Punch or -1 and 51 for Limit, and both ends of int, where careless arithmetic on the value
    // would overflow.
    const std::vector<int> values = {INT_MIN, -1, 0, 1, 2, 3, 5, 10, 11, 25, 50, 51, INT_MAX};
    const std::vector<QRgb> palette = {ToQColor(clBlack).rgb(),  ToQColor(clGray).rgb(),
                                       ToQColor(clWhite).rgb(),  ToQColor(clLime).rgb(),
                                       ToQColor(clYellow).rgb(), ToQColor(clRed).rgb()};
    for (const TNamedRenderer& renderer : kRenderers) {
        for (int value : values) {
            SCOPED_TRACE(std::string(renderer.name) + " " + std::to_string(value));
            const QImage picture = Render(renderer.draw, value);
            ASSERT_EQ(picture.size(), QSize(kWidth, kHeight));
            // The frame must be complete for every value, even one whose lines cross it. ASSERT
            // stops at the first wrong pixel, where EXPECT could report hundreds for one picture.
            for (int x = 5; x <= 244; ++x) {
                ASSERT_TRUE(PixelIs(picture, {x, 5}, clWhite));
                ASSERT_TRUE(PixelIs(picture, {x, 144}, clWhite));
            }
            for (int y = 5; y <= 144; ++y) {
                ASSERT_TRUE(PixelIs(picture, {5, y}, clWhite));
                ASSERT_TRUE(PixelIs(picture, {244, y}, clWhite));
            }
            // Values far out of range may draw lines anywhere; in range the corners stay
            // black.
            if (value == 1 || value == renderer.typicalValue) {
                // The first four points are the corners of the image, outside the frame; the last
                // two lie just inside the frame's corners.
                for (QPoint corner : {QPoint(0, 0), QPoint(249, 0), QPoint(0, 149),
                                      QPoint(249, 149), QPoint(7, 7), QPoint(242, 142)})
                    EXPECT_TRUE(PixelIs(picture, corner, clBlack));
            }
            // No antialiasing: no blended pixel anywhere.
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const QRgb pixel = picture.pixel(x, y);
                    ASSERT_NE(std::find(palette.begin(), palette.end(), pixel), palette.end())
                        << "pixel (" << x << ", " << y << ") is " << Describe(pixel);
                }
            }
        }
    }
}

TEST(Pictures, FrameOverwritesPathEnds) {
    // Speed 1 starts its lime paths on the frame's columns.
    const QImage picture = Render(DrawSpeedPicture, 1);
    EXPECT_TRUE(PixelIs(picture, {5, 100}, clWhite));
    // The neighbouring pixel shows that the path really reaches the frame. Without this check a
    // path that stopped short would pass as well.
    EXPECT_TRUE(PixelIs(picture, {6, 100}, clLime));
    EXPECT_TRUE(PixelIs(picture, {244, 100}, clWhite));
    EXPECT_TRUE(PixelIs(picture, {243, 100}, clLime));
    // The base guide line ends on the frame too.
    EXPECT_TRUE(PixelIs(picture, {5, 140}, clWhite));
    EXPECT_TRUE(PixelIs(picture, {6, 140}, clGray));
}

TEST(Pictures, RedrawGivesIdenticalPicture) {
    for (const TNamedRenderer& renderer : kRenderers) {
        SCOPED_TRACE(renderer.name);
        const int value = renderer.typicalValue;
        // Drawn into an image of its own, as the reference for the reused image at the end.
        const QImage fresh = Render(renderer.draw, value);

        TImage image;
        image.resize(kWidth, kHeight);
        image.Canvas();  // an existing picture is replaced entirely
        renderer.draw(image, value);
        const QImage first = image.Picture();
        renderer.draw(image, value);
        EXPECT_EQ(image.Picture(), first);
        // Drawing another value in between shows that the comparison can tell pictures apart, and
        // the draw after it shows that nothing of that other value is left behind.
        renderer.draw(image, value - 1);
        EXPECT_NE(image.Picture(), first);
        renderer.draw(image, value);
        EXPECT_EQ(image.Picture(), fresh);
    }
}

// Guide lines: 1 pixel, solid for the profiles and Damping, dashed for Limit.
TEST(Pictures, GuideLines) {
    struct TGuide {
        TRenderer draw;
        QPoint at;
        TColor color;
        const char* what;
    };
    // Lines are probed together with their neighbours: column 125 is gray while 124 and 126 are
    // black. The horizontal Limit line starts under the frame at x = 5, so an 18-pixel dash covers
    // 5 to 22, the gap 23 to 28, and the next dash begins at 29.
    const std::vector<TGuide> guides = {
        {DrawStretchPicture, {125, 20}, clGray, "Stretch centre line"},
        {DrawStretchPicture, {124, 20}, clBlack, "centre line is one pixel wide"},
        {DrawStretchPicture, {126, 20}, clBlack, "centre line is one pixel wide"},
        {DrawStretchPicture, {60, 140}, clGray, "Stretch base line"},
        {DrawStretchPicture, {60, 139}, clBlack, "base line is one pixel wide"},
        {DrawStretchPicture, {60, 141}, clBlack, "base line is one pixel wide"},
        {DrawStretchPicture, {245, 140}, clBlack, "a 1-pixel line leaves its last point out"},
        {DrawSpeedPicture, {125, 20}, clGray, "Speed centre line"},
        {DrawPunchPicture, {125, 20}, clGray, "Punch centre line"},
        {DrawDeadBandPicture, {125, 20}, clGray, "DeadBand centre line"},
        {DrawDeadBandPicture, {60, 140}, clGray, "DeadBand base line"},
        {DrawDampingPicture, {50, 40}, clGray, "Damping upper line"},
        {DrawDampingPicture, {50, 140}, clGray, "Damping lower line"},
        {DrawDampingPicture, {125, 20}, clBlack, "Damping has no centre line"},
        {DrawLimitPicture, {6, 75}, clGray, "Limit horizontal dash"},
        {DrawLimitPicture, {22, 75}, clGray, "dash is 18 pixels"},
        {DrawLimitPicture, {23, 75}, clBlack, "gap"},
        {DrawLimitPicture, {28, 75}, clBlack, "gap is 6 pixels"},
        {DrawLimitPicture, {29, 75}, clGray, "next dash"},
        {DrawLimitPicture, {140, 15}, clGray, "Limit vertical dash"},
        {DrawLimitPicture, {140, 25}, clBlack, "vertical gap"},
    };
    for (const TGuide& guide : guides) {
        SCOPED_TRACE(guide.what);
        // Every guide is tested with value 2, so a new probe must keep clear of what its renderer
        // draws for that value.
        EXPECT_TRUE(PixelIs(Render(guide.draw, 2), guide.at, guide.color));
    }
}

// The 2-pixel pen: one pixel either side of the line, round ends reaching one pixel
// past the end point.
TEST(Pictures, DrawingPenStraddlesItsLine) {
    const QImage picture = Render(DrawStretchPicture, 2);
    // Plateau (20, 40)-(50, 40).
    EXPECT_TRUE(PixelIs(picture, {35, 38}, clBlack));
    // A line along y = 40 with a 2-pixel pen covers rows 39 and 40, one on either side of the
    // coordinate. Rows 38 and 41 must stay black.
    EXPECT_TRUE(PixelIs(picture, {35, 39}, clYellow));
    EXPECT_TRUE(PixelIs(picture, {35, 40}, clYellow));
    EXPECT_TRUE(PixelIs(picture, {35, 41}, clBlack));
    // Riser (110, 120)-(110, 140).
    EXPECT_TRUE(PixelIs(picture, {108, 130}, clBlack));
    EXPECT_TRUE(PixelIs(picture, {109, 130}, clWhite));
    EXPECT_TRUE(PixelIs(picture, {110, 130}, clWhite));
    EXPECT_TRUE(PixelIs(picture, {111, 130}, clBlack));
    // The start (5, 40) reaches column 4, outside the frame.
    EXPECT_TRUE(PixelIs(picture, {4, 39}, clWhite));
    // The frame overwrites column 5 only, so the rounded start remains visible on column 4 beside
    // it.
    EXPECT_TRUE(PixelIs(picture, {4, 40}, clWhite));
    EXPECT_TRUE(PixelIs(picture, {3, 40}, clBlack));
}

// --- one table per renderer --------------------------------------------------------

TEST(Pictures, Stretch) {
    // The slope probes are midpoints. Stretch 1 falls from (20, 40) to (110, 120), halfway at (65,
    // 80); Stretch 2 starts its slope at (50, 40), halfway at (80, 80). Values 0 and 4 lie outside
    // the range: the coloured pieces go, while the white start and risers stay.
    CheckProbes(DrawStretchPicture,
                {
                    {1, {65, 80}, clLime, "slope straight from the white start"},
                    {1, {35, 40}, clBlack, "no plateau"},
                    {1, {215, 40}, clBlack, "no plateau on the right"},
                    {2, {35, 40}, clYellow, "left plateau"},
                    {2, {80, 80}, clYellow, "left slope"},
                    {2, {65, 40}, clBlack, "plateau ends at x = 50"},
                    {2, {215, 40}, clYellow, "right plateau"},
                    {3, {65, 40}, clRed, "longer plateau"},
                    {3, {95, 80}, clRed, "steeper slope"},
                    {3, {185, 40}, clRed, "longer right plateau"},
                    {2, {12, 40}, clWhite, "white start left"},
                    {2, {237, 40}, clWhite, "white start right"},
                    {2, {110, 130}, clWhite, "left riser"},
                    {2, {141, 130}, clWhite, "right riser"},
                    {2, {125, 140}, clWhite, "base over the guide lines"},
                    {0, {12, 40}, clWhite, "out of range keeps the white start"},
                    {0, {110, 130}, clWhite, "out of range keeps the riser"},
                    {0, {65, 80}, clBlack, "out of range has no slope"},
                    {4, {65, 40}, clBlack, "out of range has no plateau"},
                });
}

TEST(Pictures, Speed) {
    // The three values start at heights 100, 70 and 40. Each is also probed at another value's
    // height, to show that just one path is drawn. The middle slopes mirror each other like the
    // risers do: 75 + 176 and 110 + 141 are both 251.
    CheckProbes(DrawSpeedPicture, {
                                      {1, {50, 100}, clLime, "low start"},
                                      {1, {100, 110}, clLime, "slope to the riser"},
                                      {1, {200, 100}, clLime, "low start right"},
                                      {1, {50, 70}, clBlack, "nothing higher"},
                                      {2, {30, 70}, clYellow, "middle start"},
                                      {2, {75, 85}, clYellow, "middle slope"},
                                      {2, {220, 70}, clYellow, "middle start right"},
                                      {2, {176, 85}, clYellow, "middle slope right"},
                                      {2, {50, 100}, clBlack, "nothing lower"},
                                      {3, {20, 40}, clRed, "high start"},
                                      {3, {60, 70}, clRed, "long slope"},
                                      {3, {230, 40}, clRed, "high start right"},
                                      {3, {50, 100}, clBlack, "nothing lower"},
                                      {2, {110, 130}, clWhite, "left riser"},
                                      {2, {141, 130}, clWhite, "right riser"},
                                      {2, {125, 140}, clWhite, "base"},
                                      {0, {110, 130}, clWhite, "out of range keeps the riser"},
                                      {0, {50, 100}, clBlack, "out of range has no path"},
                                      {0, {30, 70}, clBlack, "out of range has no path"},
                                      {0, {20, 40}, clBlack, "out of range has no path"},
                                  });
}

TEST(Pictures, PunchLevelColours) {
    struct TLevel {
        int value;
        TColor color;
    };
    // The values stand on both sides of each colour change: 0 and 1, 3 and 4, 7 and 8, 10 and 11.
    // Out of range the shape is still drawn, but in white.
    const std::vector<TLevel> levels = {
        {-1, clWhite}, {0, clWhite}, {1, clLime}, {3, clLime},   {4, clYellow},
        {7, clYellow}, {8, clRed},   {10, clRed}, {11, clWhite},
    };
    for (const TLevel& level : levels) {
        SCOPED_TRACE("Punch " + std::to_string(level.value));
        // The left slope runs from (25 + k, 40) to (110, 125 - k), so it covers 85 - k pixels each
        // way. For Punch 4, k is 20 and half is 32 after integer division, which puts the left
        // probe at (77, 72) and the right one at (173, 73). Rounding half down does no harm, as
        // any equal step in x and y stays on the slope.
        const int k = 5 * level.value;
        const int half = (85 - k) / 2;  // halfway down the 45-degree slopes
        const QImage picture = Render(DrawPunchPicture, level.value);
        EXPECT_TRUE(AroundIs(picture, {25 + k + half, 40 + half}, level.color));
        EXPECT_TRUE(AroundIs(picture, {141 + half, 125 - k - half}, level.color));
        // From here on the probes are the same for every value: these white parts do not move with
        // the level.
        EXPECT_TRUE(AroundIs(picture, {12, 40}, clWhite));
        EXPECT_TRUE(AroundIs(picture, {237, 40}, clWhite));
        EXPECT_TRUE(AroundIs(picture, {110, 130}, clWhite));
        EXPECT_TRUE(AroundIs(picture, {141, 130}, clWhite));
        EXPECT_TRUE(AroundIs(picture, {125, 140}, clWhite));
    }
}

TEST(Pictures, PunchShapes) {
    // Punch 10 has k = 50, so the corner (25 + k, 40) becomes (75, 40) and (110, 125 - k) becomes
    // (110, 75). Punch 1 has k = 5, where the step height k - 5 is 0, so it must show neither a
    // coloured top nor a step.
    CheckProbes(DrawPunchPicture,
                {
                    // Punch 0 is the whole path in white.
                    {0, {28, 40}, clWhite, "short way back to (25, 40)"},
                    {0, {67, 82}, clWhite, "slope to (110, 125)"},
                    {0, {110, 122}, clWhite, "up to (110, 120)"},
                    {0, {141, 122}, clWhite, "down to (141, 125)"},
                    {0, {183, 83}, clWhite, "slope to (226, 40)"},
                    {0, {223, 40}, clWhite, "short way back to (221, 40)"},
                    // Punch 10: corners at (75, 40), (110, 75), (141, 75), (176, 40).
                    {10, {50, 40}, clRed, "top moves outwards"},
                    {10, {200, 40}, clRed, "top moves outwards on the right"},
                    {10, {110, 100}, clRed, "left step"},
                    {10, {141, 100}, clRed, "right step"},
                    {10, {110, 70}, clBlack, "above the step"},
                    {1, {50, 40}, clBlack, "Punch 1 has no coloured top"},
                    {1, {110, 115}, clBlack, "Punch 1 has no step"},
                });
}

// The step at the centre rises k - 5 pixels above y = 120, k = 5 x Punch.
TEST(Pictures, PunchStepHeight) {
    struct TLevel {
        int value;
        TColor color;
    };
    for (TLevel level : {TLevel{1, clLime}, TLevel{2, clLime}, TLevel{5, clYellow},
                         TLevel{8, clRed}, TLevel{10, clRed}}) {
        SCOPED_TRACE("Punch " + std::to_string(level.value));
        const int k = 5 * level.value;
        const QImage picture = Render(DrawPunchPicture, level.value);
        // Left: the coloured run above the white riser.
        EXPECT_TRUE(PixelIs(picture, {110, 119}, clWhite));
        // Counts upwards from row 118 for as long as the level colour lasts. The white frame on
        // row 5 ends the count at the latest, so it cannot leave the picture. Punch 5 has k = 25
        // and must give 20 rows; Punch 1 gives none.
        int run = 0;
        while (Is(picture, 110, 118 - run, level.color)) ++run;
        EXPECT_EQ(run, k - 5);
        // Right: the step's top (inner column), drawn over the riser's top.
        int top = 5;
        while (top < 140 && !Is(picture, 140, top, level.color)) ++top;
        // The corner lies at y = 125 - k, and the pen reaches one pixel above it, to row 124 - k.
        // For Punch 10 that is row 74. If the colour is missing, the search stops at row 140 and
        // the comparison fails.
        EXPECT_EQ(top, 124 - k);
    }
}

TEST(Pictures, DeadBand) {
    struct TLevel {
        int value;
        TColor color;
    };
    // The list covers the colour changes and values on both sides of the range 1 to 5. The second
    // loop uses the same list but skips the values outside that range.
    const std::vector<TLevel> levels = {{0, clWhite}, {1, clLime}, {2, clLime},  {3, clYellow},
                                        {4, clRed},   {5, clRed},  {6, clWhite}, {-2, clWhite}};
    for (const TLevel& level : levels) {
        SCOPED_TRACE("DeadBand " + std::to_string(level.value));
        const QImage picture = Render(DrawDeadBandPicture, level.value);
        EXPECT_TRUE(AroundIs(picture, {125, 140}, level.color)) << "notch bottom";
        EXPECT_TRUE(AroundIs(picture, {12, 40}, clWhite));
        EXPECT_TRUE(AroundIs(picture, {237, 40}, clWhite));
    }
    // The notch: k = 10 x D deep, from x = 130 - k to 121 + k, white 45-degree flanks.
    for (const TLevel& level : levels) {
        if (level.value < 1 || level.value > 5)
            continue;
        SCOPED_TRACE("DeadBand notch " + std::to_string(level.value));
        // For DeadBand 3, k is 30: the walls stand at x = 100 and x = 151, the notch reaches from
        // y = 140 up to y = 110, and the wall probes sit halfway at y = 125.
        const int k = 10 * level.value;
        const TColor color = level.color;
        const int middle = 140 - k / 2;
        const QImage picture = Render(DrawDeadBandPicture, level.value);
        EXPECT_TRUE(AroundIs(picture, {130 - k, middle}, color)) << "left wall";
        EXPECT_TRUE(AroundIs(picture, {121 + k, middle}, color)) << "right wall";
        // Three pixels beside the wall is enough to clear the 2-pixel pen. Inside the notch it
        // also stays off the gray centre line: for DeadBand 1 the probe covers columns 122 and
        // 123, and that line is on 125.
        EXPECT_TRUE(AroundIs(picture, {127 - k, middle}, clBlack)) << "outside the notch";
        EXPECT_TRUE(AroundIs(picture, {133 - k, middle}, clBlack)) << "inside the notch";
        EXPECT_TRUE(AroundIs(picture, {124 + k, middle}, clBlack)) << "outside on the right";
        EXPECT_TRUE(AroundIs(picture, {130 - k - 5, 140 - k - 5}, clWhite)) << "left flank";
        EXPECT_TRUE(AroundIs(picture, {121 + k + 5, 140 - k - 5}, clWhite)) << "right flank";
        EXPECT_TRUE(AroundIs(picture, {130 - k, 140 - k - 3}, clBlack)) << "no wall above";
    }
}

TEST(Pictures, Damping) {
    // Value 1 has a straight lime piece before its curve. Value 0 shows which parts do not depend
    // on the level: the white rise and the settled line.
    CheckProbes(DrawDampingPicture,
                {
                    {1, {95, 50}, clLime, "straight lime piece"},
                    {1, {45, 100}, clWhite, "white rise"},
                    {1, {200, 40}, clWhite, "white settled line"},
                    {2, {45, 100}, clWhite, "white rise"},
                    {2, {200, 40}, clWhite, "white settled line"},
                    {0, {45, 100}, clWhite, "out of range keeps the rise"},
                    {0, {200, 40}, clWhite, "out of range keeps the settled line"},
                    {0, {95, 50}, clBlack, "out of range has no curve"},
                });
    // Halfway along the curves: Damping 1 overshoots to y = 34.4, Damping 2 stays at 42.5.
    const QImage overshoot = Render(DrawDampingPicture, 1);
    // The 2-pixel pen about y = 34.4 covers 33.4 to 35.4, so row 34 lies wholly within it and
    // rounding at the edges does not matter. Row 42 is just as certain for the curve at 42.5.
    EXPECT_TRUE(PixelIs(overshoot, {130, 34}, clLime));
    const QImage smooth = Render(DrawDampingPicture, 2);
    EXPECT_TRUE(PixelIs(smooth, {131, 42}, clRed));
    // Row 6 is the first below the frame, and the settled line at y = 40 begins on row 39. Red in
    // between would mean that Damping 2 overshoots as Damping 1 does.
    for (int y = 6; y < 39; ++y)
        EXPECT_FALSE(Is(smooth, 131, y, clRed)) << "red above the line at row " << y;
    // Damping 2's curve starts at (85, 60), without a straight piece.
    EXPECT_TRUE(AroundIs(smooth, {86, 59}, clRed));
    // (103, 42) lies on the 45-degree line from (85, 60) through (95, 50), the way Damping 1's
    // straight piece goes. Red there would mean that Damping 2 has such a piece too.
    EXPECT_TRUE(AroundIsNot(smooth, {103, 42}, clRed));
}

TEST(Pictures, LimitLevelColours) {
    struct TLevel {
        int value;
        TColor color;
    };
    // Both sides of each colour change: lime from 0 to 15, yellow from 16 to 34, red from 35 to
    // 50, and white outside 0 to 50.
    const std::vector<TLevel> levels = {{-1, clWhite},  {0, clLime},    {15, clLime},
                                        {16, clYellow}, {20, clYellow}, {34, clYellow},
                                        {35, clRed},    {50, clRed},    {51, clWhite}};
    for (const TLevel& level : levels) {
        SCOPED_TRACE("Limit " + std::to_string(level.value));
        const QImage picture = Render(DrawLimitPicture, level.value);
        // The arc at 3 o'clock, radius 30 about (140, 75).
        EXPECT_TRUE(PixelIs(picture, {169, 75}, level.color));
        EXPECT_TRUE(PixelIs(picture, {170, 75}, level.color));
    }
}

TEST(Pictures, LimitArcAndRays) {
    struct TRays {
        int value;
        QPoint end;  // (qx, qy) from the centre
        TColor color;
    };
    // The ends are (60, 0) turned by Limit + 30 degrees and rounded. For Limit 0, 60 x cos 30 is
    // 51.96 and 60 x sin 30 is 30, giving (52, 30); for Limit 50 the angle is 80 degrees and the
    // end (10, 59).
    const std::vector<TRays> cases = {
        {0, {52, 30}, clLime}, {20, {39, 46}, clYellow}, {50, {10, 59}, clRed}};
    for (const TRays& rays : cases) {
        SCOPED_TRACE("Limit " + std::to_string(rays.value));
        const QImage picture = Render(DrawLimitPicture, rays.value);
        const QPoint centre(140, 75);
        const QPoint below = centre + rays.end;
        const QPoint above = centre + QPoint(rays.end.x(), -rays.end.y());
        EXPECT_TRUE(AroundIs(picture, below, clWhite)) << "lower ray's end";
        EXPECT_TRUE(AroundIs(picture, above, clWhite)) << "upper ray's end";
        EXPECT_TRUE(AroundIs(picture, centre, clWhite)) << "rays meet at the centre";
        for (int sign : {1, -1}) {
            // Nothing of the rays beyond their ends: length 60.
            const QPoint past = RayPixel(rays.end, sign, 63);
            // The pen's round end reaches one pixel past the end point, so a distance of 63 leaves
            // room for that and for rounding.
            EXPECT_FALSE(Is(picture, past.x(), past.y(), clWhite))
                << "ray goes on past (" << past.x() << ", " << past.y() << ")";
            // The rays are drawn over the ends of the arc.
            EXPECT_TRUE(PixelIs(picture, RayPixel(rays.end, sign, 30), clWhite));
        }
        // The arc spans 2a degrees about 3 o'clock, a = L + 30.
        const int a = rays.value + 30;
        for (int sign : {1, -1}) {
            // Six degrees on a radius of 30 are about 3 pixels, enough to clear the white ray
            // drawn over the arc's end. For Limit 0, a is 30, so the arc is expected at 24 degrees
            // and its colour must be gone at 36, on both sides.
            EXPECT_TRUE(PixelIs(picture, CirclePixel(30, sign * (a - 6)), rays.color));
            EXPECT_FALSE(Is(picture, CirclePixel(30, sign * (a + 6)).x(),
                            CirclePixel(30, sign * (a + 6)).y(), rays.color))
                << "arc goes past " << sign * (a + 6) << " degrees";
        }
    }
}

TEST(Pictures, LimitOutlines) {
    const QImage picture = Render(DrawLimitPicture, 25);
    const std::vector<QPoint> straight = {{60, 60},  {100, 50},  {100, 100}, {160, 50}, {170, 57},
                                          {170, 95}, {160, 100}, {150, 55},  {165, 65}, {165, 85},
                                          {150, 95}, {130, 95},  {115, 85},  {115, 65}, {130, 55},
                                          {60, 51},  {120, 50},  {99, 65}};
    for (QPoint at : straight) EXPECT_TRUE(PixelIs(picture, at, clGray));
    // The case leaves gaps where the horn's arms cross it.
    for (QPoint gap : {QPoint(135, 50), QPoint(145, 50), QPoint(135, 100), QPoint(145, 100)})
        EXPECT_TRUE(PixelIs(picture, gap, clBlack)) << "gap in the case";
    // The rounded ends, a quarter along each curve: a grey pixel at or next to it.
    const std::vector<QPointF> curvePoints = {
        {133.1, 33.8}, {191.3, 68.1}, {146.9, 116.3}, {88.8, 68.1}};
    // A curve may be drawn on either of two neighbouring pixels, so one gray pixel in the 3 by 3
    // block about the point is enough. For (133.1, 33.8) the block covers columns 132 to 134 and
    // rows 32 to 34.
    for (QPointF point : curvePoints) {
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                found = found || Is(picture, int(point.x()) + dx, int(point.y()) + dy, clGray);
        EXPECT_TRUE(found) << "no outline near (" << point.x() << ", " << point.y() << ")";
    }
}

TEST(Pictures, LimitOutsideRange) {
    // The formula still applies: index -30 gives a = 0, rays that coincide and the
    // whole circle; INT_MIN and INT_MAX turn the angle without overflow.
    const QImage full = Render(DrawLimitPicture, -30);
    // With a = 0 the arc starts and ends at the same point and must close to a full circle instead
    // of vanishing. It is sampled every 15 degrees, in the white used outside the range.
    for (int degrees = 0; degrees < 360; degrees += 15)
        EXPECT_TRUE(PixelIs(full, CirclePixel(30, degrees), clWhite)) << degrees << " degrees";
    EXPECT_TRUE(AroundIs(full, {200, 75}, clWhite)) << "both rays along 3 o'clock";

    // INT_MIN + 30 leaves -98 degrees after whole turns: rotated (30, 0) is (-4, -30),
    // the arc runs from there counter-clockwise through 9 o'clock.
    const QImage lowest = Render(DrawLimitPicture, INT_MIN);
    // 9 o'clock is pixel (110, 75). The check after it looks at 3 o'clock, where the arc passes
    // for ordinary values and must be absent here.
    EXPECT_TRUE(PixelIs(lowest, CirclePixel(30, 180), clWhite));
    EXPECT_FALSE(Is(lowest, 169, 75, clWhite));
}

// --- RotatePoints -----------------------------------------------------------------

TEST(Pictures, RotatePoints) {
    struct TCase {
        int angle;
        // When true, the results stay offsets from the centre; when false, the centre is added to
        // them. In the "moved by the centre" case (60, 0) turns to (0, 60) and becomes (140, 135).
        bool relative;
        QPoint centre;
        std::vector<QPoint> points;
        std::vector<QPoint> expected;
        const char* what;
    };
    // Positive angles turn clockwise on the screen, since y grows downwards: 90 degrees takes (10,
    // 0) to (0, 10). In the last case the sums INT_MAX + 1 and INT_MIN - 1 do not fit an int and
    // must stop at its limits instead of wrapping round.
    const std::vector<TCase> cases = {
        {30, true, {140, 75}, {{30, 0}, {60, 0}}, {{26, 15}, {52, 30}}, "Limit 0"},
        {50, true, {140, 75}, {{30, 0}, {60, 0}}, {{19, 23}, {39, 46}}, "Limit 20"},
        {80, true, {140, 75}, {{30, 0}, {60, 0}}, {{5, 30}, {10, 59}}, "Limit 50"},
        {90, true, {0, 0}, {{10, 0}, {0, 10}}, {{0, 10}, {-10, 0}}, "clockwise on screen"},
        {-90, true, {0, 0}, {{10, 0}}, {{0, -10}}, "negative angle"},
        {90, false, {140, 75}, {{60, 0}}, {{140, 135}}, "moved by the centre"},
        {0, false, {-5, 7}, {{1, 2}, {3, 4}}, {{-4, 9}, {-2, 11}}, "every point, in place"},
        // sin 30 degrees is exactly 0.5 on every machine (long double of any width), so
        // these are exact halves: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4.
        {30,
         true,
         {},
         {{1, 0}, {3, 0}, {5, 0}, {7, 0}},
         {{1, 0}, {3, 2}, {4, 2}, {6, 4}},
         "halves to even"},
        {-30, true, {}, {{1, 0}, {3, 0}, {5, 0}}, {{1, 0}, {3, -2}, {4, -2}}, "negative halves"},
        {0, false, {INT_MAX, INT_MIN}, {{1, -1}}, {{INT_MAX, INT_MIN}}, "saturates"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.what);
        // RotatePoints changes the points in place, so it works on a copy of the constant table.
        std::vector<QPoint> points = test.points;
        RotatePoints(test.angle, test.relative, test.centre, points);
        EXPECT_EQ(points, test.expected);
    }
}

TEST(Pictures, DrawPictureFrameOnOtherSizes) {
    QImage bitmap(20, 12, QImage::Format_RGB32);
    // A new QImage has undefined contents, so the black has to be filled in before white pixels
    // can be counted.
    bitmap.fill(Qt::black);
    DrawPictureFrame(bitmap);
    int white = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) white += Is(bitmap, x, y, clWhite);
    // Columns 5 and 14, rows 5 and 6: two rows of 10.
    EXPECT_EQ(white, 20);
    EXPECT_TRUE(PixelIs(bitmap, {5, 5}, clWhite));
    EXPECT_TRUE(PixelIs(bitmap, {14, 6}, clWhite));
    EXPECT_TRUE(PixelIs(bitmap, {4, 5}, clBlack));
    EXPECT_TRUE(PixelIs(bitmap, {15, 6}, clBlack));

    QImage tiny(8, 8, QImage::Format_RGB32);
    tiny.fill(Qt::black);
    DrawPictureFrame(tiny);  // nothing fits: no frame, no crash
    EXPECT_TRUE(PixelIs(tiny, {5, 5}, clBlack));
}
