#pragma once
#include "platform/ui/MouseTracker.h"
#include "platform/ui/StdCtrls.h"

// TComboBox with the mouse-enter and mouse-leave events; it tells its parent
// first (see TPassOn).
class TComboBox2 : public TComboBox, public THoverEvents {
    Q_OBJECT
  public:
    explicit TComboBox2(QWidget* parent = nullptr);
};
