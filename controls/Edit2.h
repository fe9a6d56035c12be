#pragma once
#include "platform/ui/StdCtrls.h"

// TEdit with the mouse-enter and mouse-leave events.
class TEdit2 : public TEdit {
    Q_OBJECT
public:
    explicit TEdit2(QWidget* parent = nullptr);
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
};
