#pragma once
#include <QByteArray>
#include <QImage>

// The artwork of the logo picture (250 x 150) and of the window's icon (16 and
// 32 square), in 16 colours.
QImage MakeLogoPicture();
QImage MakeIconPicture(int size);

// The icon of the desktop's theme: the same servo on a transparent background,
// antialiased, at any square size, and the same drawing as scalable SVG.
QImage MakeThemeIcon(int size);
QByteArray MakeThemeIconSvg();
