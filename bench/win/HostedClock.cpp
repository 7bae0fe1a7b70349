#include "bench/win/HostedClock.h"

#include <stdexcept>

#include "tests/win/support/FileBytes.h"

namespace quorlin::bench {

namespace {

constexpr char kWindowClass[] = "QuorlinBench";

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterWindowClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
    registered = true;
}

void PutText(IShockwaveFlash* flash, HRESULT (STDMETHODCALLTYPE IShockwaveFlash::*put)(BSTR), const wchar_t* text) {
    BSTR value = SysAllocString(text);
    (flash->*put)(value);
    SysFreeString(value);
}

}  // namespace

TPlayerModule::TPlayerModule(const char* modulePath) : FMovie(testing::ReadFileBytes(QUORLIN_BENCH_MOVIE)) {
    FModule = LoadLibraryA(modulePath);
    if (FMovie.empty() || !FModule) throw std::runtime_error("the clock movie or the player module is missing");
    auto getClassObject = reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(
        GetProcAddress(FModule, "DllGetClassObject"));
    if (!getClassObject ||
        FAILED(getClassObject(CLSID_ShockwaveFlash, IID_IClassFactory, reinterpret_cast<void**>(&FFactory))))
        throw std::runtime_error("the player module gives no class object");
}

TPlayerModule::~TPlayerModule() {
    if (FFactory) FFactory->Release();
    // The module stays loaded: objects of the runtime may still be on their way out.
}

THostedClock::THostedClock(const TPlayerModule& module, const wchar_t* flashVars) {
    RegisterWindowClass();
    FWindow = CreateWindowExA(0, kWindowClass, "bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1920, 1080,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    FSite = std::make_unique<testing::TTestSite>(FWindow);
    FSite->Position = {0, 0, 1920, 1080};
    FSite->MovieBytes = module.Movie();
    if (FAILED(module.Factory()->CreateInstance(nullptr, IID_IOleObject, reinterpret_cast<void**>(&FOle))) ||
        FAILED(FOle->QueryInterface(IID_IShockwaveFlash, reinterpret_cast<void**>(&FFlash))))
        throw std::runtime_error("the control could not be created");
    FOle->SetClientSite(FSite.get());
    FOle->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, FSite.get(), 0, FWindow, &FSite->Position);
    PutText(FFlash, &IShockwaveFlash::put_FlashVars, flashVars);
    PutText(FFlash, &IShockwaveFlash::put_Movie, L"http://main");
}

THostedClock::~THostedClock() {
    if (FOle) {
        FOle->Close(OLECLOSE_NOSAVE);
        FOle->SetClientSite(nullptr);
    }
    if (FFlash) FFlash->Release();
    if (FOle) FOle->Release();
    if (FWindow) DestroyWindow(FWindow);
}

void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    for (DWORD elapsed = 0; elapsed < milliseconds; elapsed = GetTickCount() - start) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

}  // namespace quorlin::bench
