#include "pictures/ImageView_u.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QtMath>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "platform/ui/Colors.h"

namespace {

constexpr int kGuideWidth = 1;
constexpr int kDrawingWidth = 2;
constexpr qreal kGuideDashes[] = {18, 6};
constexpr int kFrameInset = 5;

// The first value of each level and the last value of the highest; outside
// lowFirst..highLast the value-dependent part is white.
struct TLevelBands {
    int lowFirst;
    int middleFirst;
    int highFirst;
    int highLast;
};

constexpr TLevelBands kStretchLevels{1, 2, 3, 3};
constexpr TLevelBands kSpeedLevels{1, 2, 3, 3};
constexpr TLevelBands kPunchLevels{1, 4, 8, 10};
constexpr TLevelBands kDeadBandLevels{1, 3, 4, 5};
constexpr TLevelBands kDampingLevels{1, 2, 2, 2};  // no middle level
constexpr TLevelBands kLimitLevels{0, 16, 35, 50};

bool InRange(int value, const TLevelBands& bands) {
    return value >= bands.lowFirst && value <= bands.highLast;
}

TColor LevelColor(int value, const TLevelBands& bands) {
    if (!InRange(value, bands))
        return clWhite;
    if (value < bands.middleFirst)
        return clLime;
    if (value < bands.highFirst)
        return clYellow;
    return clRed;
}

// Pens ---------------------------------------------------------------------------

// The canvas may be finer than the window description's pixels (its device
// pixel ratio). Pens then take a whole number of device pixels, so that every
// line of one kind is equally thick.
qreal Ratio(const QPainter& canvas) {
    const qreal ratio = canvas.device()->devicePixelRatioF();
    return ratio > 0 ? ratio : 1.0;
}

qreal PenWidth(const QPainter& canvas, int width) {
    const qreal ratio = Ratio(canvas);
    return std::max(1, qRound(width * ratio)) / ratio;
}

void SetGuidePen(QPainter& canvas, bool dashed = false) {
    QPen pen(ToQColor(clGray));
    const qreal width = PenWidth(canvas, kGuideWidth);
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);  // leaves a line's last pixel out
    if (dashed)                    // dashes are counted in pen widths
        pen.setDashPattern({kGuideDashes[0] / width, kGuideDashes[1] / width});
    canvas.setPen(pen);
    // A 1-pixel line covers the pixels right of and below its points; a wider
    // pen straddles its points, so it moves by half its width to cover the same.
    if (Ratio(canvas) != 1.0)
        canvas.setWorldTransform(QTransform::fromTranslate(width / 2, width / 2));
}

void SetDrawingPen(QPainter& canvas, TColor color) {
    canvas.setWorldTransform(QTransform());
    QPen pen(ToQColor(color));
    pen.setWidthF(PenWidth(canvas, kDrawingWidth));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    canvas.setPen(pen);
}

void SetPenColor(QPainter& canvas, TColor color) {
    QPen pen = canvas.pen();
    pen.setColor(ToQColor(color));
    canvas.setPen(pen);
}

// Shapes -------------------------------------------------------------------------

// Consecutive points joined by straight lines in the current pen. Points are
// floating so that a formula applied to any int stays exact and overflow-free.
void DrawPath(QPainter& canvas, std::initializer_list<QPointF> points) {
    canvas.drawPolyline(points.begin(), int(points.size()));
}

void DrawPath(QPainter& canvas, TColor color, std::initializer_list<QPointF> points) {
    SetPenColor(canvas, color);
    DrawPath(canvas, points);
}

void DrawPath(QPainter& canvas, TColor color, const std::vector<QPointF>& points) {
    SetPenColor(canvas, color);
    canvas.drawPolyline(points.data(), int(points.size()));
}

// One cubic segment from its start, two control points and end.
void DrawBezier(QPainter& canvas, QPointF start, QPointF control1, QPointF control2, QPointF end) {
    QPainterPath curve(start);
    curve.cubicTo(control1, control2, end);
    canvas.drawPath(curve);
}

// Composition --------------------------------------------------------------------

void CopyToImage(TImage& image, const QImage& bitmap) {
    QPainter target(&image.Canvas());
    target.setRenderHints(target.renderHints(), false);
    target.setCompositionMode(QPainter::CompositionMode_Source);
    target.drawImage(QPoint(0, 0), bitmap);
    target.end();
    image.update();
}

// The steps every renderer shares: an off-screen bitmap of the image's size filled
// black, the renderer's guides and drawing, the frame over them, then one block
// copy onto the image and a repaint. The bitmap lives for this call only. It has
// the image's device pixel ratio; the drawing keeps the coordinates of a
// W x H picture.
template <class Drawing>
void ComposePicture(TImage& image, Drawing&& drawing) {
    const QImage& canvas = image.Canvas();
    QImage bitmap(canvas.size(), QImage::Format_RGB32);
    if (bitmap.isNull())
        return;
    bitmap.fill(ToQColor(clBlack));
    bitmap.setDevicePixelRatio(canvas.devicePixelRatio());
    {
        QPainter canvas(&bitmap);
        canvas.setRenderHints(canvas.renderHints(), false);
        canvas.setBrush(Qt::NoBrush);
        SetGuidePen(canvas);
        drawing(canvas);
    }
    DrawPictureFrame(bitmap);
    CopyToImage(image, bitmap);
}

// The centre line and the base line of the profile pictures.
void DrawProfileGuides(QPainter& canvas) {
    DrawPath(canvas, {{125, 5}, {125, 140}});
    DrawPath(canvas, {{5, 140}, {245, 140}});
}

// The white foot of the profile pictures: each side's path comes down to y = 120
// and ends in a riser; the right one also draws the base between them.
void DrawLeftFoot(QPainter& canvas) {
    DrawPath(canvas, clWhite, {{110, 120}, {110, 140}});
}

void DrawRightFoot(QPainter& canvas) {
    DrawPath(canvas, clWhite, {{141, 120}, {141, 140}, {110, 140}});
}

// Limit --------------------------------------------------------------------------

const QPoint kLimitCentre(140, 75);
const QRectF kArcBounds(QPointF(110, 45), QPointF(170, 105));
constexpr int kArcRadius = 30;
constexpr int kRayLength = 60;
constexpr long long kLimitBaseAngle = 30;
constexpr long long kFullTurn = 360;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

void DrawLimitGuides(QPainter& canvas) {
    SetGuidePen(canvas, true);
    DrawPath(canvas, {{5, 75}, {245, 75}});
    DrawPath(canvas, {{140, 5}, {140, 145}});
    SetGuidePen(canvas);
}

// The horn, a cross with rounded ends, over the servo's case; gaps in the case
// where the arms cross it.
void DrawLimitOutlines(QPainter& canvas) {
    DrawBezier(canvas, {130, 45}, {130, 25}, {150, 25}, {150, 45});
    DrawBezier(canvas, {180, 65}, {200, 65}, {200, 85}, {180, 85});
    DrawBezier(canvas, {150, 105}, {150, 125}, {130, 125}, {130, 105});
    DrawBezier(canvas, {100, 65}, {80, 65}, {80, 85}, {100, 85});
    DrawPath(canvas, {{150, 45}, {150, 65}, {180, 65}});
    DrawPath(canvas, {{180, 85}, {150, 85}, {150, 105}});
    DrawPath(canvas, {{130, 105}, {130, 85}, {99, 85}});
    DrawPath(canvas, {{99, 65}, {130, 65}, {130, 45}});

    DrawPath(canvas, {{150, 50}, {170, 50}, {170, 65}});
    DrawPath(canvas, {{170, 85}, {170, 100}, {150, 100}});
    DrawPath(canvas, {{130, 100}, {60, 100}, {60, 50}, {130, 50}});
}

// Screen angle of a point seen from the centre, counter-clockwise from 3 o'clock.
double ScreenAngle(QPoint offset) {
    return std::atan2(-double(offset.y()), double(offset.x())) * kDegreesPerRadian;
}

// The arc from the ray towards (rx, ry) counter-clockwise to the ray towards
// (rx, -ry). Rays that coincide give the whole circle.
void DrawTravelArc(QPainter& canvas, QPoint offset) {
    const double start = ScreenAngle(offset);
    const double end = ScreenAngle(QPoint(offset.x(), -offset.y()));
    double span = std::fmod(end - start, 360.0);
    if (span <= 0)
        span += 360.0;
    QPainterPath arc;
    arc.arcMoveTo(kArcBounds, start);
    arc.arcTo(kArcBounds, start, span);
    canvas.drawPath(arc);
}

double RoundHalfEven(double value) {
    const double nearest = std::round(value);  // halves away from zero
    if (std::fabs(nearest - value) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return nearest;
}

int ToCoordinate(double rotated, int origin) {
    const double value = RoundHalfEven(rotated) + origin;
    return int(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

}  // namespace

// Renderers ------------------------------------------------------------------------

void DrawStretchPicture(TImage& image, int value) {
    static const std::array<std::vector<QPointF>, 3> kLeft = {{
        {{20, 40}, {110, 120}},
        {{20, 40}, {50, 40}, {110, 120}},
        {{20, 40}, {80, 40}, {110, 120}},
    }};
    static const std::array<std::vector<QPointF>, 3> kRight = {{
        {{230, 40}, {141, 120}},
        {{230, 40}, {201, 40}, {141, 120}},
        {{230, 40}, {171, 40}, {141, 120}},
    }};
    const bool inRange = InRange(value, kStretchLevels);
    const TColor level = LevelColor(value, kStretchLevels);
    ComposePicture(image, [&](QPainter& canvas) {
        DrawProfileGuides(canvas);
        SetDrawingPen(canvas, clWhite);
        DrawPath(canvas, clWhite, {{5, 40}, {20, 40}});
        if (inRange)
            DrawPath(canvas, level, kLeft[value - kStretchLevels.lowFirst]);
        DrawLeftFoot(canvas);
        DrawPath(canvas, clWhite, {{244, 40}, {230, 40}});
        if (inRange)
            DrawPath(canvas, level, kRight[value - kStretchLevels.lowFirst]);
        DrawRightFoot(canvas);
    });
}

void DrawSpeedPicture(TImage& image, int value) {
    static const std::array<std::vector<QPointF>, 3> kLeft = {{
        {{5, 100}, {90, 100}, {110, 120}},
        {{5, 70}, {60, 70}, {90, 100}, {110, 120}},
        {{5, 40}, {30, 40}, {90, 100}, {110, 120}},
    }};
    static const std::array<std::vector<QPointF>, 3> kRight = {{
        {{244, 100}, {161, 100}, {141, 120}},
        {{244, 70}, {191, 70}, {161, 100}, {141, 120}},
        {{244, 40}, {221, 40}, {161, 100}, {141, 120}},
    }};
    const bool inRange = InRange(value, kSpeedLevels);
    const TColor level = LevelColor(value, kSpeedLevels);
    ComposePicture(image, [&](QPainter& canvas) {
        DrawProfileGuides(canvas);
        SetDrawingPen(canvas, clWhite);
        if (inRange)
            DrawPath(canvas, level, kLeft[value - kSpeedLevels.lowFirst]);
        DrawLeftFoot(canvas);
        if (inRange)
            DrawPath(canvas, level, kRight[value - kSpeedLevels.lowFirst]);
        DrawRightFoot(canvas);
    });
}

void DrawPunchPicture(TImage& image, int value) {
    constexpr double kStepPerPunch = 5;
    const double k = kStepPerPunch * value;
    const TColor level = LevelColor(value, kPunchLevels);
    ComposePicture(image, [&](QPainter& canvas) {
        DrawProfileGuides(canvas);
        SetDrawingPen(canvas, clWhite);
        DrawPath(canvas, clWhite, {{5, 40}, {30, 40}});
        DrawPath(canvas, level, {{30, 40}, {25 + k, 40}, {110, 125 - k}, {110, 120}});
        DrawPath(canvas, clWhite, {{110, 120}, {110, 140}, {141, 140}, {141, 120}});
        DrawPath(canvas, level, {{141, 120}, {141, 125 - k}, {226 - k, 40}, {221, 40}});
        DrawPath(canvas, clWhite, {{221, 40}, {244, 40}});
    });
}

void DrawDeadBandPicture(TImage& image, int value) {
    constexpr double kDepthPerWidth = 10;
    const double k = kDepthPerWidth * value;
    const TColor level = LevelColor(value, kDeadBandLevels);
    ComposePicture(image, [&](QPainter& canvas) {
        DrawProfileGuides(canvas);
        SetDrawingPen(canvas, clWhite);
        DrawPath(canvas, clWhite, {{5, 40}, {30, 40}, {130 - k, 140 - k}});
        DrawPath(canvas, level,
                 {{130 - k, 140 - k}, {130 - k, 140}, {121 + k, 140}, {121 + k, 140 - k}});
        DrawPath(canvas, clWhite, {{121 + k, 140 - k}, {221, 40}, {244, 40}});
    });
}

void DrawDampingPicture(TImage& image, int value) {
    ComposePicture(image, [&](QPainter& canvas) {
        DrawPath(canvas, {{5, 40}, {245, 40}});
        DrawPath(canvas, {{5, 140}, {245, 140}});
        SetDrawingPen(canvas, clWhite);
        DrawPath(canvas, clWhite, {{5, 140}, {85, 60}});
        if (InRange(value, kDampingLevels)) {
            SetPenColor(canvas, LevelColor(value, kDampingLevels));
            if (value == kDampingLevels.lowFirst) {
                // Overshoots above the line and settles on it.
                DrawPath(canvas, {{85, 60}, {105, 40}});
                DrawBezier(canvas, {105, 40}, {125, 30}, {130, 35}, {170, 40});
            } else {
                // A smooth approach without overshoot.
                DrawBezier(canvas, {85, 60}, {105, 40}, {160, 40}, {170, 40});
            }
        }
        DrawPath(canvas, clWhite, {{170, 40}, {244, 40}});
    });
}

void DrawLimitPicture(TImage& image, int limitIndex) {
    // Whole turns are dropped so that any index gives an angle without overflow.
    const int angle = int((static_cast<long long>(limitIndex) + kLimitBaseAngle) % kFullTurn);
    const TColor level = LevelColor(limitIndex, kLimitLevels);
    ComposePicture(image, [&](QPainter& canvas) {
        DrawLimitGuides(canvas);
        DrawLimitOutlines(canvas);

        SetDrawingPen(canvas, level);
        std::array<QPoint, 1> arcPoint = {QPoint(kArcRadius, 0)};
        RotatePoints(angle, true, kLimitCentre, arcPoint);
        DrawTravelArc(canvas, arcPoint[0]);

        SetPenColor(canvas, clWhite);
        std::array<QPoint, 1> rayEnd = {QPoint(kRayLength, 0)};
        RotatePoints(angle, true, kLimitCentre, rayEnd);
        const QPoint below = rayEnd[0];
        const QPoint above(below.x(), -below.y());
        DrawPath(canvas, {kLimitCentre, kLimitCentre + below});
        DrawPath(canvas, {kLimitCentre, kLimitCentre + above});
    });
}

// Helpers --------------------------------------------------------------------------

// Paints with a painter of its own, so the caller's pen and brush stay as they were.
// On a finer bitmap the frame lies on whole device pixels: its inset and its line
// are the nearest whole numbers of them.
void DrawPictureFrame(QImage& bitmap) {
    const qreal ratio = bitmap.devicePixelRatio() > 0 ? bitmap.devicePixelRatio() : 1.0;
    const int inset = qRound(kFrameInset * ratio);
    const int line = std::max(1, qRound(ratio));
    const QRect frame(QPoint(inset, inset),
                      QPoint(bitmap.width() - inset - 1, bitmap.height() - inset - 1));
    if (!frame.isValid())
        return;
    const QColor white = ToQColor(clWhite);
    const qreal drawnRatio = bitmap.devicePixelRatio();
    bitmap.setDevicePixelRatio(1);
    {
        QPainter canvas(&bitmap);
        canvas.fillRect(QRect(frame.left(), frame.top(), frame.width(), line), white);
        canvas.fillRect(QRect(frame.left(), frame.bottom() + 1 - line, frame.width(), line), white);
        canvas.fillRect(QRect(frame.left(), frame.top(), line, frame.height()), white);
        canvas.fillRect(QRect(frame.right() + 1 - line, frame.top(), line, frame.height()), white);
    }
    bitmap.setDevicePixelRatio(drawnRatio);
}

void RotatePoints(int angleDegrees, bool relative, QPoint centre, std::span<QPoint> points) {
    // The angle in radians rounded once from the exact product: 30 degrees then has a
    // sine of exactly one half, and the points at exact halves round alike on every
    // machine, whatever the width of its long double or the quality of its fma. pi/180
    // is split into three parts, the first two of 41 bits, so that their products with
    // any angle up to 4096 degrees are exact and only the final sum rounds.
    constexpr double kRadiansPerDegree1 = 0x1.1df46a252a000p-6;
    constexpr double kRadiansPerDegree2 = -0x1.63751f13a1000p-49;
    constexpr double kRadiansPerDegree3 = 0x1.9ba5217136403p-91;
    const double degrees = angleDegrees;
    const double radians =
        degrees * kRadiansPerDegree1 + (degrees * kRadiansPerDegree2 + degrees * kRadiansPerDegree3);
    const double cosA = std::cos(radians);
    const double sinA = std::sin(radians);
    const QPoint origin = relative ? QPoint(0, 0) : centre;
    for (QPoint& point : points) {
        const double x = point.x();
        const double y = point.y();
        point = QPoint(ToCoordinate(cosA * x - sinA * y, origin.x()),
                       ToCoordinate(sinA * x + cosA * y, origin.y()));
    }
}
