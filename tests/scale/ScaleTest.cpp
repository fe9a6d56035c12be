// The window's own drawing at the device pixel ratio the test runs at
// (QT_SCALE_FACTOR of each CTest run): finer than the window description's
// pixels above 1, exactly as at 1 without scaling, and nothing cut at any ratio.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QtMath>
#include <algorithm>
#include <string>
#include <vector>

#include "controls/ColorBtn.h"
#include "pictures/ImageView_u.h"
#include "platform/ui/Image.h"
#include "support/WindowFixture.h"

namespace {

qreal Ratio(const QWidget& widget) {
    return widget.devicePixelRatioF();
}

QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Of the 2 x 2 device-pixel blocks inside `area` that hold at least one pixel
// of `ink` and one of another colour or of ink only: how many are one colour.
// A picture drawn at 1x and enlarged twice has nothing but one-colour blocks.
struct TBlocks {
    int touched = 0;
    int uniform = 0;
};

TBlocks BlocksTouching(const QImage& image, const QRect& area, QRgb ink) {
    TBlocks blocks;
    for (int y = area.top() & ~1; y + 1 <= area.bottom() && y + 1 < image.height(); y += 2)
        for (int x = area.left() & ~1; x + 1 <= area.right() && x + 1 < image.width(); x += 2) {
            const QRgb p[4] = {image.pixel(x, y), image.pixel(x + 1, y), image.pixel(x, y + 1),
                               image.pixel(x + 1, y + 1)};
            if (std::none_of(std::begin(p), std::end(p), [&](QRgb c) { return c == ink; }))
                continue;
            ++blocks.touched;
            if (std::all_of(std::begin(p), std::end(p), [&](QRgb c) { return c == p[0]; }))
                ++blocks.uniform;
        }
    return blocks;
}

QRect InkBox(const QImage& image, QRgb ink, QRect area = QRect()) {
    if (area.isNull())
        area = image.rect();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == ink)
                box |= QRect(x, y, 1, 1);
    return box;
}

std::string Text(const QRect& r) {
    return QStringLiteral("(%1, %2) %3 x %4")
        .arg(r.left())
        .arg(r.top())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// A disabled button's caption is embossed: its upper copy is in the shadow colour.
QRgb CaptionInk(const TColorBtn& button) {
    return button.isEnabled() ? button.palette().color(QPalette::ButtonText).rgb()
                              : ToQColor(clBtnShadow).rgb();
}

class Scale : public WindowFixture {
  protected:
    std::vector<TColorBtn*> Buttons() {
        TForm1& f = Form();
        return {f.PunchDec,       f.PunchInc,   f.FailSafeDec, f.FailSafeInc,
                f.LimitDec,       f.LimitInc,   f.ReadButton,  f.WriteButton,
                f.AllResetButton, f.ColorBtn11, f.ColorBtn10,  f.CloseButton};
    }
    std::vector<TImage*> Pictures() {
        TForm1& f = Form();
        return {f.PulseStretchPicture,  f.PulseSpeed,     f.PulsePunchPicture,
                f.DeadBandWidthPicture, f.DunpingPicture, f.LimitPicture};
    }
};

// At 1 the grabbed control is the 1x drawing itself, pixel for pixel.
TEST_F(Scale, AtOneTheScreenShowsTheOneTimesDrawing) {
    TColorBtn& button = *Form().ReadButton;
    if (Ratio(button) != 1.0)
        GTEST_SKIP() << "runs at a ratio of 1 only";
    QImage plain(button.size(), QImage::Format_RGB32);
    button.DrawButton(plain, false, false);
    EXPECT_EQ(Grab(button), plain);
    for (TImage* picture : Pictures()) {
        SCOPED_TRACE(picture->objectName().toStdString());
        EXPECT_EQ(picture->Picture().devicePixelRatio(), 1.0);
        EXPECT_EQ(picture->Picture().size(), picture->size());
    }
}

// Every custom-drawn surface has as many pixels as the screen gives it, and
// what the screen shows of a button is its bitmap unchanged.
TEST_F(Scale, SurfacesHaveTheScreensResolution) {
    const qreal ratio = Ratio(Form());
    for (TColorBtn* button : Buttons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QImage shown = Grab(*button);
        QImage bitmap(shown.size(), QImage::Format_RGB32);
        bitmap.setDevicePixelRatio(ratio);
        button->DrawButton(bitmap, false, false);
        EXPECT_EQ(shown, bitmap.convertToFormat(QImage::Format_RGB32));
    }
    for (TImage* picture : Pictures()) {
        SCOPED_TRACE(picture->objectName().toStdString());
        EXPECT_EQ(picture->Picture().devicePixelRatio(), ratio);
        EXPECT_EQ(picture->Picture().size(), Grab(*picture).size());
    }
    for (TImage* fixed : {Form().DefaultPicture, Form().Image1}) {
        SCOPED_TRACE(fixed->objectName().toStdString());
        EXPECT_EQ(fixed->Picture().devicePixelRatio(), ratio);
        EXPECT_EQ(fixed->Picture().size(), Grab(*fixed).size());
    }
}

// At 2 the caption's edges fall between the pixels of a 1x drawing: many of the
// blocks its ink touches hold two colours.
TEST_F(Scale, AtTwoTheCaptionIsDrawnAtFullResolution) {
    TColorBtn& button = *Form().ReadButton;
    if (Ratio(button) != 2.0)
        GTEST_SKIP() << "runs at a ratio of 2 only";
    const QImage image = Grab(button);
    const QRgb ink = CaptionInk(button);
    const TBlocks blocks = BlocksTouching(image, InkBox(image, ink), ink);
    ASSERT_GT(blocks.touched, 20);
    EXPECT_LT(blocks.uniform * 2, blocks.touched)
        << blocks.uniform << " of " << blocks.touched << " blocks are one colour";
}

// At 2 the slanted lines of each picture are drawn on the fine pixels: fewer
// than half of the blocks across the Speed picture's slope are one colour, and
// fewer than two thirds across the others' (a line at another angle or of the
// other width has more whole blocks inside it).
TEST_F(Scale, AtTwoEveryPictureIsDrawnAtFullResolution) {
    if (Ratio(Form()) != 2.0)
        GTEST_SKIP() << "runs at a ratio of 2 only";
    struct TSlant {
        void (*draw)(TImage&, int);
        TImage* picture;
        int value;
        QRect area;  // in the window description's pixels, across a slanted line
        QRgb ink;
    };
    TForm1& f = Form();
    const QRgb lime = qRgb(0, 255, 0), red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
    const TSlant slants[] = {
        {DrawStretchPicture, f.PulseStretchPicture, 1, QRect(40, 55, 50, 45), lime},
        {DrawSpeedPicture, f.PulseSpeed, 3, QRect(40, 50, 40, 40), red},
        {DrawPunchPicture, f.PulsePunchPicture, 1, QRect(45, 55, 50, 50), lime},
        {DrawDeadBandPicture, f.DeadBandWidthPicture, 2, QRect(45, 55, 50, 50), white},
        {DrawDampingPicture, f.DunpingPicture, 2, QRect(20, 75, 50, 50), white},
        {DrawLimitPicture, f.LimitPicture, 50, QRect(150, 44, 20, 20), red},
    };
    for (const TSlant& s : slants) {
        SCOPED_TRACE(s.picture->objectName().toStdString());
        s.draw(*s.picture, s.value);
        const QImage image = s.picture->Picture();
        const QRect area(s.area.topLeft() * 2, s.area.size() * 2);
        const TBlocks blocks = BlocksTouching(image, area, s.ink);
        ASSERT_GT(blocks.touched, 20);
        // A 1x drawing enlarged has only one-colour blocks; a line drawn on the
        // fine pixels steps by one of them along its edges.
        const int most = s.picture == f.PulseSpeed ? blocks.touched / 2 : blocks.touched * 2 / 3;
        EXPECT_LT(blocks.uniform, most)
            << blocks.uniform << " of " << blocks.touched << " blocks are one colour";
    }
}

// At any ratio every caption keeps clear of its button's frame (the frame is
// drawn in the caption's colour, so a caption running into it would touch the
// inside of the frame), and the frame of every picture is whole on all four sides.
TEST_F(Scale, NothingIsCut) {
    // Below 1 a 12-pixel caption has fewer device pixels than its strokes: the
    // coarse pixels may lose it, which no drawing can help.
    const bool captionsShow = Ratio(Form()) >= 1.0;
    for (TColorBtn* button : Buttons()) {
        if (!captionsShow)
            break;
        SCOPED_TRACE(button->objectName().toStdString());
        const QImage image = Grab(*button);
        const int frame = 2 * std::max(1, qRound(Ratio(*button)));
        const QRect inside = image.rect().adjusted(frame, frame, -frame, -frame);
        const QRect ink = InkBox(image, CaptionInk(*button), inside);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(inside.adjusted(1, 1, -1, -1).contains(ink))
            << "caption at " << Text(ink) << " inside the frame at " << Text(inside);
    }
    const QRgb white = qRgb(255, 255, 255);
    for (TImage* picture : Pictures()) {
        SCOPED_TRACE(picture->objectName().toStdString());
        const QImage image = picture->Picture();
        const qreal ratio = image.devicePixelRatio();
        const int inset = qRound(5 * ratio);
        const int left = inset, top = inset;
        const int right = image.width() - inset - 1, bottom = image.height() - inset - 1;
        for (int x = left; x <= right; ++x) {
            ASSERT_EQ(image.pixel(x, top), white) << "top frame at x = " << x;
            ASSERT_EQ(image.pixel(x, bottom), white) << "bottom frame at x = " << x;
        }
        for (int y = top; y <= bottom; ++y) {
            ASSERT_EQ(image.pixel(left, y), white) << "left frame at y = " << y;
            ASSERT_EQ(image.pixel(right, y), white) << "right frame at y = " << y;
        }
    }
}

// Every edge of each button's frame is in the grab and equally thick, also at
// a fractional ratio.
TEST_F(Scale, FrameEdgesAreWholeAndEquallyThick) {
    for (TColorBtn* button : Buttons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QImage image = Grab(*button);
        const int stroke = std::max(1, qRound(Ratio(*button)));
        const QRgb light = ToQColor(button->EdgeHighlight()).rgb();
        const QRgb dark = ToQColor(button->FrameColor()).rgb();
        const QRgb shadow = ToQColor(button->EdgeShadow()).rgb();
        const int midX = image.width() / 2, midY = image.height() / 2;
        auto run = [&](QPoint from, QPoint step, QRgb colour) {
            int n = 0;
            for (QPoint p = from; image.valid(p) && image.pixel(p) == colour; p += step) ++n;
            return n;
        };
        // Across each edge from outside in, between the caption's rows and columns.
        const int nearLeft = 3 * stroke, nearTop = 3 * stroke;
        EXPECT_EQ(run({nearLeft, 0}, {0, 1}, light), stroke);
        EXPECT_EQ(run({0, nearTop}, {1, 0}, light), stroke);
        EXPECT_EQ(run({image.width() - 1, midY}, {-1, 0}, dark), stroke);
        EXPECT_EQ(run({midX, image.height() - 1}, {0, -1}, dark), stroke);
        EXPECT_EQ(run({image.width() - 1 - stroke, midY}, {-1, 0}, shadow), stroke);
        EXPECT_EQ(run({midX, image.height() - 1 - stroke}, {0, -1}, shadow), stroke);
    }
}

}  // namespace
