#pragma once
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "controls/ColorBtn.h"

// Pixel probes shared by the colour button tests.

// Distinct plain colours, so that a probe can tell the parts apart.
constexpr TColor kFace = RGBColor(40, 160, 60);
constexpr TColor kFrame = RGBColor(10, 20, 120);
constexpr TColor kHighlight = RGBColor(250, 230, 200);
constexpr TColor kShadow = RGBColor(130, 90, 40);

inline QImage Render(const TColorBtn& button, bool selected, bool focused) {
    QImage image(button.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    button.DrawButton(image, selected, focused);
    return image;
}

inline QRgb Rgb(TColor color) {
    return ToQColor(color).rgb();
}

// The bounding box of the pixels of one colour; empty when there is none.
inline QRect InkBox(const QImage& image, QRgb ink) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == ink)
                box |= QRect(x, y, 1, 1);
    return box;
}

// A font of the window's family whose lines are exactly lineHeight high, so the
// caption cases can use round numbers; a default QFont when there is none.
inline QFont FontWithLineHeight(const QFont& base, int lineHeight) {
    for (int pixels = 6; pixels <= 3 * lineHeight; ++pixels) {
        QFont font = base;
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() == lineHeight)
            return font;
    }
    return QFont();
}
