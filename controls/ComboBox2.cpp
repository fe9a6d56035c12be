#include "controls/ComboBox2.h"

TComboBox2::TComboBox2(QWidget* parent) : TComboBox(parent) {}

void TComboBox2::MouseNotification(TMouseNotification notification, QWidget* /*source*/) {
    PassMouseNotification(this, notification);
    RaiseEvent(notification == TMouseNotification::MouseEnter ? OnMouseEnter : OnMouseLeave, this);
}
