#pragma once
#include "platform/ui/MouseTracker.h"
#include "platform/ui/StdCtrls.h"

// TRadioButton with the mouse-enter and mouse-leave events; it tells its parent
// first (see TPassOn).
class TRadioButton2 : public TRadioButton, public THoverEvents {
    Q_OBJECT
  public:
    explicit TRadioButton2(QWidget* parent = nullptr);
};
