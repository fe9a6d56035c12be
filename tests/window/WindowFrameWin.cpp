/*
 * Reads a window's state straight from the Win32 API through its native handle. One function takes
 * a snapshot of style bits, client size and zoom state; the others send the window the messages
 * that a user's pointer or a sizing drag would cause. SendMessageW returns only after the window
 * procedure has handled the message.
 */
#include "window/WindowFrameWin.h"

#include <windows.h>

TWindowFrame FrameOf(WId window) {
    const HWND hwnd = reinterpret_cast<HWND>(window);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    TWindowFrame frame;
    frame.sizingBorder = (style & WS_THICKFRAME) != 0;
    frame.maximizeBox = (style & WS_MAXIMIZEBOX) != 0;
    frame.minimizeBox = (style & WS_MINIMIZEBOX) != 0;
    frame.systemMenu = (style & WS_SYSMENU) != 0;
    RECT client{};
    GetClientRect(hwnd, &client);
    frame.clientWidth = client.right - client.left;
    frame.clientHeight = client.bottom - client.top;
    frame.maximized = IsZoomed(hwnd) != 0;
    return frame;
}

bool OffersSizingEdge(WId window) {
    const HWND hwnd = reinterpret_cast<HWND>(window);
    RECT r{};
    GetWindowRect(hwnd, &r);
    // GetWindowRect's right and bottom lie just outside the window, so 1 is subtracted to hit its
    // last pixel.
    const POINT edges[] = {{r.right - 1, (r.top + r.bottom) / 2},
                           {(r.left + r.right) / 2, r.bottom - 1},
                           {r.right - 1, r.bottom - 1},
                           {r.left, (r.top + r.bottom) / 2},
                           {r.left, r.top}};
    for (const POINT p : edges) {
        const LRESULT hit = SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
        // The eight sizing hit codes are consecutive, from HTLEFT to HTBOTTOMRIGHT.
        if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
            return true;
    }
    return false;
}

bool TrackSizeIsFixed(WId window) {
    MINMAXINFO info{};
    // If the window leaves the message unanswered, the minimum stays 0 against 100000 and the
    // result is false.
    info.ptMaxTrackSize = {100000, 100000};
    SendMessageW(reinterpret_cast<HWND>(window), WM_GETMINMAXINFO, 0,
                 reinterpret_cast<LPARAM>(&info));
    return info.ptMinTrackSize.x == info.ptMaxTrackSize.x &&
           info.ptMinTrackSize.y == info.ptMaxTrackSize.y && info.ptMinTrackSize.x > 0;
}

void DoubleClickTitle(WId window) {
    const HWND hwnd = reinterpret_cast<HWND>(window);
    RECT r{};
    GetWindowRect(hwnd, &r);
    const int x = (r.left + r.right) / 2;
    const int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    SendMessageW(hwnd, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(x, y));
}
