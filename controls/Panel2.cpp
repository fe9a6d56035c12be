#include "controls/Panel2.h"

TPanel2::TPanel2(QWidget* parent) : TPanel(parent) {}

void TPanel2::MouseNotification(TMouseNotification notification, QWidget* /*source*/) {
    RaiseEvent(notification == TMouseNotification::MouseEnter ? OnMouseEnter : OnMouseLeave, this);
}
