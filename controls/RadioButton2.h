#pragma once
#include "platform/ui/StdCtrls.h"

// TRadioButton with the mouse-enter and mouse-leave events.
class TRadioButton2 : public TRadioButton {
    Q_OBJECT
public:
    explicit TRadioButton2(QWidget* parent = nullptr);
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
};
