#include "controls/ColorBtn.h"

TColorBtn::TColorBtn(QWidget* parent) : TButton(parent) {}

void TColorBtn::SetColor(TColor color)
{
    color_ = color;
    update();
}
