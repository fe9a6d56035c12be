#pragma once
#include "platform/ui/MouseTracker.h"
#include "platform/ui/StdCtrls.h"

// TPanel with the mouse-enter and mouse-leave events; it never tells its parent
// (see TPassOn).
class TPanel2 : public TPanel, public THoverEvents {
    Q_OBJECT
  public:
    explicit TPanel2(QWidget* parent = nullptr);
};
