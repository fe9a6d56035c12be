#pragma once
#include <QImage>
#include <QPoint>
#include <span>

#include "platform/ui/Image.h"

// The explanation pictures of six servo settings. Each renderer composes the whole
// picture off-screen at the target image's size (black field, grey guide lines, the
// drawing in white and the value's level colour, a white frame), copies it onto the
// image's canvas in one block and repaints the image. No antialiasing anywhere.
//
// Pens, in pixels of the 250 x 150 pictures (pixel (x, y) covers x..x+1, y..y+1):
// - 1-pixel lines (guides, Limit outlines) are hairlines with flat ends: a line
//   covers its first point and leaves its last point out.
// - 2-pixel lines straddle the mathematical line, one pixel either side, with round
//   ends and joins: a horizontal line at y covers rows y - 1 and y, a vertical line
//   at x covers columns x - 1 and x, and an end point (x, y) covers the four pixels
//   x - 1..x, y - 1..y. A zero-length line draws nothing.
// - The Limit guide lines are dashed: 18 pixels on, 6 off, from their first point.

// PulseStretch 1..3 (lime, yellow, red); other values draw only the fixed parts.
void DrawStretchPicture(TImage& image, int value);
// Speed 1..3 (lime, yellow, red); other values draw only the fixed parts.
void DrawSpeedPicture(TImage& image, int value);
// Punch 1..10; any value follows the formula, drawn white outside the range.
void DrawPunchPicture(TImage& image, int value);
// DeadBandWidth 1..5; any value follows the formula, drawn white outside the range.
void DrawDeadBandPicture(TImage& image, int value);
// Damping 1 (lime) or 2 (red); other values draw only the fixed parts.
void DrawDampingPicture(TImage& image, int value);
// Limit index 0..50; any index follows the formula, drawn white outside the range.
void DrawLimitPicture(TImage& image, int limitIndex);

// The white 1-pixel frame on columns 5 and W - 6 and rows 5 and H - 6, drawn over
// whatever lies there.
void DrawPictureFrame(QImage& bitmap);

// Points are offsets from the centre: each is turned about (0, 0) by the angle in
// whole degrees and then moved by the centre, or left an offset when relative is set.
// With y pointing down a positive angle turns clockwise on screen. Coordinates are
// rounded to the nearest integer, halves to the even one.
void RotatePoints(int angleDegrees, bool relative, QPoint centre, std::span<QPoint> points);
