#include "controls/Bevel2.h"

TBevel2::TBevel2(QWidget* parent) : TBevel(parent) {}

void TBevel2::MouseNotification(TMouseNotification notification, QWidget* /*source*/) {
    PassMouseNotification(this, notification);
    RaiseEvent(notification == TMouseNotification::MouseEnter ? OnMouseEnter : OnMouseLeave, this);
}
