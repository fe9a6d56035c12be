#pragma once
#include <QIcon>
#include <QImage>

// The logo picture of the explanation area: 250 x 150, 16 colours, the program's
// name and version, at a device pixel ratio.
QImage MakeLogoPicture(qreal ratio = 1);
// The program's icon picture at a square size (16 or 32) and a device pixel ratio.
QImage MakeIconPicture(int size, qreal ratio = 1);
// The window icon with its 16 x 16 and 32 x 32 images.
QIcon MakeWindowIcon();
