// The pointer over the control's window, passed on to the movie's buttons and clips.

#include "player/control/Failure.h"
#include "player/control/FlashControl.h"

namespace quorlin::control {

void TFlashControl::OnMouse(UINT message, int x, int y) {
    if (!FMovie || !FWindow || !IsWindowEnabled(FWindow)) return;
    try {
        RECT client;
        GetClientRect(FWindow, &client);
        FMovie->MouseMove(x, y, client.right, client.bottom);
        if (message == WM_LBUTTONDOWN) {
            // A press dragged out of the window still ends with its release here.
            SetCapture(FWindow);
            FMovie->MouseDown();
        } else if (message == WM_LBUTTONUP) {
            if (GetCapture() == FWindow) ReleaseCapture();
            FMovie->MouseUp();
        }
    } catch (...) {
        ReportFailure("the pointer input");
    }
    // What the movie's buttons did shows at the next frame; what they asked of the host
    // (an FSCommand) is carried out now.
    OnMovieNews();
}

}  // namespace quorlin::control
