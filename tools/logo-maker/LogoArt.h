#pragma once
#include <QImage>

// The artwork of the logo picture (250 x 150) and of the icon (16 to 256 square),
// in 16 colours.
QImage MakeLogoPicture();
QImage MakeIconPicture(int size);
