#pragma once
#include "platform/ui/StdCtrls.h"

// TBevel with the mouse-enter and mouse-leave events.
class TBevel2 : public TBevel {
    Q_OBJECT
public:
    explicit TBevel2(QWidget* parent = nullptr);
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
};
