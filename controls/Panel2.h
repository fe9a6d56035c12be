#pragma once
#include "platform/ui/StdCtrls.h"

// TPanel with the mouse-enter and mouse-leave events.
class TPanel2 : public TPanel {
    Q_OBJECT
public:
    explicit TPanel2(QWidget* parent = nullptr);
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
};
