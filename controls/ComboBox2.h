#pragma once
#include "platform/ui/StdCtrls.h"

// TComboBox with the mouse-enter and mouse-leave events.
class TComboBox2 : public TComboBox {
    Q_OBJECT
public:
    explicit TComboBox2(QWidget* parent = nullptr);
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
};
