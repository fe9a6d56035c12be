#include "controls/ColorBtn.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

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

// Lines and edges are 1 pixel wide; both ends are included.
void HLine(QPainter& canvas, int x0, int x1, int y, TColor color) {
    if (x1 >= x0)
        canvas.fillRect(QRect(x0, y, x1 - x0 + 1, 1), ToQColor(color));
}

void VLine(QPainter& canvas, int x, int y0, int y1, TColor color) {
    if (y1 >= y0)
        canvas.fillRect(QRect(x, y0, 1, y1 - y0 + 1), ToQColor(color));
}

void TopEdge(QPainter& canvas, const QRect& r, TColor color) {
    HLine(canvas, r.left(), r.right(), r.top(), color);
}

void LeftEdge(QPainter& canvas, const QRect& r, TColor color) {
    VLine(canvas, r.left(), r.top(), r.bottom(), color);
}

void RightEdge(QPainter& canvas, const QRect& r, TColor color) {
    VLine(canvas, r.right(), r.top(), r.bottom(), color);
}

void BottomEdge(QPainter& canvas, const QRect& r, TColor color) {
    HLine(canvas, r.left(), r.right(), r.bottom(), color);
}

// Top and left edges in one colour, then right and bottom in another, which
// therefore take the top-right and bottom-left corners.
void Edges(QPainter& canvas, const QRect& r, TColor topLeft, TColor bottomRight) {
    TopEdge(canvas, r, topLeft);
    LeftEdge(canvas, r, topLeft);
    RightEdge(canvas, r, bottomRight);
    BottomEdge(canvas, r, bottomRight);
}

void Outline(QPainter& canvas, const QRect& r, TColor color) {
    Edges(canvas, r, color, color);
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

void TColorBtn::DrawFrame(QPainter& canvas, bool selected, bool focused) const {
    QRect r = rect();
    switch (buttonStyle_) {
        case bsStd:
            if (defaultActive_ || focused) {
                Outline(canvas, r, frameColor_);
                r.adjust(1, 1, -1, -1);
            }
            if (selected) {
                Outline(canvas, r, edgeShadow_);
            } else {
                Edges(canvas, r, edgeHighlight_, frameColor_);
                VLine(canvas, r.right() - 1, r.top() + 1, r.bottom() - 1, edgeShadow_);
                HLine(canvas, r.left() + 1, r.right() - 1, r.bottom() - 1, edgeShadow_);
            }
            break;
        case bsIELike:
            if (selected)
                Edges(canvas, r, edgeShadow_, edgeHighlight_);
            else if (mouseOver_)
                Edges(canvas, r, edgeHighlight_, edgeShadow_);
            break;
        case bsNone:
            break;
    }
}

// The system's dotted focus rectangle inverts every other pixel of the outline
// through a pattern whose set pixels take the brush colour (clBtnFace) and whose
// clear pixels the text colour (clBlack): on the button face the dots come out
// black, and drawing it twice restores the face.
void TColorBtn::DrawFocusLine(QImage& bitmap) const {
    const int inset = FocusInset();
    const QRect r = bitmap.rect().adjusted(inset, inset, -inset, -inset);
    if (r.isEmpty())
        return;
    const QRgb pattern = ToQColor(clBtnFace).rgb() & RGB_MASK;
    auto invert = [&](int x, int y) {
        if ((x + y) % 2 == 0)
            bitmap.setPixel(x, y, bitmap.pixel(x, y) ^ pattern);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        invert(x, r.top());
        if (r.bottom() != r.top())
            invert(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        invert(r.left(), y);
        if (r.right() != r.left())
            invert(r.right(), y);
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

void TColorBtn::DrawButton(QPaintDevice& target, bool selected, bool focused) const {
    if (width() <= 0 || height() <= 0)
        return;
    QImage bitmap(size(), QImage::Format_RGB32);
    {
        QPainter canvas(&bitmap);
        canvas.setRenderHint(QPainter::Antialiasing, false);
        canvas.setRenderHint(QPainter::TextAntialiasing, false);
        const QString caption = CaptionText();
        const QStringList lines = caption.isEmpty() ? QStringList() : caption.split(LineBreak());
        QFont canvasFont = CaptionFont(lines);
        canvasFont.setStyleStrategy(QFont::NoAntialias);
        canvas.setFont(canvasFont);

        canvas.fillRect(bitmap.rect(), ToQColor(isEnabled() ? Color() : clBtnFace));

        const int textHeight = int(lines.size()) * canvas.fontMetrics().height();
        DrawCaption(canvas, lines, CaptionRect(textHeight, selected, focused));
        DrawFrame(canvas, selected, focused);
    }
    if (focusline_ && defaultActive_ && focused)
        DrawFocusLine(bitmap);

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
