#include "controls/ColorBtn.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QtMath>
#include <algorithm>

namespace {

constexpr int kCreationWidth = 75;
constexpr int kCreationHeight = 25;

// Caption moves, in pixels.
constexpr int kSideMargin = 5;    // haLeft and haRight
constexpr int kTopMargin = 4;     // vaTop
constexpr int kBottomMargin = 5;  // vaBottom
constexpr int kUnfixedShift = 1;  // bsStd without CapFixed, neither default nor focused
constexpr int kPressedShift = 1;  // a pressed button's caption moves down and right
constexpr int kEmbossShift = 1;   // the light copy under a disabled caption

// Inset of the focus rectangle from the client edge.
constexpr int kFocusInsetStd = 4;
constexpr int kFocusInsetIELike = 2;
// Free pixels between a caption and the focus rectangle.
constexpr int kCaptionGap = 1;

const QString kLineJoin = QStringLiteral("\r\n");

const QRegularExpression& LineBreak() {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return lineBreak;
}

// The frame is drawn on the bitmap's own pixels: each pixel of a line of the
// window description becomes `stroke` whole device pixels, counted in from the
// edge the line belongs to, so that at a fractional ratio every edge comes out
// equally thick. At a ratio of 1 a stroke is one pixel.
int StrokeWidth(qreal ratio) {
    return std::max(1, qRound(ratio));
}

void Fill(QPainter& canvas, const QRect& r, TColor color) {
    if (r.width() > 0 && r.height() > 0)
        canvas.fillRect(r, ToQColor(color));
}

void TopEdge(QPainter& canvas, const QRect& r, int stroke, TColor color) {
    Fill(canvas, QRect(r.left(), r.top(), r.width(), stroke), color);
}

void LeftEdge(QPainter& canvas, const QRect& r, int stroke, TColor color) {
    Fill(canvas, QRect(r.left(), r.top(), stroke, r.height()), color);
}

void RightEdge(QPainter& canvas, const QRect& r, int stroke, TColor color) {
    Fill(canvas, QRect(r.right() + 1 - stroke, r.top(), stroke, r.height()), color);
}

void BottomEdge(QPainter& canvas, const QRect& r, int stroke, TColor color) {
    Fill(canvas, QRect(r.left(), r.bottom() + 1 - stroke, r.width(), stroke), color);
}

// Top and left edges in one colour, then right and bottom in another, which
// therefore take the top-right and bottom-left corners.
void Edges(QPainter& canvas, const QRect& r, int stroke, TColor topLeft, TColor bottomRight) {
    TopEdge(canvas, r, stroke, topLeft);
    LeftEdge(canvas, r, stroke, topLeft);
    RightEdge(canvas, r, stroke, bottomRight);
    BottomEdge(canvas, r, stroke, bottomRight);
}

void Outline(QPainter& canvas, const QRect& r, int stroke, TColor color) {
    Edges(canvas, r, stroke, color, color);
}

// The shadow one line inside the right and bottom edges of a raised frame.
void InnerShadow(QPainter& canvas, const QRect& r, int stroke, TColor color) {
    Fill(canvas,
         QRect(r.right() + 1 - 2 * stroke, r.top() + stroke, stroke, r.height() - 2 * stroke),
         color);
    Fill(canvas,
         QRect(r.left() + stroke, r.bottom() + 1 - 2 * stroke, r.width() - 2 * stroke, stroke),
         color);
}

Qt::Alignment HorizontalFormat(TNHAlignment alignment) {
    switch (alignment) {
        case haLeft:
            return Qt::AlignLeft;
        case haRight:
            return Qt::AlignRight;
        case haCenter:
            break;
    }
    return Qt::AlignHCenter;
}

}  // namespace

TColorBtn::TColorBtn(QWidget* parent) : TButton(parent), THoverEvents(this, TPassOn::PassAfter) {
    resize(kCreationWidth, kCreationHeight);
    // Moves without a button held tell the button the pointer is over it.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void TColorBtn::SetCaptionLines(const QStringList& lines) {
    if (lines.join(kLineJoin) == captionLines_.join(kLineJoin))
        return;
    captionLines_ = lines;
    update();
}

TColor TColorBtn::Color() const {
    if (color_)
        return *color_;
    if (const QWidget* parent = parentWidget())
        return WidgetColor(parent);
    return clWindow;
}

void TColorBtn::SetColor(TColor color) {
    if (color == Color())
        return;
    color_ = color;
    update();
}

void TColorBtn::FocusChanged(QWidget* now) {
    if (!now || now->window() != window())
        return;
    const bool active = now == this || (!qobject_cast<TButton*>(now) && isDefault());
    if (active == defaultActive_)
        return;
    defaultActive_ = active;
    repaint();
}

QString TColorBtn::CaptionText() const {
    return text().isEmpty() ? captionLines_.join(kLineJoin) : text();
}

QRect TColorBtn::CaptionRect(int textHeight, bool selected, bool focused) const {
    int dx = 0;
    int dy = 0;
    if (capAlignV_ == vaCenter)
        dy += (height() - textHeight) / 2;
    else if (capAlignV_ == vaBottom)
        dy += height() - textHeight;

    if (capAlignH_ == haLeft)
        dx += kSideMargin;
    else if (capAlignH_ == haRight)
        dx -= kSideMargin;

    if (capAlignV_ == vaTop)
        dy += kTopMargin;
    else if (capAlignV_ == vaBottom)
        dy -= kBottomMargin;

    // Without CapFixed the caption of a plain bsStd button sits one pixel further
    // out, and comes in when the button becomes default or focused.
    if (buttonStyle_ == bsStd && !capFixed_ && !defaultActive_ && !focused) {
        if (capAlignH_ == haLeft)
            dx -= kUnfixedShift;
        else if (capAlignH_ == haRight)
            dx += kUnfixedShift;
        if (capAlignV_ == vaTop)
            dy -= kUnfixedShift;
        else if (capAlignV_ == vaBottom)
            dy += kUnfixedShift;
    }

    dx += capOffsetH_;
    dy += capOffsetV_;
    if (selected) {
        dx += kPressedShift;
        dy += kPressedShift;
    }
    return QRect(dx, dy, width(), textHeight);
}

void TColorBtn::DrawCaption(QPainter& canvas, const QStringList& lines, const QRect& place) const {
    const int lineHeight = canvas.fontMetrics().height();
    const int flags = int(HorizontalFormat(capAlignH_)) | Qt::AlignTop | Qt::TextShowMnemonic |
                      Qt::TextDontClip | Qt::TextSingleLine;
    auto drawAt = [&](const QRect& block) {
        for (int i = 0; i < lines.size(); ++i)
            canvas.drawText(
                QRect(block.left(), block.top() + i * lineHeight, block.width(), lineHeight), flags,
                lines.at(i));
    };
    if (isEnabled()) {
        canvas.setPen(palette().color(QPalette::ButtonText));
        drawAt(place);
        return;
    }
    canvas.setPen(ToQColor(clBtnHighlight));
    drawAt(place.translated(kEmbossShift, kEmbossShift));
    canvas.setPen(ToQColor(clBtnShadow));
    drawAt(place);
}

void TColorBtn::DrawFrame(QPainter& canvas, QRect r, int stroke, bool selected,
                          bool focused) const {
    switch (buttonStyle_) {
        case bsStd:
            if (defaultActive_ || focused) {
                Outline(canvas, r, stroke, frameColor_);
                r.adjust(stroke, stroke, -stroke, -stroke);
            }
            if (selected) {
                Outline(canvas, r, stroke, edgeShadow_);
            } else {
                Edges(canvas, r, stroke, edgeHighlight_, frameColor_);
                InnerShadow(canvas, r, stroke, edgeShadow_);
            }
            break;
        case bsIELike:
            if (selected)
                Edges(canvas, r, stroke, edgeShadow_, edgeHighlight_);
            else if (mouseOver_)
                Edges(canvas, r, stroke, edgeHighlight_, edgeShadow_);
            break;
        case bsNone:
            break;
    }
}

// The system's dotted focus rectangle inverts every other pixel of the outline
// through a pattern whose set pixels take the brush colour (clBtnFace) and whose
// clear pixels the text colour (clBlack): on the button face the dots come out
// black, and drawing it twice restores the face. On a finer bitmap a dot and the
// line are `stroke` device pixels square and thick.
void TColorBtn::DrawFocusLine(QImage& bitmap, int stroke) const {
    const int inset = FocusInset() * stroke;
    const QRect r = bitmap.rect().adjusted(inset, inset, -inset, -inset);
    if (r.isEmpty())
        return;
    const QRgb pattern = ToQColor(clBtnFace).rgb() & RGB_MASK;
    const int thickness = std::min({stroke, r.width(), r.height()});
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const bool edgeRow = y < r.top() + thickness || y > r.bottom() - thickness;
        for (int x = r.left(); x <= r.right(); ++x) {
            const bool onLine = edgeRow || x < r.left() + thickness || x > r.right() - thickness;
            if (onLine && (x / stroke + y / stroke) % 2 == 0)
                bitmap.setPixel(x, y, bitmap.pixel(x, y) ^ pattern);
        }
    }
}

int TColorBtn::FocusInset() const {
    return buttonStyle_ == bsStd      ? kFocusInsetStd
           : buttonStyle_ == bsIELike ? kFocusInsetIELike
                                      : 0;
}

QFont TColorBtn::CaptionFont(const QStringList& lines) const {
    // Inside the focus rectangle, a pixel away from it.
    const int room = width() - 2 * (FocusInset() + 1 + kCaptionGap);
    if (lines != fitLines_ || room != fitRoom_ || font() != fitBase_) {
        fitLines_ = lines;
        fitRoom_ = room;
        fitBase_ = font();
        fitFont_ = FittingFont(font(), lines, room);
    }
    return fitFont_;
}

// The bitmap has the target's device pixel ratio, so that the caption is drawn
// at the screen's resolution; all places are of the window description.
void TColorBtn::DrawButton(QPaintDevice& target, bool selected, bool focused) const {
    if (width() <= 0 || height() <= 0)
        return;
    const qreal ratio = target.devicePixelRatioF() > 0 ? target.devicePixelRatioF() : 1.0;
    const int stroke = StrokeWidth(ratio);
    QImage bitmap(size() * ratio, QImage::Format_RGB32);
    if (bitmap.isNull())
        return;
    bitmap.fill(ToQColor(isEnabled() ? Color() : clBtnFace));
    bitmap.setDevicePixelRatio(ratio);
    {
        QPainter canvas(&bitmap);
        canvas.setRenderHint(QPainter::Antialiasing, false);
        canvas.setRenderHint(QPainter::TextAntialiasing, false);
        const QString caption = CaptionText();
        const QStringList lines = caption.isEmpty() ? QStringList() : caption.split(LineBreak());
        QFont canvasFont = CaptionFont(lines);
        canvasFont.setStyleStrategy(QFont::NoAntialias);
        canvas.setFont(canvasFont);

        const int textHeight = int(lines.size()) * canvas.fontMetrics().height();
        DrawCaption(canvas, lines, CaptionRect(textHeight, selected, focused));
    }
    // The frame and the focus line on whole device pixels.
    bitmap.setDevicePixelRatio(1);
    {
        QPainter canvas(&bitmap);
        DrawFrame(canvas, bitmap.rect(), stroke, selected, focused);
    }
    if (focusline_ && defaultActive_ && focused)
        DrawFocusLine(bitmap, stroke);
    bitmap.setDevicePixelRatio(ratio);

    QPainter(&target).drawImage(0, 0, bitmap);
}

void TColorBtn::paintEvent(QPaintEvent*) {
    DrawButton(*this, isDown(), hasFocus());
}

void TColorBtn::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::EnabledChange:
        case QEvent::PaletteChange:  // also a new colour of the parent
        case QEvent::FontChange:
        case QEvent::ParentChange:
            update();
            break;
        default:
            break;
    }
    TButton::changeEvent(event);
}

// Enter clicks the window's active default button, and a focused button is it.
void TColorBtn::keyPressEvent(QKeyEvent* event) {
    const bool enterKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enterKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    TButton::keyPressEvent(event);
}

void TColorBtn::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        leftButtonDown_ = true;
    TButton::mousePressEvent(event);
}

void TColorBtn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        leftButtonDown_ = false;
    TButton::mouseReleaseEvent(event);
}

// A double click is a second press, so the release after it clicks again.
void TColorBtn::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        mousePressEvent(event);
    else
        TButton::mouseDoubleClickEvent(event);
}

void TColorBtn::mouseMoveEvent(QMouseEvent* event) {
    if (!mouseOver_ && rect().contains(event->position().toPoint()) && !leftButtonDown_)
        SendMouseNotification(this, TMouseNotification::MouseEnter);
    TButton::mouseMoveEvent(event);
}

void TColorBtn::MouseNotification(TMouseNotification notification, QWidget* source) {
    if (notification == TMouseNotification::MouseEnter) {
        // Entering again while the pointer is over it raises nothing, unless the
        // left button is held on it.
        if (mouseOver_ && !leftButtonDown_) {
            PassMouseNotification(this, notification);
            return;
        }
        mouseOver_ = true;
    } else {
        mouseOver_ = false;
    }
    update();
    THoverEvents::MouseNotification(notification, source);
}
