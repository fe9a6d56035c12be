/*
 * Produces one drawing in two forms, a raster image of a requested size and an SVG text. Both walk
 * the same table of shapes in the same order, so a change to the table reaches both. Coordinates
 * are in the units of a 256-unit box, which the raster path scales to the image and the SVG path
 * states as its viewBox.
 */
#include "ThemeIcon.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>

namespace {

// The theme icon, drawn in a 256 x 256 box from one table so that the PNGs and
// the SVG show the same picture: a servo seen from above, its mounting ears,
// case, and a one-armed horn on the output shaft, outlined so that it stands
// out on light and dark panels alike.
constexpr int kThemeIconBox = 256;

// One filled shape of the drawing. cornerRadius is read only for Rect; an Ellipse fills its box.
struct IconShape {
    enum Kind { Rect, Ellipse } kind;
    QRectF box;
    qreal cornerRadius;
    QRgb fill;
    // The stroke is centred on the edge of the box, so half of it falls outside: the ears' box
    // runs from 8 to 248 and, with width 6, is painted from 5 to 251.
    qreal outlineWidth;  // 0: none
};

constexpr QRgb kNavy = 0xff000080;
constexpr QRgb kCaseGrey = 0xffc0c0c0;
constexpr QRgb kEarGrey = 0xff808080;
constexpr QRgb kHornYellow = 0xffffff00;

// Order matters: later shapes cover earlier ones, so the shaft screw must come after the hub.
const IconShape kThemeIconShapes[] = {
    {IconShape::Rect, {8, 124, 240, 56}, 10, kEarGrey, 6},       // mounting ears
    {IconShape::Rect, {28, 92, 200, 120}, 14, kCaseGrey, 8},     // case
    {IconShape::Rect, {160, 116, 48, 72}, 6, kEarGrey, 0},       // label plate
    {IconShape::Rect, {78, 24, 36, 132}, 18, kHornYellow, 6},    // horn arm
    {IconShape::Ellipse, {64, 120, 64, 64}, 0, kHornYellow, 6},  // horn hub
    {IconShape::Ellipse, {86, 142, 20, 20}, 0, kNavy, 0},        // shaft screw
};

// Gives the #rrggbb form, without alpha; kCaseGrey becomes #c0c0c0.
QString SvgColor(QRgb color) {
    return QColor(color).name(QColor::HexRgb);
}

QString SvgNumber(qreal value) {
    return QString::number(value, 'g', 6);
}

}  // namespace

QImage MakeThemeIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Outlines scale along with the shapes: at size 32 the factor is 0.125, and a 6-unit outline
    // becomes 0.75 pixels wide.
    p.scale(qreal(size) / kThemeIconBox, qreal(size) / kThemeIconBox);
    for (const IconShape& shape : kThemeIconShapes) {
        p.setBrush(QColor(shape.fill));
        // The painter keeps its pen between shapes, so a shape without an outline has to switch it
        // off explicitly.
        if (shape.outlineWidth > 0)
            p.setPen(QPen(QColor(kNavy), shape.outlineWidth, Qt::SolidLine, Qt::SquareCap,
                          Qt::MiterJoin));
        else
            p.setPen(Qt::NoPen);
        if (shape.kind == IconShape::Ellipse)
            p.drawEllipse(shape.box);
        else
            p.drawRoundedRect(shape.box, shape.cornerRadius, shape.cornerRadius);
    }
    p.end();
    return image;
}

QByteArray MakeThemeIconSvg() {
    // The single argument replaces all four %1 markers.
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                      "viewBox=\"0 0 %1 %1\">\n")
                      .arg(kThemeIconBox);
    for (const IconShape& shape : kThemeIconShapes) {
        // The fragment starts with a space because it is placed directly after the fill attribute;
        // without an outline it is empty and SVG draws no stroke.
        const QString outline =
            shape.outlineWidth > 0
                ? QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linejoin=\"miter\"")
                      .arg(SvgColor(kNavy), SvgNumber(shape.outlineWidth))
                : QString();
        const QRectF& b = shape.box;
        // SVG describes an ellipse by centre and radii, so the box is converted: the hub at 64,
        // 120 with size 64 gets centre 96, 152 and radius 32.
        if (shape.kind == IconShape::Ellipse)
            svg += QStringLiteral(
                       "  <ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" fill=\"%5\"%6/>\n")
                       .arg(SvgNumber(b.center().x()), SvgNumber(b.center().y()),
                            SvgNumber(b.width() / 2), SvgNumber(b.height() / 2),
                            SvgColor(shape.fill), outline);
        else
            svg += QStringLiteral(
                       "  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                       "fill=\"%6\"%7/>\n")
                       .arg(SvgNumber(b.x()), SvgNumber(b.y()), SvgNumber(b.width()),
                            SvgNumber(b.height()), SvgNumber(shape.cornerRadius),
                            SvgColor(shape.fill), outline);
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}
