#include "tests/win/support/RealInput.h"

#include <cstdio>

namespace quorlin::testing {

namespace {

TMessageStep gStep = nullptr;

}  // namespace

void SetMessageStep(TMessageStep step) { gStep = step; }

void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Keep the request to end for the loop it was meant for, and wait out the time.
                PostQuitMessage(static_cast<int>(msg.wParam));
                const DWORD spent = GetTickCount() - start;
                if (spent < milliseconds) Sleep(milliseconds - spent);
                return;
            }
            if (gStep) {
                gStep(msg);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

bool LinuxShell(const std::string& command) {
    // Wine gives no process to wait for when it starts a Linux program, so the shell leaves
    // a marker file when it is done.
    static int count = 0;
    const std::string marker =
        "/tmp/quorlin-sh-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
    std::string windowsMarker = "Z:" + marker;
    for (char& c : windowsMarker) {
        if (c == '/') c = '\\';
    }
    DeleteFileA(windowsMarker.c_str());
    std::string commandLine = "/bin/sh -c \"" + command + "; : > " + marker + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA("/bin/sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    // Nothing to close: for a Linux program Wine fills the process information with whatever
    // its stack held, no handles of ours. Closing those values once closed a live handle that
    // happened to carry one of them (the process's HKEY_CURRENT_USER).
    const DWORD start = GetTickCount();
    bool done = false;
    while (!done && GetTickCount() - start < 10000) {
        PumpFor(20);
        done = GetFileAttributesA(windowsMarker.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    DeleteFileA(windowsMarker.c_str());
    return done;
}

bool Xdotool(const std::string& arguments) {
    if (!LinuxShell("/usr/bin/xdotool " + arguments)) return false;
    // Let the events reach the windows.
    PumpFor(150);
    return true;
}

bool ClickAt(int screenX, int screenY) {
    char arguments[96];
    snprintf(arguments, sizeof arguments, "mousemove %d %d click 1", screenX, screenY);
    return Xdotool(arguments);
}

bool ClickWindow(HWND window) {
    // The click is for the control, not for activating its window.
    SetForegroundWindow(GetAncestor(window, GA_ROOT));
    PumpFor(50);
    RECT rect;
    GetWindowRect(window, &rect);
    return ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

}  // namespace quorlin::testing
