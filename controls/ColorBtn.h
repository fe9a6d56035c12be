#pragma once
#include <QStringList>

#include "platform/ui/StdCtrls.h"

enum TButtonStyle { bsStd, bsIELike, bsNone };
enum TNHAlignment { haLeft, haCenter, haRight };
enum TNVAlignment { vaTop, vaCenter, vaBottom };

// A push button that paints itself: face colour, edge colours, caption placement
// and frame style are properties; it reports the mouse entering and leaving it.
class TColorBtn : public TButton {
    Q_OBJECT
public:
    explicit TColorBtn(QWidget* parent = nullptr);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

private:
    TColor color_ = clWindow;
};
