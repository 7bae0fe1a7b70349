#include "player/control/ControlWindow.h"

#include "player/control/Failure.h"
#include "player/control/FlashControl.h"
#include "player/control/Module.h"

namespace quorlin::control {

namespace {

const char kWindowClass[] = "QuorlinSwfPlayer";
// The control's pointer lives in the class's extra bytes, not in GWLP_USERDATA, which a
// host that subclasses the window may use for itself.
constexpr int kControlSlot = 0;

TFlashControl* ControlOf(HWND window) {
    return reinterpret_cast<TFlashControl*>(GetWindowLongPtrA(window, kControlSlot));
}

// BeginPaint and EndPaint as a pair, also when painting fails: an unvalidated window
// would be sent WM_PAINT again at once, for ever.
class TPaintScope {
public:
    explicit TPaintScope(HWND window) : FWindow(window), FDc(BeginPaint(window, &FPaint)) {}
    ~TPaintScope() { EndPaint(FWindow, &FPaint); }
    TPaintScope(const TPaintScope&) = delete;
    TPaintScope& operator=(const TPaintScope&) = delete;
    HDC Dc() const { return FDc; }

private:
    HWND FWindow;
    PAINTSTRUCT FPaint = {};
    HDC FDc;
};

void PaintFromMessage(TFlashControl* control, HWND window, HDC given) {
    RECT client;
    GetClientRect(window, &client);
    if (given) {
        control->PaintInto(given, client);
        return;
    }
    TPaintScope paint(window);
    if (paint.Dc()) control->PaintInto(paint.Dc(), client);
}

LRESULT HandleMessage(TFlashControl* control, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            // The frame covers the whole window, background included.
            PaintFromMessage(control, window, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_PAINT:
            PaintFromMessage(control, window, reinterpret_cast<HDC>(wParam));
            return 0;
        case kMovieNewsMessage:
            control->OnMovieNews();
            return 0;
        case WM_SIZE:
            control->OnWindowSized(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_MOUSEACTIVATE:
            return control->OnMouseActivate();
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
            // Client coordinates, signed: a captured pointer may lie left of or above the window.
            control->OnMouse(message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message,
                             static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
            control->OnKey(message, wParam);
            return 0;
        case WM_SETCURSOR:
            if (control->OnSetCursor(LOWORD(lParam))) return TRUE;
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            control->OnFocusChanged(message == WM_SETFOCUS);
            break;
        case WM_DESTROY:
            control->OnWindowDestroyed();
            SetWindowLongPtrA(window, kControlSlot, 0);
            return 0;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ControlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, kControlSlot, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    TFlashControl* control = ControlOf(window);
    if (!control) return DefWindowProcA(window, message, wParam, lParam);
    // Nothing may unwind through the system's dispatch: a failed message is one the
    // control did nothing with.
    try {
        return HandleMessage(control, window, message, wParam, lParam);
    } catch (...) {
        ReportFailure("the window procedure");
        return message == WM_ERASEBKGND ? 1 : 0;
    }
}

bool gClassRegistered = false;

}  // namespace

HWND CreateControlWindow(TFlashControl* control, HWND parent, const RECT& position) {
    if (!gClassRegistered) {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ControlWindowProc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hInstance = ModuleInstance();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kWindowClass;
        if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
        gClassRegistered = true;
    }
    return CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_CLIPSIBLINGS, position.left, position.top,
                           position.right - position.left, position.bottom - position.top, parent, nullptr,
                           ModuleInstance(), control);
}

void UnregisterControlWindowClass() {
    if (gClassRegistered) UnregisterClassA(kWindowClass, ModuleInstance());
    gClassRegistered = false;
}

}  // namespace quorlin::control
