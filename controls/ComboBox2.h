#pragma once
#include "platform/ui/MouseTracker.h"
#include "platform/ui/StdCtrls.h"

// TComboBox with the mouse-enter and mouse-leave events.
// The notifications go on to the parent first, then the control raises its
// event.
class TComboBox2 : public TComboBox, public TMouseNotifiable {
    Q_OBJECT
  public:
    explicit TComboBox2(QWidget* parent = nullptr);
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

  protected:
    void MouseNotification(TMouseNotification notification, QWidget* source) override;
};
