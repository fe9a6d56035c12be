#pragma once
#include "platform/ui/MouseTracker.h"
#include "platform/ui/StdCtrls.h"

// TEdit with the mouse-enter and mouse-leave events; it never tells its parent
// (see TPassOn).
class TEdit2 : public TEdit, public THoverEvents {
    Q_OBJECT
  public:
    explicit TEdit2(QWidget* parent = nullptr);
};
