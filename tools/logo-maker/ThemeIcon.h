#pragma once
#include <QByteArray>
#include <QImage>

// The icon of the desktop's theme: the servo on a transparent background,
// antialiased, at any square size, and the same drawing as scalable SVG.
QImage MakeThemeIcon(int size);
QByteArray MakeThemeIconSvg();
