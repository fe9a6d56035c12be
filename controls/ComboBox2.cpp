/*
 * Hands the new combo box to THoverEvents once its TComboBox base exists.
 */
#include "controls/ComboBox2.h"

TComboBox2::TComboBox2(QWidget* parent)
    : TComboBox(parent), THoverEvents(this, TPassOn::PassFirst) {}
