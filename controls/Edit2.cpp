/*
 * Hands the new edit box to THoverEvents after TEdit is built.
 */
#include "controls/Edit2.h"

TEdit2::TEdit2(QWidget* parent) : TEdit(parent), THoverEvents(this, TPassOn::Never) {}
