#pragma once
#include "platform/ui/MouseTracker.h"
#include "platform/ui/StdCtrls.h"

// TBevel with the mouse-enter and mouse-leave events; it tells its parent
// first (see TPassOn).
class TBevel2 : public TBevel, public THoverEvents {
    Q_OBJECT
  public:
    explicit TBevel2(QWidget* parent = nullptr);
};
