#pragma once
#include <QWidget>

// What Windows itself says of a top-level window, asked through its handle
// (windows.h and the window's headers do not mix, so apart from the tests).
struct TWindowFrame {
    bool sizingBorder = false;
    bool maximizeBox = false;
    bool minimizeBox = false;
    bool systemMenu = false;
    int clientWidth = 0;  // physical pixels
    int clientHeight = 0;
    bool maximized = false;
};
TWindowFrame FrameOf(WId window);

// Whether a user could start to resize the window: its outer edges and
// corners, hit-tested as the system does under the pointer.
bool OffersSizingEdge(WId window);
// The smallest and largest size a sizing drag may reach, as the window answers.
bool TrackSizeIsFixed(WId window);
// The title bar's double click, which maximizes a window with a maximize box.
void DoubleClickTitle(WId window);
