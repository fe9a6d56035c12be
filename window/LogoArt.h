#pragma once
#include <QImage>

// The artwork of the logo picture (250 x 150, drawn at a device pixel ratio and
// holding it) and of the icon (16 to 256 square), in 16 colours.
inline constexpr int kLogoWidth = 250;
inline constexpr int kLogoHeight = 150;
QImage DrawLogoArt(qreal ratio = 1);
QImage DrawIconArt(int size);
