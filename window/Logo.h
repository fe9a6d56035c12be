#pragma once
#include <QIcon>
#include <QImage>

// The logo picture of the explanation area: 250 x 150, 16 colours, the program's
// name and version.
QImage MakeLogoPicture();
// The program's icon picture at a square size (16 or 32).
QImage MakeIconPicture(int size);
// The window icon with its 16 x 16 and 32 x 32 images.
QIcon MakeWindowIcon();
