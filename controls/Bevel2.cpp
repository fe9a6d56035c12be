/*
 * Constructs the bevel first, so the hover handling gets a built widget.
 */
#include "controls/Bevel2.h"

TBevel2::TBevel2(QWidget* parent) : TBevel(parent), THoverEvents(this, TPassOn::PassFirst) {}
