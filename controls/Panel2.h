#pragma once
#include "platform/ui/MouseTracker.h"
#include "platform/ui/StdCtrls.h"

// TPanel with the mouse-enter and mouse-leave events.
// It raises its event for its own notifications and for those its children pass
// on, and passes nothing on to its parent.
class TPanel2 : public TPanel, public TMouseNotifiable {
    Q_OBJECT
  public:
    explicit TPanel2(QWidget* parent = nullptr);
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

  protected:
    void MouseNotification(TMouseNotification notification, QWidget* source) override;
};
