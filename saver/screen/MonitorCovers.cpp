/*
 * Keeps borderless topmost windows over the non-primary monitors. SecondaryMonitorRects enumerates
 * the monitors. Cover makes one window per rectangle and remembers the layout in FCovered, so that
 * Follow rebuilds only when the layout has changed. Each window carries the shared brush in
 * GWLP_USERDATA, where the static CoverProc reads it to paint.
 */
#include "saver/screen/MonitorCovers.h"

#include <algorithm>

#include "saver/base/Exception.h"
#include "saver/base/FormatText.h"

namespace quorlin {

namespace {

const char kCoverClass[] = "TQuorlinMonitorCover";

// A monitor whose info cannot be read is skipped. Returning TRUE carries the enumeration on to
// every monitor.
BOOL CALLBACK CollectSecondary(HMONITOR monitor, HDC, RECT*, LPARAM context) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(monitor, &info) && !(info.dwFlags & MONITORINFOF_PRIMARY)) {
        reinterpret_cast<std::vector<RECT>*>(context)->push_back(info.rcMonitor);
    }
    return TRUE;
}

}  // namespace

std::vector<RECT> SecondaryMonitorRects() {
    std::vector<RECT> rects;
    EnumDisplayMonitors(nullptr, nullptr, CollectSecondary, reinterpret_cast<LPARAM>(&rects));
    return rects;
}

TMonitorCovers::TMonitorCovers(HWND owner, COLORREF color) : FOwner(owner), FBrush(CreateSolidBrush(color)) {
    if (!FBrush) throw Exception(FormatText("Cannot make the monitor covers' brush (error %s)", {std::to_string(GetLastError())}));
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CoverProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kCoverClass;
    // A class that is there already from an earlier form is as good.
    RegisterClassA(&wc);
}

// The windows go before the brush they paint with.
TMonitorCovers::~TMonitorCovers() {
    Clear();
    DeleteObject(FBrush);
}

void TMonitorCovers::Cover() {
    Clear();
    FCovered = SecondaryMonitorRects();
    for (const RECT& rect : FCovered) {
        HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kCoverClass, "", WS_POPUP, rect.left, rect.top,
                                      rect.right - rect.left, rect.bottom - rect.top, FOwner, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        if (!window) throw Exception(FormatText("Cannot cover a monitor (error %s)", {std::to_string(GetLastError())}));
        // The window procedure is static, so each window must carry its own pointer to the brush.
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(FBrush));
        FWindows.push_back(window);
        // Shown without taking the focus: the keys still go to the screen form.
        ShowWindow(window, SW_SHOWNOACTIVATE);
        UpdateWindow(window);
    }
}

void TMonitorCovers::Follow() {
    const std::vector<RECT> now = SecondaryMonitorRects();
    // The comparison keeps enumeration order, so the same rectangles reported in another order
    // also lead to a new Cover.
    const bool same = now.size() == FCovered.size() &&
                      std::equal(now.begin(), now.end(), FCovered.begin(), [](const RECT& a, const RECT& b) {
                          return EqualRect(&a, &b) != FALSE;
                      });
    if (!same) Cover();
}

void TMonitorCovers::Clear() {
    for (HWND window : FWindows) DestroyWindow(window);
    FWindows.clear();
}

LRESULT CALLBACK TMonitorCovers::CoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            // Returning nonzero tells the system the background is erased.
            FillRect(reinterpret_cast<HDC>(wParam), &client, reinterpret_cast<HBRUSH>(GetWindowLongPtrA(window, GWLP_USERDATA)));
            return 1;
        }
        case WM_MOUSEACTIVATE:
            // A click over a cover ends the saver through the input filter; it never takes the focus.
            return MA_NOACTIVATE;
        case WM_SETCURSOR:
            // No cursor over a cover.
            SetCursor(nullptr);
            return TRUE;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace quorlin
