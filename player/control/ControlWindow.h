#pragma once
// The control's child window: it paints the current frame and hears the playing movie's news.

#include <windows.h>

namespace quorlin::control {

class TFlashControl;

// Posted by the movie's frame thread when it has news for the window's thread.
constexpr UINT kMovieNewsMessage = WM_USER + 1;

HWND CreateControlWindow(TFlashControl* control, HWND parent, const RECT& position);
void UnregisterControlWindowClass();

}  // namespace quorlin::control
