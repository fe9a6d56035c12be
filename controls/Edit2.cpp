#include "controls/Edit2.h"

TEdit2::TEdit2(QWidget* parent) : TEdit(parent) {}

void TEdit2::MouseNotification(TMouseNotification notification, QWidget* /*source*/) {
    RaiseEvent(notification == TMouseNotification::MouseEnter ? OnMouseEnter : OnMouseLeave, this);
}
