#pragma once
// The full-screen saver's covers for every monitor but the primary one, which the screen
// form covers itself: borderless topmost windows in the background colour over each other
// monitor's whole rectangle, so that no part of the desktop stays on view.

#include <windows.h>

#include <vector>

namespace quorlin {

// The rectangles of every monitor but the primary one, in screen coordinates (a monitor left
// of or above the primary has negative ones).
std::vector<RECT> SecondaryMonitorRects();

class TMonitorCovers {
public:
    // Covers owned by `owner` (the screen form's window), filled with `color` (a COLORREF).
    TMonitorCovers(HWND owner, COLORREF color);
    ~TMonitorCovers();
    TMonitorCovers(const TMonitorCovers&) = delete;
    TMonitorCovers& operator=(const TMonitorCovers&) = delete;

    // Covers the monitors as they are laid out now; the covers of an earlier layout go.
    void Cover();
    // Covers them anew only when the layout differs from the one covered.
    void Follow();
    const std::vector<HWND>& Windows() const { return FWindows; }

private:
    void Clear();
    static LRESULT CALLBACK CoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND FOwner;
    HBRUSH FBrush;
    std::vector<HWND> FWindows;
    std::vector<RECT> FCovered;
};

}  // namespace quorlin
