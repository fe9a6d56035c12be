/*
 * Hands the new panel to THoverEvents after TPanel is built.
 */
#include "controls/Panel2.h"

TPanel2::TPanel2(QWidget* parent) : TPanel(parent), THoverEvents(this, TPassOn::Never) {}
