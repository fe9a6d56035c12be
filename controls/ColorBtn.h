#pragma once
#include <QStringList>
#include <optional>

#include "platform/ui/MouseTracker.h"
#include "platform/ui/StdCtrls.h"

class QImage;
class QPainter;
class QPaintDevice;

enum TButtonStyle { bsStd, bsIELike, bsNone };
enum TNHAlignment { haLeft, haCenter, haRight };
enum TNVAlignment { vaTop, vaCenter, vaBottom };

// A push button that paints itself: face colour, edge colours, caption placement
// and frame style are properties; it reports the mouse entering and leaving it.
// Clicking by mouse, Space and Enter works as on the standard button.
class TColorBtn : public TButton, public THoverEvents {
    Q_OBJECT
  public:
    explicit TColorBtn(QWidget* parent = nullptr);

    // Caption of several lines, shown only while the caption is empty.
    const QStringList& CaptionLines() const { return captionLines_; }
    void SetCaptionLines(const QStringList& lines);
    // Face colour; until it is set, the colour of the parent.
    TColor Color() const;
    void SetColor(TColor color);
    TNHAlignment CapAlignH() const { return capAlignH_; }
    void SetCapAlignH(TNHAlignment value) { Store(capAlignH_, value); }
    TNVAlignment CapAlignV() const { return capAlignV_; }
    void SetCapAlignV(TNVAlignment value) { Store(capAlignV_, value); }
    TButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TButtonStyle value) { Store(buttonStyle_, value); }
    // In bsStd, the caption stays put whether or not the button is default or focused.
    bool CapFixed() const { return capFixed_; }
    void SetCapFixed(bool value) { Store(capFixed_, value); }
    // A dotted focus rectangle while the button has the focus.
    bool Focusline() const { return focusline_; }
    void SetFocusline(bool value) { Store(focusline_, value); }
    int CapOffsetH() const { return capOffsetH_; }
    void SetCapOffsetH(int value) { Store(capOffsetH_, value); }
    int CapOffsetV() const { return capOffsetV_; }
    void SetCapOffsetV(int value) { Store(capOffsetV_, value); }
    TColor FrameColor() const { return frameColor_; }
    void SetFrameColor(TColor value) { Store(frameColor_, value); }
    TColor EdgeHighlight() const { return edgeHighlight_; }
    void SetEdgeHighlight(TColor value) { Store(edgeHighlight_, value); }
    TColor EdgeShadow() const { return edgeShadow_; }
    void SetEdgeShadow(TColor value) { Store(edgeShadow_, value); }

    // The button is the window's active default button: it has the focus, or it
    // is the Default button while the focus is on a control that is no button.
    bool DefaultActive() const { return defaultActive_; }
    bool MouseOver() const { return mouseOver_; }

    // Composes the whole button off-screen for a pressed (selected) and focus
    // state and copies it to target at (0, 0) in one block, at the target's
    // device pixel ratio.
    void DrawButton(QPaintDevice& target, bool selected, bool focused) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void MouseNotification(TMouseNotification notification, QWidget* source) override;

  private:
    template <class T>
    void Store(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        update();
    }

    void FocusChanged(QWidget* now);
    int FocusInset() const;
    // The button's font, condensed where a caption line would not fit inside
    // the focus rectangle.
    QFont CaptionFont(const QStringList& lines) const;
    QString CaptionText() const;
    QRect CaptionRect(int textHeight, bool selected, bool focused) const;
    void DrawCaption(QPainter& canvas, const QStringList& lines, const QRect& place) const;
    // The frame on the bitmap's device pixels, `stroke` of them a line.
    void DrawFrame(QPainter& canvas, QRect r, int stroke, bool selected, bool focused) const;
    void DrawFocusLine(QImage& bitmap, int stroke) const;

    QStringList captionLines_;
    std::optional<TColor> color_;
    TNHAlignment capAlignH_ = haCenter;
    TNVAlignment capAlignV_ = vaCenter;
    TButtonStyle buttonStyle_ = bsStd;
    bool capFixed_ = true;
    bool focusline_ = true;
    int capOffsetH_ = 0;
    int capOffsetV_ = 0;
    TColor frameColor_ = clWindowFrame;
    TColor edgeHighlight_ = clBtnHighlight;
    TColor edgeShadow_ = clBtnShadow;
    bool defaultActive_ = false;
    bool mouseOver_ = false;
    // The left mouse button went down on the button and is still held.
    bool leftButtonDown_ = false;
    // The last caption font worked out, and what it was worked out for.
    mutable QStringList fitLines_;
    mutable int fitRoom_ = -1;
    mutable QFont fitBase_;
    mutable QFont fitFont_;
};
