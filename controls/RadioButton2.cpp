#include "controls/RadioButton2.h"

TRadioButton2::TRadioButton2(QWidget* parent) : TRadioButton(parent) {}

void TRadioButton2::MouseNotification(TMouseNotification notification, QWidget* /*source*/) {
    PassMouseNotification(this, notification);
    RaiseEvent(notification == TMouseNotification::MouseEnter ? OnMouseEnter : OnMouseLeave, this);
}
