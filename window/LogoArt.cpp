/*
 * Draws the logo and the icon in code and reduces them to sixteen colours. Both drawings share
 * DrawServo, paint in 32-bit colour without antialiasing and convert as the last step. The colours
 * used are all in the palette, so the conversion loses nothing as long as no edge is blended.
 */
#include "window/LogoArt.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QVector>

namespace {

// The classic 16-colour palette.
QVector<QRgb> SixteenColors() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// The flags ask for nearest colours instead of dither patterns, which would speckle the flat
// areas.
QImage ToSixteenColors(const QImage& image) {
    return image.convertToFormat(QImage::Format_Indexed8, SixteenColors(),
                                 Qt::ThresholdDither | Qt::AvoidDither);
}

QFont LogoFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Smoothed glyph edges would bring in colours outside the palette.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A servo seen from above: case, output shaft and a one-armed horn.
void DrawServo(QPainter& p, QRect box, QColor body, QColor horn) {
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRect(box);
    // For the logo's box (24, 52, 64, 40) the shaft lies at (45, 71) and the arm is 30 long, so
    // the horn reaches y 41, above the case.
    const QPoint shaft(box.left() + box.width() / 3, box.center().y());
    const int arm = box.height() * 3 / 4;
    p.setBrush(horn);
    p.drawRect(shaft.x() - box.height() / 8, shaft.y() - arm, box.height() / 4, arm);
    p.drawEllipse(shaft, box.height() / 4, box.height() / 4);
}

}  // namespace

QImage DrawLogoArt(qreal ratio) {
    QImage image(QSize(kLogoWidth, kLogoHeight) * ratio, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 128));
    // Must be set before the painter is created: the coordinates below then stay the same at any
    // ratio, while the image holds ratio times as many pixels.
    image.setDevicePixelRatio(ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);

    // A band of travel marks along the top, like a servo's scale.
    p.setPen(qRgb(0, 255, 255));
    // Every fifth mark is long: x = 15, 65, 115, 165 and 215 leave 15 when divided by 50.
    for (int x = 15; x <= 235; x += 10) p.drawLine(x, 12, x, x % 50 == 15 ? 24 : 18);
    p.drawLine(15, 12, 235, 12);

    DrawServo(p, QRect(24, 52, 64, 40), QColor(192, 192, 192), QColor(255, 255, 0));

    p.setPen(qRgb(255, 255, 255));
    p.setFont(LogoFont(30, true));
    p.drawText(QRect(96, 44, 150, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Kestrune"));
    p.setPen(qRgb(255, 255, 0));
    p.setFont(LogoFont(14, false));
    p.drawText(QRect(98, 84, 140, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ver1.0J"));

    p.setPen(qRgb(192, 192, 192));
    p.setFont(LogoFont(12, false));
    p.drawText(QRect(0, 112, 250, 16), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Digital Servo Setting Tool"));
    p.setPen(qRgb(0, 255, 255));
    p.drawLine(15, 136, 235, 136);
    p.end();
    return ToSixteenColors(image);
}

// Takes the size in real pixels; MakeIconPicture multiplies by the ratio beforehand and sets it on
// the result.
QImage DrawIconArt(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 128));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // At size 32 the margin is 4 and the case (4, 12, 24, 16), leaving room above for the horn,
    // which starts at y 7.
    const int m = size / 8;
    DrawServo(p, QRect(m, size / 2 - m, size - 2 * m, size / 2), QColor(192, 192, 192),
              QColor(255, 255, 0));
    p.end();
    return ToSixteenColors(image);
}
