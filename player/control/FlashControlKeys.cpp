// The keyboard over the control's window, passed on to the movie, and the pointer's look
// over it.

#include "player/control/Failure.h"
#include "player/control/FlashControl.h"

namespace quorlin::control {

namespace {

// The character a byte of the window's (ANSI) messages stands for, in the system code
// page. A lead byte of a double-byte code page gives nothing: it is not one character.
uint32_t CharacterOf(WPARAM code) {
    const auto byte = static_cast<char>(code & 0xFF);
    if (static_cast<unsigned char>(byte) < 0x80) return static_cast<unsigned char>(byte);
    wchar_t wide = 0;
    if (IsDBCSLeadByte(static_cast<BYTE>(byte)) || MultiByteToWideChar(CP_ACP, 0, &byte, 1, &wide, 1) != 1) return 0;
    return wide;
}

// The character the key down being handled types: the WM_CHAR that translating it posted,
// still waiting in the queue; when there is none (a key sent, not typed), what the key
// types on the keyboard's layout with the shift keys as they are.
int AsciiOf(HWND window, WPARAM key) {
    MSG typed;
    if (PeekMessageA(&typed, window, WM_CHAR, WM_CHAR, PM_NOREMOVE)) return static_cast<int>(CharacterOf(typed.wParam));
    const UINT mapped = MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_CHAR) & 0x7FFFFFFF;
    if (mapped >= 'A' && mapped <= 'Z') {
        const bool upper = ((GetKeyState(VK_SHIFT) & 0x8000) != 0) != ((GetKeyState(VK_CAPITAL) & 1) != 0);
        return static_cast<int>(upper ? mapped : mapped - 'A' + 'a');
    }
    return static_cast<int>(mapped);
}

}  // namespace

void TFlashControl::OnKey(UINT message, WPARAM code) {
    if (!FMovie || !FWindow || !IsWindowEnabled(FWindow)) return;
    try {
        switch (message) {
        case WM_KEYDOWN: FMovie->KeyDown(static_cast<int>(code & 0xFF), AsciiOf(FWindow, code)); break;
        case WM_KEYUP: FMovie->KeyUp(static_cast<int>(code & 0xFF), 0); break;
        case WM_CHAR:
            // The keys that edit (Backspace, Enter) came as key downs already.
            if (const uint32_t character = CharacterOf(code); character >= 0x20) FMovie->Character(character);
            break;
        default: break;
        }
    } catch (...) {
        ReportFailure("the keyboard input");
    }
    OnMovieNews();
}

bool TFlashControl::OnSetCursor(UINT hitTest) {
    if (hitTest != HTCLIENT || !FMovie) return false;
    std::optional<runtime::TCursor> look;
    try {
        look = FMovie->Cursor();
    } catch (...) {
        ReportFailure("the pointer's look");
        return false;
    }
    if (!look) {
        SetCursor(nullptr);  // Mouse.hide
        return true;
    }
    const LPCSTR shape = *look == runtime::TCursor::Hand    ? IDC_HAND
                         : *look == runtime::TCursor::IBeam ? IDC_IBEAM
                                                            : IDC_ARROW;
    SetCursor(LoadCursorA(nullptr, shape));
    return true;
}

}  // namespace quorlin::control
