/*
 * Hands the new radio button to THoverEvents once its TRadioButton base exists.
 */
#include "controls/RadioButton2.h"

TRadioButton2::TRadioButton2(QWidget* parent)
    : TRadioButton(parent), THoverEvents(this, TPassOn::PassFirst) {}
