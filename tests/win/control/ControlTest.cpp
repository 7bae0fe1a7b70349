// The player control in a minimal container of the test's own, under Wine: created from
// the DLL through DllGetClassObject, activated in place in a real window, fed a movie
// through a moniker over memory, painted into a memory DC.

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>
#include <objsafe.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <cstdint>
#include <vector>

#include "common/com/ComPtr.h"
#include "common/com/Unknown.h"
#include "player/control/TypeLibrary.h"
#include "player/control/api/ShockwaveFlash.h"
#include "player/swf/ActionAssembler.h"
#include "player/swf/BackgroundColor.h"
#include "player/swf/Button.h"
#include "player/swf/DoAction.h"
#include "player/swf/EditText.h"
#include "player/swf/Font.h"
#include "player/swf/Movie.h"
#include "player/swf/PlaceObject.h"
#include "player/swf/Shape.h"
#include "player/swf/ShowFrame.h"
#include "tests/support/ClockPixels.h"
#include "tests/win/control/TestContainer.h"
#include "tests/win/support/ChildProcess.h"
#include "tests/win/support/FileBytes.h"
#include "tests/win/support/RealInput.h"

using namespace quorlin;
using namespace quorlin::testing;

namespace {

// Our own class, which containers other than the module create.
constexpr const CLSID& kTessalySwfPlayer = control::CLSID_TessalySwfPlayer;

std::vector<uint8_t> ClockMovieBytes() { return ReadFileBytes(WinePath(QUORLIN_MOVIE_DIR "/clock.swf")); }

// The hands' pivot on the stage, in stage pixels.
constexpr double kPivotX = 272.35, kPivotY = 200.45;

std::vector<uint8_t> TestMovie(int widthPixels, int heightPixels, swf::TRgba background) {
    swf::TMovie movie;
    movie.Compressed = true;
    movie.Version = 7;
    movie.Frame = {0, widthPixels * 20, 0, heightPixels * 20};
    movie.FrameRate = 0x3200;
    movie.FrameCount = 1;
    movie.Tags.push_back(swf::WriteSetBackgroundColor({background}));
    movie.Tags.push_back(swf::WriteShowFrame());
    return swf::WriteMovie(movie);
}

// Calls a member through its vtable slot, as the module does.
template <class... Args>
HRESULT CallSlot(IShockwaveFlash* flash, int slot, Args... args) {
    using TMethod = HRESULT(STDMETHODCALLTYPE*)(IShockwaveFlash*, Args...);
    auto** vtable = *reinterpret_cast<void***>(flash);
    return reinterpret_cast<TMethod>(vtable[slot])(flash, args...);
}

HRESULT PutText(IShockwaveFlash* flash, int slot, const wchar_t* text) {
    BSTR value = SysAllocString(text);
    const HRESULT hr = CallSlot(flash, slot, value);
    SysFreeString(value);
    return hr;
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A 32-bit memory DC of the given size; the control paints into it on request.
struct TMemoryCanvas {
    TMemoryCanvas(int width, int height) : Width(width), Height(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        Dc = CreateCompatibleDC(nullptr);
        Bitmap = CreateDIBSection(Dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&Bits), nullptr, 0);
        Old = SelectObject(Dc, Bitmap);
    }
    ~TMemoryCanvas() {
        SelectObject(Dc, Old);
        DeleteObject(Bitmap);
        DeleteDC(Dc);
    }
    uint32_t RgbAt(int x, int y) const { return Bits[static_cast<size_t>(y) * Width + x] & 0xFFFFFF; }
    int Width, Height;
    HDC Dc;
    HBITMAP Bitmap;
    HGDIOBJ Old;
    uint32_t* Bits = nullptr;
};

// Leaves the process only headroom bytes more to allocate, as a long-running process that
// has used up its address space finds it; everything is given back when the guard goes.
class TMemoryShortage {
public:
    explicit TMemoryShortage(size_t headroom) {
        // Every free piece of the space that Wine keeps reserved for the process is taken,
        // in halves where the whole cannot be had, but for one block of headroom bytes. In a
        // 64-bit process that is the low part of the space (taking all of it would cost Wine a
        // byte of bookkeeping per page); above it, Wine maps what it reserves when it reserves
        // it, so Linux's own limit on the process's address space holds it there.
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        FGranularity = system.dwAllocationGranularity;
        void* kept = VirtualAlloc(nullptr, headroom, MEM_RESERVE, PAGE_NOACCESS);
        auto at = reinterpret_cast<uintptr_t>(system.lpMinimumApplicationAddress);
        auto end = reinterpret_cast<uintptr_t>(system.lpMaximumApplicationAddress);
        if (sizeof(void*) == 8) end = std::min<uintptr_t>(end, uintptr_t{1} << 33);
        MEMORY_BASIC_INFORMATION region;
        while (at < end && VirtualQuery(reinterpret_cast<void*>(at), &region, sizeof region)) {
            const uintptr_t next = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
            // Wine shows the areas it keeps in reserve for the process as reserved, not free:
            // a reservation there succeeds where one in somebody's block fails.
            if (region.State != MEM_COMMIT) Take(reinterpret_cast<uintptr_t>(region.BaseAddress), std::min(next, end));
            if (next <= at) break;
            at = next;
        }
        if (kept) VirtualFree(kept, 0, MEM_RELEASE);
        FActive = !FTaken.empty();
        if (sizeof(void*) == 8) FActive = FActive && LimitLinuxAddressSpace(headroom);
    }
    ~TMemoryShortage() {
        if (FLimited) LinuxShell("sh " + FScript + " clear");
        if (!FScript.empty()) DeleteFileA(("Z:" + FScript).c_str());
        if (FMarker != INVALID_HANDLE_VALUE) CloseHandle(FMarker);
        for (void* block : FTaken) VirtualFree(block, 0, MEM_RELEASE);
    }
    TMemoryShortage(const TMemoryShortage&) = delete;
    TMemoryShortage& operator=(const TMemoryShortage&) = delete;
    bool Active() const { return FActive; }

private:
    // The test process is found among Linux's by a file that only it holds open (wineserver
    // holds every file too, and is left out).
    bool LimitLinuxAddressSpace(size_t headroom) {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        const std::string name = "quorlin-shortage-" + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(GetTickCount());
        FMarker = CreateFileA((std::string(folder) + name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        DWORD written = 0;
        if (FMarker == INVALID_HANDLE_VALUE || !WriteFile(FMarker, "x", 1, &written, nullptr)) return false;
        const std::string each = "for p in /proc/[0-9]*; do "
                                 "[ \"$(cat $p/comm 2>/dev/null)\" != wineserver ] && "
                                 "ls -l $p/fd 2>/dev/null | grep -q " + name + " && ";
        FScript = "/tmp/" + name + ".sh";
        // Binary: the shell stops at the carriage returns of a text file.
        if (FILE* script = fopen(("Z:" + FScript).c_str(), "wb")) {
            fprintf(script, "if [ \"$1\" = set ]; then\n%s vm=$(awk '/^VmSize/{print $2}' $p/status) && "
                            "prlimit --pid ${p#/proc/} --as=$((vm * 1024 + %llu)):unlimited && echo done > %s.out; done\n"
                            "else\n%s prlimit --pid ${p#/proc/} --as=unlimited:unlimited; done\nfi\n",
                    each.c_str(), static_cast<unsigned long long>(headroom), FScript.c_str(), each.c_str());
            fclose(script);
        }
        if (!LinuxShell("sh " + FScript + " set")) return false;
        FLimited = true;
        const std::string out = "Z:" + FScript + ".out";
        const bool done = GetFileAttributesA(out.c_str()) != INVALID_FILE_ATTRIBUTES;
        DeleteFileA(out.c_str());
        return done;
    }

    // Reserves [from, to), in halves where the whole cannot be had, down to a megabyte.
    void Take(uintptr_t from, uintptr_t to) {
        from = (from + FGranularity - 1) / FGranularity * FGranularity;
        to = to / FGranularity * FGranularity;
        if (to <= from) return;
        if (void* block = VirtualAlloc(reinterpret_cast<void*>(from), to - from, MEM_RESERVE, PAGE_NOACCESS)) {
            FTaken.push_back(block);
            return;
        }
        if (to - from <= (1u << 20)) return;
        const uintptr_t middle = from + (to - from) / 2;
        Take(from, middle);
        Take(middle, to);
    }

    bool FActive = false;
    bool FLimited = false;
    HANDLE FMarker = INVALID_HANDLE_VALUE;
    std::string FScript;
    uintptr_t FGranularity = 65536;
    std::vector<void*> FTaken;
};

class PlayerControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ContainerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "QuorlinTestContainer";
        RegisterClassA(&wc);
        // Off every screen, as the still renderer places its form.
        FWindow = CreateWindowExA(0, wc.lpszClassName, "container", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, -32000,
                                  -32000, 1920, 1440, nullptr, nullptr, wc.hInstance, nullptr);
        FSite = std::make_unique<TTestSite>(FWindow);
        FSite->Position = {0, 0, 1920, 1440};
        FModule = LoadLibraryA(WinBuildFile("tsly-swf.ocx").c_str());
        ASSERT_NE(FModule, nullptr);
        // The class the module asks for, as the module asks for it.
        Create(CLSID_ShockwaveFlash);
    }

    // A new control of the class in place of the fixture's (which has no site yet).
    void Create(REFCLSID clsid) {
        if (FFlash) FFlash->Release();
        if (FOle) FOle->Release();
        FFlash = nullptr;
        FOle = nullptr;
        auto getClassObject = reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(
            GetProcAddress(FModule, "DllGetClassObject"));
        ASSERT_NE(getClassObject, nullptr);
        IClassFactory* factory = nullptr;
        ASSERT_EQ(getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IOleObject, reinterpret_cast<void**>(&FOle)), S_OK);
        factory->Release();
        ASSERT_EQ(FOle->QueryInterface(IID_IShockwaveFlash, reinterpret_cast<void**>(&FFlash)), S_OK);
    }

    void TearDown() override {
        if (FOle) FOle->Close(OLECLOSE_NOSAVE);
        if (FOle) FOle->SetClientSite(nullptr);
        if (FFlash) FFlash->Release();
        if (FOle) FOle->Release();
        if (FModule) {
            auto canUnload = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(GetProcAddress(FModule, "DllCanUnloadNow"));
            EXPECT_EQ(canUnload(), S_OK) << "every object of the DLL is gone";
            FreeLibrary(FModule);
        }
        DestroyWindow(FWindow);
        CoUninitialize();
    }

    void Activate() {
        ASSERT_EQ(FOle->SetClientSite(FSite.get()), S_OK);
        ASSERT_EQ(FOle->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, FSite.get(), 0, FWindow, &FSite->Position), S_OK);
        IOleInPlaceObject* inPlace = nullptr;
        ASSERT_EQ(FOle->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)), S_OK);
        inPlace->GetWindow(&FControlWindow);
        inPlace->Release();
        ASSERT_NE(FControlWindow, nullptr);
    }

    long PercentLoaded() {
        long percent = -1;
        EXPECT_EQ(CallSlot(FFlash, kSlotPercentLoaded, &percent), S_OK);
        return percent;
    }

    void PaintInto(TMemoryCanvas& canvas) {
        SendMessageA(FControlWindow, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc), 0);
        SendMessageA(FControlWindow, WM_PAINT, reinterpret_cast<WPARAM>(canvas.Dc), 0);
    }

    // A point of a 550 x 400 stage as the window's under showAll (the stage scaled to fit,
    // centred), as the pointer messages carry it.
    LPARAM StageAt(double x, double y) const {
        RECT client;
        GetClientRect(FControlWindow, &client);
        const double scale = std::min(client.right / 550.0, client.bottom / 400.0);
        return MAKELPARAM(int(client.right / 2.0 + (x - 275) * scale), int(client.bottom / 2.0 + (y - 200) * scale));
    }
    // The pointer moves there, then the left button goes down and up.
    void ClickAt(LPARAM where) {
        SendMessageA(FControlWindow, WM_MOUSEMOVE, 0, where);
        SendMessageA(FControlWindow, WM_LBUTTONDOWN, MK_LBUTTON, where);
        SendMessageA(FControlWindow, WM_LBUTTONUP, 0, where);
    }

    HWND FWindow = nullptr;
    HWND FControlWindow = nullptr;
    std::unique_ptr<TTestSite> FSite;
    HMODULE FModule = nullptr;
    IOleObject* FOle = nullptr;
    IShockwaveFlash* FFlash = nullptr;
};

}  // namespace

TEST_F(PlayerControlTest, ActivatesInPlaceWithItsOwnChildWindow) {
    Activate();
    // The site is asked, told, and gives its context, all during DoVerb.
    ASSERT_TRUE(FSite->Called("OnInPlaceActivate"));
    EXPECT_LT(FSite->IndexOf("CanInPlaceActivate"), FSite->IndexOf("OnInPlaceActivate"));
    EXPECT_LT(FSite->IndexOf("OnInPlaceActivate"), FSite->IndexOf("GetWindowContext"));
    EXPECT_EQ(GetParent(FControlWindow), FWindow);
    EXPECT_TRUE(IsWindowVisible(FControlWindow));
    RECT rect;
    GetClientRect(FControlWindow, &rect);
    EXPECT_EQ(rect.right, 1920);
    EXPECT_EQ(rect.bottom, 1440);
    EXPECT_TRUE(FSite->Called("Ambient " + std::to_string(DISPID_AMBIENT_BACKCOLOR)));

    ASSERT_EQ(FOle->DoVerb(OLEIVERB_UIACTIVATE, nullptr, FSite.get(), 0, FWindow, &FSite->Position), S_OK);
    EXPECT_TRUE(FSite->Called("OnUIActivate"));
    FOle->Close(OLECLOSE_NOSAVE);
    EXPECT_TRUE(FSite->Called("OnUIDeactivate"));
    EXPECT_TRUE(FSite->Called("OnInPlaceDeactivate"));
    EXPECT_FALSE(IsWindow(FControlWindow)) << "Close destroys the control's window";
}

TEST_F(PlayerControlTest, MiscStatusAndExtents) {
    DWORD status = 0;
    ASSERT_EQ(FOle->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
    EXPECT_TRUE(status & OLEMISC_SETCLIENTSITEFIRST);
    EXPECT_FALSE(status & (OLEMISC_INVISIBLEATRUNTIME | OLEMISC_SIMPLEFRAME));
    SIZEL extent = {};
    ASSERT_EQ(FOle->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, 14552);  // 550 pixels at 96 per inch, in HIMETRIC
    EXPECT_EQ(extent.cy, 10583);  // 400 pixels

    // Until the container sets an extent, the loaded movie's stage is the natural size...
    FSite->MovieBytes = TestMovie(320, 240, {0, 0, 0, 255});
    Activate();
    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);
    ASSERT_EQ(FOle->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, MulDiv(320, 2540, 96));
    EXPECT_EQ(extent.cy, MulDiv(240, 2540, 96));

    // ...and from then on the container's extent is the control's, whatever movie comes next.
    SIZEL wanted = {27093, 20320};
    EXPECT_EQ(FOle->SetExtent(DVASPECT_CONTENT, &wanted), S_OK);
    FSite->MovieBytes = TestMovie(640, 480, {0, 0, 0, 255});
    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);
    ASSERT_EQ(FOle->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, 27093);
    EXPECT_EQ(extent.cy, 20320);
}

TEST_F(PlayerControlTest, LoadsThroughTheSitesBindHostAndPaintsTheBackgroundColour) {
    FSite->MovieBytes = TestMovie(550, 400, {0xFF, 0xFF, 0xFF, 255});
    Activate();
    EXPECT_EQ(PercentLoaded(), 0);
    ASSERT_EQ(CallSlot(FFlash, kSlotPutBackgroundColor, 0x00102030L), S_OK);
    ASSERT_EQ(PutText(FFlash, kSlotPutFlashVars, L"glass_visible=true"), S_OK);
    ASSERT_EQ(PutText(FFlash, kSlotPutScale, L"exactfit"), S_OK);
    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);

    // The URL goes through the site's bind host to a moniker, bound with the control's callback.
    EXPECT_TRUE(FSite->Called("QueryService IBindHost"));
    ASSERT_TRUE(FSite->Called("CreateMoniker http://main"));
    ASSERT_TRUE(FSite->Called("BindToStorage"));
    EXPECT_LT(FSite->IndexOf("CreateMoniker http://main"), FSite->IndexOf("BindToStorage"));
    EXPECT_TRUE(FSite->CallbackInBindContext);
    EXPECT_TRUE(FSite->CallbackWasTheControls);
    EXPECT_EQ(PercentLoaded(), 100);

    BSTR scale = nullptr;
    ASSERT_EQ(FFlash->get_Scale(&scale), S_OK);
    EXPECT_STREQ(scale, L"exactfit");
    SysFreeString(scale);

    TMemoryCanvas canvas(1920, 1440);
    PaintInto(canvas);
    // 0x00RRGGBB in, the same colour out: the stored white of the movie is replaced.
    EXPECT_EQ(canvas.RgbAt(0, 0), 0x102030u);
    EXPECT_EQ(canvas.RgbAt(1919, 1439), 0x102030u);
}

TEST_F(PlayerControlTest, BadSourcesLeaveTheControlEmptyButPainting) {
    struct Case {
        const char* what;
        bool refuse;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated = TestMovie(550, 400, {0, 0, 0, 255});
    truncated.resize(truncated.size() / 2);
    std::vector<uint8_t> random(4096);
    uint32_t seed = 12345;
    for (uint8_t& b : random) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    const Case cases[] = {
        {"refused URL", true, {}},
        {"truncated movie", false, truncated},
        {"random bytes", false, random},
        {"nothing at all", false, {}},
    };
    Activate();
    for (const Case& c : cases) {
        FSite->RefuseUrls = c.refuse;
        FSite->MovieBytes = c.bytes;
        ASSERT_EQ(CallSlot(FFlash, kSlotPutBackgroundColor, 0x00405060L), S_OK);
        ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK) << c.what;
        EXPECT_EQ(PercentLoaded(), 0) << c.what;
        TMemoryCanvas canvas(64, 64);
        PaintInto(canvas);
        EXPECT_EQ(canvas.RgbAt(10, 10), 0x405060u) << c.what;
    }
}

TEST_F(PlayerControlTest, PaintsTheClockAtTheFrozenTimeIntoAnOffScreenDc) {
    FSite->MovieBytes = ClockMovieBytes();
    ASSERT_FALSE(FSite->MovieBytes.empty());
    Activate();
    ASSERT_EQ(CallSlot(FFlash, kSlotPutBackgroundColor, 0x00102030L), S_OK);
    ASSERT_EQ(PutText(FFlash, kSlotPutFlashVars, L"freeze_time=14:05:30&glass_visible=true&seconds_visible=true"), S_OK);
    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);
    ASSERT_EQ(PercentLoaded(), 100);

    TMemoryCanvas canvas(1920, 1440);
    PaintInto(canvas);
    // showall: 550 x 400 scaled by 1920 / 550, centred vertically.
    const double scale = 1920.0 / 550.0;
    const double top = (1440 - 400 * scale) / 2;
    using namespace quorlin::testsupport;
    const THandAngles hands = MeasureHands(TPicture::FromBgra(canvas.Bits, 1920, 1440),
                                           {kPivotX * scale, top + kPivotY * scale, scale});
    ASSERT_TRUE(hands.Hour && hands.Minute && hands.Second);
    EXPECT_LE(AngleBetween(*hands.Hour, 62.5), 1.0) << *hands.Hour;
    EXPECT_LE(AngleBetween(*hands.Minute, 33.0), 1.0) << *hands.Minute;
    EXPECT_LE(AngleBetween(*hands.Second, 180.0), 1.0) << *hands.Second;
    EXPECT_EQ(canvas.RgbAt(0, 0), 0x102030u) << "the background colour at the corners";
    EXPECT_EQ(canvas.RgbAt(1919, 1439), 0x102030u);
    EXPECT_TRUE(GlassPresent(TPicture::FromBgra(canvas.Bits, 1920, 1440), {kPivotX * scale, top + kPivotY * scale, scale},
                             RgbFrom(0x102030)));
}

TEST_F(PlayerControlTest, ExactFitStretchesTheStageToTheWindow) {
    FSite->MovieBytes = ClockMovieBytes();
    FSite->Position = {0, 0, 1100, 400};  // twice as wide as the stage
    Activate();
    ASSERT_EQ(PutText(FFlash, kSlotPutFlashVars, L"freeze_time=15:00:00"), S_OK);
    ASSERT_EQ(PutText(FFlash, kSlotPutScale, L"exactfit"), S_OK);
    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);
    TMemoryCanvas canvas(1100, 400);
    PaintInto(canvas);
    using namespace quorlin::testsupport;
    // Stretched 2 x 1: every other column gives the stage back at its own size, with the
    // clock where the stage has it. A picture in showall would put it elsewhere.
    std::vector<uint32_t> unstretched(550 * 400);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 550; ++x) unstretched[y * 550 + x] = canvas.Bits[y * 1100 + 2 * x];
    }
    const THandAngles hands = MeasureHands(TPicture::FromBgra(unstretched.data(), 550, 400), {kPivotX, kPivotY, 1.0});
    ASSERT_TRUE(hands.Hour && hands.Minute);
    EXPECT_LE(AngleBetween(*hands.Hour, 90.0), 1.0) << *hands.Hour;
    EXPECT_LE(AngleBetween(*hands.Minute, 0.0), 1.0) << *hands.Minute;
}

TEST_F(PlayerControlTest, TakesAMovieFromUrlmonsOwnMoniker) {
    // urlmon's file protocol, bound as the control asks (asynchronously): the data may arrive
    // while messages are served, over several notifications.
    std::wstring url = L"file:///Z:";
    for (const char* c = QUORLIN_MOVIE_DIR "/clock.swf"; *c; ++c) url += static_cast<wchar_t>(*c);
    FSite->RealUrl = url;
    Activate();
    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);
    const DWORD start = GetTickCount();
    while (PercentLoaded() < 100 && GetTickCount() - start < 10000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(10);
    }
    EXPECT_EQ(PercentLoaded(), 100);
    long frames = 0;
    ASSERT_EQ(FFlash->get_TotalFrames(&frames), S_OK);
    EXPECT_EQ(frames, 1);
}

TEST_F(PlayerControlTest, AFrameThereIsNoMemoryForIsSkippedAndNothingUnwindsIntoTheHost) {
    FSite->MovieBytes = ClockMovieBytes();
    Activate();
    ASSERT_EQ(CallSlot(FFlash, kSlotPutBackgroundColor, 0x00102030L), S_OK);
    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);
    ASSERT_EQ(PercentLoaded(), 100);
    IViewObject* view = nullptr;
    ASSERT_EQ(FOle->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)), S_OK);
    TMemoryCanvas canvas(64, 64);
    {
        // The largest stage the player draws needs some 130 MB for its frame alone.
        TMemoryShortage shortage(64u << 20);
        ASSERT_TRUE(shortage.Active());
        const RECTL largest = {0, 0, 7680, 4320};
        EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.Dc, &largest, nullptr, nullptr, 0),
                  E_OUTOFMEMORY);
        // The window at that size: its paints and its frame ticks find no memory either.
        SetWindowPos(FControlWindow, nullptr, 0, 0, 7680, 4320, SWP_NOZORDER | SWP_NOACTIVATE);
        PaintInto(canvas);
        EXPECT_EQ(canvas.RgbAt(10, 10), 0x102030u) << "the background stands in for the frame";
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 300) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(10);
        }
    }
    // With memory again the control draws as before.
    const RECTL small = {0, 0, 64, 64};
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.Dc, &small, nullptr, nullptr, 0), S_OK);
    SetWindowPos(FControlWindow, nullptr, 0, 0, 1920, 1440, SWP_NOZORDER | SWP_NOACTIVATE);
    TMemoryCanvas frame(1920, 1440);
    PaintInto(frame);
    EXPECT_EQ(frame.RgbAt(0, 0), 0x102030u);
    view->Release();
}

namespace {

HRESULT PutByDispatch(IDispatch* dispatch, DISPID id, VARIANT value) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&value, &named, 1, 1};
    return dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                            nullptr);
}

HRESULT GetByDispatch(IDispatch* dispatch, DISPID id, VARIANT& value, WORD flags = DISPATCH_PROPERTYGET) {
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VariantInit(&value);
    return dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &none, &value, nullptr, nullptr);
}

DISPID IdOfName(IDispatch* dispatch, const wchar_t* name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK) << "name known";
    return id;
}

}  // namespace

// Late binding, as scripts and containers other than ours use the control: names become
// dispatch ids, and Invoke reaches the same members that the vtable does.
TEST_F(PlayerControlTest, PropertiesAndMethodsWorkByNameAndByDispatchId) {
    IDispatch* dispatch = FFlash;
    UINT count = 0;
    ASSERT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);

    const DISPID backgroundColor = IdOfName(dispatch, L"BackgroundColor");
    EXPECT_EQ(backgroundColor, 0x7b);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 0x123456;
    ASSERT_EQ(PutByDispatch(dispatch, backgroundColor, value), S_OK);
    long color = 0;
    ASSERT_EQ(FFlash->get_BackgroundColor(&color), S_OK);
    EXPECT_EQ(color, 0x123456);
    // The stock colour a container reads back is the same colour in OLE_COLOR's order.
    ASSERT_EQ(GetByDispatch(dispatch, DISPID_BACKCOLOR, value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 0x563412);

    // Text in, text out; a boolean as VARIANT_BOOL; a method with a result.
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(L"exactfit");
    EXPECT_EQ(PutByDispatch(dispatch, IdOfName(dispatch, L"Scale"), value), S_OK);
    VariantClear(&value);
    ASSERT_EQ(GetByDispatch(dispatch, IdOfName(dispatch, L"scale"), value), S_OK) << "names are not case-sensitive";
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_STREQ(value.bstrVal, L"exactfit");
    VariantClear(&value);
    value.vt = VT_BOOL;
    value.boolVal = VARIANT_FALSE;
    EXPECT_EQ(PutByDispatch(dispatch, IdOfName(dispatch, L"Loop"), value), S_OK);
    VARIANT_BOOL loop = VARIANT_TRUE;
    ASSERT_EQ(FFlash->get_Loop(&loop), S_OK);
    EXPECT_EQ(loop, VARIANT_FALSE);
    ASSERT_EQ(GetByDispatch(dispatch, IdOfName(dispatch, L"FlashVersion"), value, DISPATCH_METHOD), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 0x00080000);

    // What the control does not have is refused as IDispatch documents it.
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"NoSuchMember")};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(GetByDispatch(dispatch, 0x7777, value), DISP_E_MEMBERNOTFOUND);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(L"not a number");
    EXPECT_EQ(PutByDispatch(dispatch, backgroundColor, value), DISP_E_TYPEMISMATCH);
    VariantClear(&value);
}

TEST_F(PlayerControlTest, ProvidesItsClassInformationAndEvents) {
    IProvideClassInfo2* classInfo = nullptr;
    ASSERT_EQ(FOle->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&classInfo)), S_OK);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(classInfo->GetClassInfo(&info), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
    // Our own class, not the one the module asks the DLL for.
    EXPECT_FALSE(IsEqualGUID(attributes->guid, CLSID_ShockwaveFlash));
    info->ReleaseTypeAttr(attributes);
    info->Release();
    GUID events = GUID_NULL;
    ASSERT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
    const IID expected = {0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
    EXPECT_TRUE(IsEqualGUID(events, expected));
    EXPECT_EQ(classInfo->GetGUID(0x7777, &events), E_INVALIDARG);
    classInfo->Release();
}

namespace {

// A property bag as a page or a form keeps one: names to values. It lives on the test's
// stack: counting never frees it.
class TPropertyBag final : public TUnknownOf<IPropertyBag> {
public:
    ~TPropertyBag() {
        for (auto& [name, value] : Values) VariantClear(&value);
    }
    void SetText(const wchar_t* name, const wchar_t* text) {
        VARIANT& value = Values[name];
        VariantClear(&value);
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(text);
    }
    std::wstring Text(const wchar_t* name) const {
        const auto found = Values.find(name);
        if (found == Values.end() || found->second.vt != VT_BSTR) return L"<none>";
        return found->second.bstrVal;
    }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
        const auto found = Values.find(name);
        if (found == Values.end()) return E_INVALIDARG;
        return VariantCopy(value, &found->second);
    }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* value) override {
        VARIANT& slot = Values[name];
        VariantClear(&slot);
        return VariantCopy(&slot, value);
    }
    std::map<std::wstring, VARIANT> Values;

private:
    void* FindInterface(REFIID iid) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyBag)) return static_cast<IPropertyBag*>(this);
        return nullptr;
    }
    void LastReleased() override {}
};

}  // namespace

class PlayerPersistenceTest : public PlayerControlTest {
protected:
    // A second control from the same DLL, on a site of its own that serves the same movie.
    void CreateSecond() {
        FSecondSite = std::make_unique<TTestSite>(FWindow);
        FSecondSite->MovieBytes = FSite->MovieBytes;
        auto getClassObject = reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(
            reinterpret_cast<void*>(GetProcAddress(FModule, "DllGetClassObject")));
        IClassFactory* factory = nullptr;
        ASSERT_EQ(getClassObject(CLSID_ShockwaveFlash, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IOleObject, reinterpret_cast<void**>(&FSecondOle)), S_OK);
        factory->Release();
        ASSERT_EQ(FSecondOle->QueryInterface(IID_IShockwaveFlash, reinterpret_cast<void**>(&FSecond)), S_OK);
        ASSERT_EQ(FSecondOle->SetClientSite(FSecondSite.get()), S_OK);
    }
    void TearDown() override {
        if (FSecondOle) FSecondOle->Close(OLECLOSE_NOSAVE);
        if (FSecondOle) FSecondOle->SetClientSite(nullptr);
        if (FSecond) FSecond->Release();
        if (FSecondOle) FSecondOle->Release();
        PlayerControlTest::TearDown();
    }

    // The first control with properties other than its defaults, playing a 320 x 240 movie.
    void ConfigureFirst() {
        FSite->MovieBytes = TestMovie(320, 240, {0, 0, 0, 255});
        Activate();
        ASSERT_EQ(PutText(FFlash, kSlotPutFlashVars, L"a=1&b=two"), S_OK);
        ASSERT_EQ(PutText(FFlash, kSlotPutScale, L"ExactFit"), S_OK);
        ASSERT_EQ(FFlash->put_BackgroundColor(0x123456), S_OK);
        ASSERT_EQ(FFlash->put_Loop(VARIANT_FALSE), S_OK);
        ASSERT_EQ(FFlash->put_Quality(0), S_OK);
        ASSERT_EQ(FFlash->put_Menu(VARIANT_FALSE), S_OK);
        ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);
        long state = 0;
        ASSERT_EQ(FFlash->get_ReadyState(&state), S_OK);
        ASSERT_EQ(state, 4);
    }

    // The second control has the first one's properties and plays its movie.
    void ExpectSecondLikeFirst() {
        BSTR text = nullptr;
        ASSERT_EQ(FSecond->get_FlashVars(&text), S_OK);
        EXPECT_STREQ(text, L"a=1&b=two");
        SysFreeString(text);
        ASSERT_EQ(FSecond->get_Scale(&text), S_OK);
        EXPECT_STREQ(text, L"ExactFit");
        SysFreeString(text);
        ASSERT_EQ(FSecond->get_Movie(&text), S_OK);
        EXPECT_STREQ(text, L"http://main");
        SysFreeString(text);
        long color = 0;
        ASSERT_EQ(FSecond->get_BackgroundColor(&color), S_OK);
        EXPECT_EQ(color, 0x123456);
        VARIANT_BOOL flag = VARIANT_TRUE;
        ASSERT_EQ(FSecond->get_Loop(&flag), S_OK);
        EXPECT_EQ(flag, VARIANT_FALSE);
        ASSERT_EQ(FSecond->get_Menu(&flag), S_OK);
        EXPECT_EQ(flag, VARIANT_FALSE);
        ASSERT_EQ(FSecond->get_Playing(&flag), S_OK);
        EXPECT_EQ(flag, VARIANT_TRUE);
        int quality = -1;
        ASSERT_EQ(FSecond->get_Quality(&quality), S_OK);
        EXPECT_EQ(quality, 0);
        EXPECT_TRUE(FSecondSite->Called("CreateMoniker http://main"));
        long state = 0, percent = 0;
        ASSERT_EQ(FSecond->get_ReadyState(&state), S_OK);
        EXPECT_EQ(state, 4);
        ASSERT_EQ(FSecond->PercentLoaded(&percent), S_OK);
        EXPECT_EQ(percent, 100);
        SIZEL extent = {};
        ASSERT_EQ(FSecondOle->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
        EXPECT_EQ(extent.cx, 8467);  // 320 pixels: the same movie's stage
        EXPECT_EQ(extent.cy, 6350);
    }

    std::unique_ptr<TTestSite> FSecondSite;
    IOleObject* FSecondOle = nullptr;
    IShockwaveFlash* FSecond = nullptr;
};

TEST_F(PlayerPersistenceTest, PropertiesSavedToAStreamLoadIntoASecondControl) {
    ConfigureFirst();
    IPersistStreamInit* persist = nullptr;
    ASSERT_EQ(FOle->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_OK) << "changed since it was created";
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ASSERT_EQ(persist->Save(stream, TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    ULARGE_INTEGER most = {};
    ASSERT_EQ(persist->GetSizeMax(&most), S_OK);
    STATSTG stat = {};
    stream->Stat(&stat, STATFLAG_NONAME);
    EXPECT_EQ(most.QuadPart, stat.cbSize.QuadPart);
    ASSERT_EQ(FFlash->put_Loop(VARIANT_TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_OK);
    persist->Release();

    CreateSecond();
    IPersistStreamInit* second = nullptr;
    ASSERT_EQ(FSecondOle->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&second)), S_OK);
    const LARGE_INTEGER start = {};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(second->Load(stream), S_OK);
    EXPECT_EQ(second->IsDirty(), S_FALSE);
    // A stream cut short is refused, not half taken.
    ULARGE_INTEGER half = {};
    half.QuadPart = stat.cbSize.QuadPart / 2;
    stream->SetSize(half);
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(second->Load(stream), E_FAIL);
    second->Release();
    stream->Release();
    ExpectSecondLikeFirst();
}

TEST_F(PlayerPersistenceTest, PropertiesSavedToABagLoadIntoASecondControl) {
    ConfigureFirst();
    IPersistPropertyBag* persist = nullptr;
    ASSERT_EQ(FOle->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&persist)), S_OK);
    TPropertyBag bag;
    ASSERT_EQ(persist->Save(&bag, TRUE, TRUE), S_OK);
    persist->Release();
    EXPECT_EQ(bag.Text(L"Movie"), L"http://main");
    EXPECT_EQ(bag.Text(L"BGColor"), L"#123456");
    EXPECT_EQ(bag.Text(L"Scale"), L"ExactFit");

    CreateSecond();
    IPersistPropertyBag* second = nullptr;
    ASSERT_EQ(FSecondOle->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&second)), S_OK);
    EXPECT_EQ(second->Load(&bag, nullptr), S_OK);
    second->Release();
    ExpectSecondLikeFirst();
}

// What a page writes by hand: text for every type, names in any case, some left out.
TEST_F(PlayerPersistenceTest, ABagWrittenByHandLoads) {
    CreateSecond();
    TPropertyBag bag;
    bag.SetText(L"Play", L"false");
    bag.SetText(L"BGColor", L"#00ff80");
    bag.SetText(L"Quality", L"2");
    IPersistPropertyBag* persist = nullptr;
    ASSERT_EQ(FSecondOle->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&persist)), S_OK);
    EXPECT_EQ(persist->Load(&bag, nullptr), S_OK);
    VARIANT_BOOL playing = VARIANT_TRUE;
    ASSERT_EQ(FSecond->get_Playing(&playing), S_OK);
    EXPECT_EQ(playing, VARIANT_FALSE);
    long color = 0;
    ASSERT_EQ(FSecond->get_BackgroundColor(&color), S_OK);
    EXPECT_EQ(color, 0x00FF80);
    int quality = 0;
    ASSERT_EQ(FSecond->get_Quality(&quality), S_OK);
    EXPECT_EQ(quality, 2);
    BSTR movie = nullptr;
    ASSERT_EQ(FSecond->get_Movie(&movie), S_OK);
    EXPECT_EQ(SysStringLen(movie), 0u) << "no movie stored, none loaded";
    SysFreeString(movie);
    // A colour that is no colour fails the load.
    bag.SetText(L"BGColor", L"#xyz");
    EXPECT_NE(persist->Load(&bag, nullptr), S_OK);
    persist->Release();
}

namespace {

// {D27CDB6D-AE6D-11CF-96B8-444553540000}
constexpr IID kEventsIid = {0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// An event sink that records each call as "id(argument)"; it answers the events
// dispinterface, or only IDispatch, as sinks of scripting hosts do.
class TEventSink final : public IDispatch {
public:
    explicit TEventSink(bool answersEventsIid) : FAnswersEventsIid(answersEventsIid) {}
    std::vector<std::string> Events;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            (FAnswersEventsIid && IsEqualIID(iid, kEventsIid))) {
            *object = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        std::string event = std::to_string(id) + "(";
        // The arguments come last first.
        for (UINT index = params ? params->cArgs : 0; index-- > 0;) {
            const VARIANT& argument = params->rgvarg[index];
            if (argument.vt == VT_I4) event += std::to_string(argument.lVal);
            if (argument.vt == VT_BSTR) event += Narrow(argument.bstrVal);
            if (argument.vt != VT_I4 && argument.vt != VT_BSTR) event += "?";
            if (index > 0) event += ",";
        }
        Events.push_back(event + ")" + (flags == DISPATCH_METHOD ? "" : " not as a method"));
        return S_OK;
    }

private:
    static std::string Narrow(BSTR text) {
        std::string out;
        for (UINT index = 0; index < SysStringLen(text); ++index) out += text[index] < 0x80 ? char(text[index]) : '?';
        return out;
    }
    bool FAnswersEventsIid;
};

// The control's events connection point, with the sinks advised on it: each is unadvised
// when this goes, before the test's sinks and the control do.
class TEventConnection {
public:
    explicit TEventConnection(IUnknown* control) {
        TComPtr<IConnectionPointContainer> container;
        if (SUCCEEDED(control->QueryInterface(IID_IConnectionPointContainer, container.PutVoid())))
            container->FindConnectionPoint(kEventsIid, FPoint.Put());
    }
    ~TEventConnection() {
        for (DWORD cookie : FCookies) FPoint->Unadvise(cookie);
    }
    TEventConnection(const TEventConnection&) = delete;
    TEventConnection& operator=(const TEventConnection&) = delete;

    bool Found() const { return static_cast<bool>(FPoint); }
    HRESULT Advise(IUnknown* sink, DWORD* cookie = nullptr) {
        DWORD given = 0;
        const HRESULT result = FPoint->Advise(sink, &given);
        if (SUCCEEDED(result)) FCookies.push_back(given);
        if (cookie) *cookie = given;
        return result;
    }
    HRESULT Unadvise(DWORD cookie) {
        FCookies.erase(std::remove(FCookies.begin(), FCookies.end(), cookie), FCookies.end());
        return FPoint->Unadvise(cookie);
    }

private:
    TComPtr<IConnectionPoint> FPoint;
    std::vector<DWORD> FCookies;
};

class TViewSink final : public IAdviseSink {
public:
    int ViewChanges = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IAdviseSink)) {
            *object = static_cast<IAdviseSink*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    void STDMETHODCALLTYPE OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    void STDMETHODCALLTYPE OnViewChange(DWORD aspect, LONG) override {
        if (aspect == DVASPECT_CONTENT) ++ViewChanges;
    }
    void STDMETHODCALLTYPE OnRename(IMoniker*) override {}
    void STDMETHODCALLTYPE OnSave() override {}
    void STDMETHODCALLTYPE OnClose() override {}
};

}  // namespace

TEST_F(PlayerControlTest, FiresReadyStateAndProgressEventsToEverySink) {
    FSite->MovieBytes = ClockMovieBytes();
    Activate();
    TEventSink typed(true), dispatchOnly(false), frozenOut(true);
    TEventConnection events(FOle);
    ASSERT_TRUE(events.Found());
    DWORD frozenCookie = 0;
    ASSERT_EQ(events.Advise(&typed), S_OK);
    ASSERT_EQ(events.Advise(&dispatchOnly), S_OK) << "an IDispatch sink is taken";
    ASSERT_EQ(events.Advise(&frozenOut, &frozenCookie), S_OK);
    ASSERT_EQ(events.Unadvise(frozenCookie), S_OK);

    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);
    // Loading, progress as the bytes come (the share of the header's length, which a
    // compressed movie does not reach before it is whole), then complete.
    const auto expectLoad = [](const std::vector<std::string>& events) {
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events.front(), "-609(0)");
        EXPECT_EQ(events[events.size() - 2], "1958(100)");
        EXPECT_EQ(events.back(), "-609(4)");
        for (size_t index = 1; index + 2 < events.size(); ++index) EXPECT_EQ(events[index].rfind("1958(", 0), 0u);
    };
    expectLoad(typed.Events);
    EXPECT_EQ(dispatchOnly.Events, typed.Events);
    EXPECT_TRUE(frozenOut.Events.empty()) << "an unadvised sink hears nothing";

    // A container that freezes events hears none until it thaws them.
    TComPtr<IOleControl> control;
    ASSERT_EQ(FOle->QueryInterface(IID_IOleControl, control.PutVoid()), S_OK);
    control->FreezeEvents(TRUE);
    typed.Events.clear();
    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);
    EXPECT_TRUE(typed.Events.empty());
    control->FreezeEvents(FALSE);
    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);
    expectLoad(typed.Events);
}

namespace {

// A 550 x 400 movie at 50 frames a second of these frames' tags.
std::vector<uint8_t> FramesMovie(uint16_t frames, std::vector<swf::TTag> tags) {
    swf::TMovie movie;
    movie.Compressed = false;
    movie.Version = 7;
    movie.Frame = {0, 11000, 0, 8000};
    movie.FrameRate = 0x3200;
    movie.FrameCount = frames;
    movie.Tags = std::move(tags);
    return swf::WriteMovie(movie);
}

// Frame 1 asks for an FSCommand: URL in both forms of getURL and for a web page; frame 2,
// reached by the frame thread, asks once more and stops.
std::vector<uint8_t> CommandingMovie() {
    using swf::ActionCode;
    using swf::TPushValue;
    swf::TActionAssembler first;
    first.GetUrl("FSCommand:first", "a b");
    first.Push({TPushValue::Str("fsCOMMAND:"), TPushValue::Str("second")}).Op(ActionCode::StringAdd);
    first.Push({TPushValue::Str("two")}).GetUrl2(0);
    first.GetUrl("http://example.invalid/page", "_blank");
    first.End();
    swf::TActionAssembler second;
    second.GetUrl("FSCommand:timer", "tick").Op(ActionCode::Stop).End();
    return FramesMovie(2, {swf::WriteDoAction({first.Assemble()}), swf::WriteShowFrame(),
                           swf::WriteDoAction({second.Assemble()}), swf::WriteShowFrame()});
}

std::vector<std::string> Commands(const std::vector<std::string>& events) {
    std::vector<std::string> commands;
    for (const std::string& event : events) {
        if (event.rfind("150(", 0) == 0) commands.push_back(event);
    }
    return commands;
}

}  // namespace

// A movie's getURL of an FSCommand: URL (any letter case) fires FSCommand(command, args) once
// its frame has run, from the load and from the frame thread alike; other URLs open nothing.
TEST_F(PlayerControlTest, FiresFSCommandForTheMoviesCommandUrls) {
    FSite->MovieBytes = CommandingMovie();
    Activate();
    TEventSink sink(true);
    TEventConnection events(FOle);
    ASSERT_TRUE(events.Found());
    ASSERT_EQ(events.Advise(&sink), S_OK);

    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);
    EXPECT_EQ(Commands(sink.Events), (std::vector<std::string>{"150(first,a b)", "150(second,two)"}));
    EXPECT_EQ(sink.Events.back(), "150(second,two)") << "after the load's own events";
    const DWORD start = GetTickCount();
    while (Commands(sink.Events).size() < 3 && GetTickCount() - start < 5000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(10);
    }
    EXPECT_EQ(Commands(sink.Events), (std::vector<std::string>{"150(first,a b)", "150(second,two)", "150(timer,tick)"}));
    EXPECT_FALSE(FSite->Called("CreateMoniker http://example.invalid/page")) << "a web page is not loaded";
    for (const std::string& event : sink.Events) EXPECT_EQ(event.find("not as a method"), std::string::npos);
}

namespace {

// 100 frames at 50 a second, none of which changes the picture.
std::vector<uint8_t> StillFramesMovie() { return FramesMovie(100, std::vector<swf::TTag>(100, swf::WriteShowFrame())); }

long FrameNum(IShockwaveFlash* flash) {
    long frame = -2;
    EXPECT_EQ(flash->get_FrameNum(&frame), S_OK);
    return frame;
}

// A blue button over the lower right quarter of a 550 x 400 stage, placed at depth 1, with
// these actions: its definitions and placement.
std::vector<swf::TTag> QuarterButtonTags(std::vector<swf::TButtonCondAction> actions) {
    swf::TDefineShape square;
    square.Id = 1;
    square.Bounds = {0, 5500, 0, 4000};
    swf::TFillStyle fill;
    fill.Color = {0, 0, 255, 255};
    square.Styles.Fills = {fill};
    swf::TStyleChange start;
    start.MoveTo = std::pair{0, 0};
    start.FillStyle1 = 1;
    square.Records = {start, swf::TStraightEdge{5500, 0}, swf::TStraightEdge{0, 4000}, swf::TStraightEdge{-5500, 0},
                      swf::TStraightEdge{0, -4000}};
    swf::TDefineButton button;
    button.Id = 2;
    swf::TButtonRecord record;
    record.States = swf::ButtonState::Up | swf::ButtonState::Over | swf::ButtonState::Down | swf::ButtonState::HitTest;
    record.CharacterId = 1;
    record.Depth = 1;
    button.Records = {record};
    button.Actions = std::move(actions);
    swf::TPlaceObject2 place;
    place.Depth = 1;
    place.CharacterId = 2;
    place.Matrix = swf::TMatrix::Translation(5500, 4000);
    return {swf::WriteDefineShape(square), swf::WriteDefineButton(button), swf::WritePlaceObject2(place)};
}

// A 550 x 400 stage with one button over its lower right quarter, whose press and release
// ask for FSCommands.
std::vector<uint8_t> ButtonMovie() {
    swf::TActionAssembler press, release;
    press.GetUrl("FSCommand:press", "1").End();
    release.GetUrl("FSCommand:release", "1").End();
    std::vector<swf::TTag> tags = QuarterButtonTags({{swf::ButtonCondition::OverUpToOverDown, 0, press.Assemble()},
                                                     {swf::ButtonCondition::OverDownToOverUp, 0, release.Assemble()}});
    tags.push_back(swf::WriteShowFrame());
    return FramesMovie(1, std::move(tags));
}

}  // namespace

// The frames run on a thread of the control's own: they go on while the container's thread
// pumps no messages, and while the picture stands still that thread hears nothing at all.
TEST_F(PlayerControlTest, FramesRunOnTheirOwnAndLeaveTheContainersThreadAsleep) {
    FSite->MovieBytes = StillFramesMovie();
    Activate();
    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);
    PumpFor(300);  // the first paint
    const long before = FrameNum(FFlash);
    Sleep(500);
    const long after = FrameNum(FFlash);
    EXPECT_GE(after - before, 10) << "frame " << before << " then " << after << " half a second later";
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 500, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT))
        << "a message came for the container's thread";
}

// The window's pointer messages reach the movie's buttons at the stage point the scale
// mode puts under them, while the window is enabled; a disabled one passes nothing on.
TEST_F(PlayerControlTest, PassesThePointerToTheMoviesButtonsWhileEnabled) {
    FSite->MovieBytes = ButtonMovie();
    Activate();
    TEventSink sink(true);
    TEventConnection events(FOle);
    ASSERT_TRUE(events.Found());
    ASSERT_EQ(events.Advise(&sink), S_OK);
    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);

    ClickAt(StageAt(200, 150));  // above and left of the button
    EXPECT_TRUE(Commands(sink.Events).empty());
    ClickAt(StageAt(290, 215));
    EXPECT_EQ(Commands(sink.Events), (std::vector<std::string>{"150(press,1)", "150(release,1)"}));
    sink.Events.clear();
    SendMessageA(FControlWindow, WM_MOUSEMOVE, 0, StageAt(100, 100));
    EnableWindow(FControlWindow, FALSE);
    ClickAt(StageAt(400, 300));
    EXPECT_TRUE(Commands(sink.Events).empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

namespace {

// A 550 x 400 stage: an input field at (50, 50), 200 x 20 pixels, whose changes ask for
// FSCommand "changed" with its text, and a button over the lower right quarter that hides
// the pointer and asks for FSCommand "press".
std::vector<uint8_t> TypingMovie() {
    swf::TActionAssembler press;
    press.Push({swf::TPushValue::Int(0), swf::TPushValue::Str("Mouse")}).Op(swf::ActionCode::GetVariable)
        .Push({swf::TPushValue::Str("hide")}).Op(swf::ActionCode::CallMethod).Op(swf::ActionCode::Pop)
        .GetUrl("FSCommand:press", "1").End();
    std::vector<swf::TTag> tags = QuarterButtonTags({{swf::ButtonCondition::OverUpToOverDown, 0, press.Assemble()}});
    swf::TDefineEditText field;
    field.Id = 3;
    field.Bounds = {0, 4000, 0, 400};
    swf::TActionAssembler changed;
    changed.Push({swf::TPushValue::Str("FSCommand:changed"), swf::TPushValue::Str("this")})
        .Op(swf::ActionCode::GetVariable).Push({swf::TPushValue::Str("text")}).Op(swf::ActionCode::GetMember)
        .GetUrl2(0).End();
    swf::TActionAssembler script;
    script.Push({swf::TPushValue::Str("f")}).Op(swf::ActionCode::GetVariable).Push({swf::TPushValue::Str("onChanged")})
        .DefineFunction("", {}, changed).Op(swf::ActionCode::SetMember).End();
    swf::TPlaceObject2 placeField;
    placeField.Depth = 2;
    placeField.CharacterId = 3;
    placeField.Name = "f";
    placeField.Matrix = swf::TMatrix::Translation(1000, 1000);
    tags.insert(tags.begin() + 2, swf::WriteDefineEditText(field));
    tags.push_back(swf::WritePlaceObject2(placeField));
    tags.push_back(swf::WriteDoAction({script.Assemble()}));
    tags.push_back(swf::WriteShowFrame());
    return FramesMovie(1, std::move(tags));
}

}  // namespace

// A click on the input field gives it the keyboard: the window's key and character
// messages type into it while the window is enabled. WM_SETCURSOR shows what the pointer
// is over: an I-beam over the field, a hand over the button, the arrow elsewhere, and no
// cursor once the movie hid it.
TEST_F(PlayerControlTest, TypesIntoTheMoviesFieldsAndShowsThePointersLook) {
    FSite->MovieBytes = TypingMovie();
    Activate();
    TEventSink sink(true);
    TEventConnection events(FOle);
    ASSERT_TRUE(events.Found());
    ASSERT_EQ(events.Advise(&sink), S_OK);
    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);

    auto lookAt = [&](LPARAM where) {
        SendMessageA(FControlWindow, WM_MOUSEMOVE, 0, where);
        const LRESULT handled = SendMessageA(FControlWindow, WM_SETCURSOR, reinterpret_cast<WPARAM>(FControlWindow),
                                             MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_TRUE(handled);
        return GetCursor();
    };
    EXPECT_EQ(lookAt(StageAt(100, 60)), LoadCursor(nullptr, IDC_IBEAM));
    EXPECT_EQ(lookAt(StageAt(400, 300)), LoadCursor(nullptr, IDC_HAND));
    EXPECT_EQ(lookAt(StageAt(20, 300)), LoadCursor(nullptr, IDC_ARROW));

    auto type = [&](WPARAM key, char character) {
        SendMessageA(FControlWindow, WM_KEYDOWN, key, 1);
        SendMessageA(FControlWindow, WM_CHAR, static_cast<unsigned char>(character), 1);
        SendMessageA(FControlWindow, WM_KEYUP, key, 0xC0000001);
    };
    type('H', 'h');  // no field has the focus yet
    EXPECT_TRUE(Commands(sink.Events).empty());
    ClickAt(StageAt(100, 60));
    type('H', 'h');
    type('I', 'i');
    type(VK_BACK, '\b');
    EXPECT_EQ(Commands(sink.Events), (std::vector<std::string>{"150(changed,h)", "150(changed,hi)", "150(changed,h)"}));
    sink.Events.clear();
    EnableWindow(FControlWindow, FALSE);
    type('O', 'o');
    EXPECT_TRUE(Commands(sink.Events).empty());
    EnableWindow(FControlWindow, TRUE);

    ClickAt(StageAt(400, 300));
    EXPECT_EQ(Commands(sink.Events), (std::vector<std::string>{"150(press,1)"}));
    EXPECT_EQ(lookAt(StageAt(400, 300)), nullptr);
}

TEST_F(PlayerControlTest, SafeForScriptingAndInitialisationOnItsOwnInterfaces) {
    IObjectSafety* safety = nullptr;
    ASSERT_EQ(FOle->QueryInterface(IID_IObjectSafety, reinterpret_cast<void**>(&safety)), S_OK);
    const DWORD both = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;
    for (const IID* iid : {&IID_IDispatch, &IID_IPersistPropertyBag, &IID_IPersistStreamInit}) {
        DWORD supported = 0, enabled = 0;
        ASSERT_EQ(safety->GetInterfaceSafetyOptions(*iid, &supported, &enabled), S_OK);
        EXPECT_EQ(supported, both);
        EXPECT_EQ(safety->SetInterfaceSafetyOptions(*iid, both, both), S_OK);
        ASSERT_EQ(safety->GetInterfaceSafetyOptions(*iid, &supported, &enabled), S_OK);
        EXPECT_EQ(enabled, both);
    }
    DWORD supported = 0, enabled = 0;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IOleObject, &supported, &enabled), E_NOINTERFACE);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, INTERFACE_USES_DISPEX, INTERFACE_USES_DISPEX), E_FAIL);
    safety->Release();
}

TEST_F(PlayerControlTest, EnumeratesTheVerbsItCarriesOutAndRefusesOthersAsOleDocumentsThem) {
    Activate();
    IEnumOLEVERB* verbs = nullptr;
    ASSERT_EQ(FOle->EnumVerbs(&verbs), S_OK);
    OLEVERB listed[8] = {};
    ULONG fetched = 0;
    EXPECT_EQ(verbs->Next(8, listed, &fetched), S_FALSE) << "fewer than asked for";
    std::vector<LONG> numbers;
    for (ULONG index = 0; index < fetched; ++index) {
        numbers.push_back(listed[index].lVerb);
        EXPECT_TRUE(listed[index].grfAttribs & OLEVERBATTRIB_NEVERDIRTIES);
        // Only the primary verb has a name and a place on the container's menu.
        const bool primary = listed[index].lVerb == OLEIVERB_PRIMARY;
        EXPECT_EQ(listed[index].lpszVerbName != nullptr, primary);
        EXPECT_EQ((listed[index].grfAttribs & OLEVERBATTRIB_ONCONTAINERMENU) != 0, primary);
        CoTaskMemFree(listed[index].lpszVerbName);  // the caller's, as for every OLE enumerator
    }
    EXPECT_EQ(numbers, (std::vector<LONG>{OLEIVERB_PRIMARY, OLEIVERB_SHOW, OLEIVERB_UIACTIVATE,
                                          OLEIVERB_INPLACEACTIVATE, OLEIVERB_HIDE}));
    // Skip and Clone keep the place; a clone goes on by itself.
    EXPECT_EQ(verbs->Reset(), S_OK);
    EXPECT_EQ(verbs->Skip(4), S_OK);
    IEnumOLEVERB* clone = nullptr;
    ASSERT_EQ(verbs->Clone(&clone), S_OK);
    OLEVERB last = {};
    EXPECT_EQ(clone->Next(1, &last, nullptr), S_OK);
    EXPECT_EQ(last.lVerb, OLEIVERB_HIDE);
    EXPECT_EQ(clone->Next(1, &last, nullptr), S_FALSE);
    EXPECT_EQ(verbs->Skip(2), S_FALSE);
    clone->Release();
    verbs->Release();

    // Every verb listed is carried out; any other fails, never a success code.
    for (LONG verb : numbers) EXPECT_EQ(FOle->DoVerb(verb, nullptr, FSite.get(), 0, FWindow, &FSite->Position), S_OK) << verb;
    EXPECT_FALSE(IsWindowVisible(FControlWindow)) << "hidden by the last verb";
    EXPECT_EQ(FOle->DoVerb(7, nullptr, FSite.get(), 0, FWindow, &FSite->Position), OLEOBJ_E_NOVERBS);
    EXPECT_EQ(FOle->DoVerb(OLEIVERB_OPEN, nullptr, FSite.get(), 0, FWindow, &FSite->Position), E_NOTIMPL);
    EXPECT_EQ(FOle->DoVerb(-77, nullptr, FSite.get(), 0, FWindow, &FSite->Position), E_NOTIMPL);
}

TEST_F(PlayerControlTest, AViewSinkHearsOfChangedFrames) {
    FSite->MovieBytes = ClockMovieBytes();
    Activate();
    IViewObject* view = nullptr;
    ASSERT_EQ(FOle->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)), S_OK);
    TViewSink sink, once;
    ASSERT_EQ(view->SetAdvise(DVASPECT_CONTENT, 0, &sink), S_OK);
    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);
    // The clock's second hand moves: frames change while the timer runs.
    const DWORD start = GetTickCount();
    while (sink.ViewChanges < 2 && GetTickCount() - start < 5000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(10);
    }
    EXPECT_GE(sink.ViewChanges, 2);
    ASSERT_EQ(view->SetAdvise(DVASPECT_CONTENT, ADVF_ONLYONCE, &once), S_OK);
    const DWORD again = GetTickCount();
    while (GetTickCount() - again < 1500) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(10);
    }
    EXPECT_EQ(once.ViewChanges, 1) << "ADVF_ONLYONCE: one notification, then the sink is let go";
    view->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
    view->Release();
}

// A click UI-activates the control and gives it the focus, as OLE controls do, unless a site
// with IOleInPlaceSiteEx refuses in RequestUIActivate. A control made under the class id that
// only the module asks for leaves both to the module's form, whatever its site offers.
TEST_F(PlayerControlTest, AClickActivatesUnlessTheContainerRefusesOrIsTheModule) {
    const struct {
        const char* Container;
        const CLSID* Class;
        bool OffersSiteEx;
        HRESULT Answer;
        LRESULT Expected;
    } cases[] = {
        {"plain site", &kTessalySwfPlayer, false, S_OK, MA_ACTIVATE},
        {"site that agrees", &kTessalySwfPlayer, true, S_OK, MA_ACTIVATE},
        {"site that refuses", &kTessalySwfPlayer, true, S_FALSE, MA_NOACTIVATE},
        {"the module", &CLSID_ShockwaveFlash, false, S_OK, MA_NOACTIVATE},
        {"the module's class in a site that agrees", &CLSID_ShockwaveFlash, true, S_OK, MA_NOACTIVATE},
    };
    for (const auto& c : cases) {
        FOle->Close(OLECLOSE_NOSAVE);
        FOle->SetClientSite(nullptr);
        Create(*c.Class);
        FSite->OffersSiteEx = c.OffersSiteEx;
        FSite->UIActivateAnswer = c.Answer;
        Activate();
        FSite->Calls.clear();
        SetFocus(FWindow);
        const LRESULT result = SendMessageA(FControlWindow, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(FWindow),
                                            MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
        EXPECT_EQ(result, c.Expected) << c.Container;
        const bool activated = c.Expected == MA_ACTIVATE;
        EXPECT_EQ(FSite->Called("RequestUIActivate"), c.OffersSiteEx && c.Class == &kTessalySwfPlayer) << c.Container;
        EXPECT_EQ(FSite->Called("OnUIActivate"), activated) << c.Container;
        EXPECT_EQ(FSite->Called("OnFocus 1"), activated) << c.Container;
        EXPECT_EQ(GetFocus() == FControlWindow, activated) << c.Container;
        if (activated) {
            SetFocus(FWindow);
            EXPECT_TRUE(FSite->Called("OnFocus 0")) << c.Container << ": the site hears the focus go too";
        }
    }
}

TEST_F(PlayerControlTest, EnumeratesItsConnectionPoints) {
    TComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(FOle->QueryInterface(IID_IConnectionPointContainer, container.PutVoid()), S_OK);
    TComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(container->EnumConnectionPoints(points.Put()), S_OK);
    IConnectionPoint* found[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(points->Next(3, found, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    IID iids[2] = {};
    for (ULONG index = 0; index < fetched; ++index) {
        found[index]->GetConnectionInterface(&iids[index]);
        found[index]->Release();
    }
    EXPECT_TRUE(IsEqualIID(iids[0], IID_IPropertyNotifySink));
    EXPECT_TRUE(IsEqualIID(iids[1], kEventsIid));
    EXPECT_EQ(points->Reset(), S_OK);
    EXPECT_EQ(points->Skip(5), S_FALSE);
    TComPtr<IEnumConnectionPoints> clone;
    ASSERT_EQ(points->Clone(clone.Put()), S_OK);
    EXPECT_EQ(clone->Next(1, found, nullptr), S_FALSE) << "the clone starts where the original stands";
}

TEST_F(PlayerControlTest, DrawsDeviceTextInTheFontsItCarries) {
    // The module carries its device fonts and their licence; a field in _sans, red at 40
    // pixels in a box of 200 x 60 at (50, 50), draws with them and inside its box.
    for (const char* name : {"FONT_SANS", "FONT_SERIF", "FONT_MONO", "FONT_LICENSE"})
        EXPECT_NE(FindResourceA(FModule, name, MAKEINTRESOURCEA(10)), nullptr) << name;
    swf::TMovie movie;
    movie.Version = 7;
    movie.Frame = {0, 550 * 20, 0, 400 * 20};
    movie.FrameRate = 0x0C00;
    movie.FrameCount = 1;
    swf::TDefineFont font;
    font.Id = 1;
    font.Name = "_sans";
    swf::TDefineEditText field;
    field.Id = 2;
    field.Bounds = {0, 4000, 0, 1200};
    field.ReadOnly = true;
    field.FontId = 1;
    field.FontHeight = 800;
    field.TextColor = swf::TRgba{255, 0, 0, 255};
    field.InitialText = "HIH";
    swf::TPlaceObject2 place;
    place.Depth = 1;
    place.CharacterId = 2;
    place.Matrix = swf::TMatrix::Make(1, 1, 0, 1000, 1000);
    movie.Tags = {swf::WriteSetBackgroundColor({{255, 255, 255, 255}}), swf::WriteDefineFont(font),
                  swf::WriteDefineEditText(field), swf::WritePlaceObject2(place), swf::WriteShowFrame()};
    FSite->MovieBytes = swf::WriteMovie(movie);
    FSite->Position = {0, 0, 550, 400};
    Activate();
    ASSERT_EQ(PutText(FFlash, kSlotPutScale, L"exactfit"), S_OK);
    ASSERT_EQ(PutText(FFlash, kSlotPutMovie, L"http://main"), S_OK);
    ASSERT_EQ(PercentLoaded(), 100);
    TMemoryCanvas canvas(550, 400);
    PaintInto(canvas);
    int inside = 0, red = 0, outside = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 550; ++x) {
            const uint32_t rgb = canvas.RgbAt(x, y);
            if (rgb == 0xFFFFFF) continue;
            const bool inBox = x >= 52 && x < 248 && y >= 52 && y < 108;
            ++(inBox ? inside : outside);
            if (rgb == 0xFF0000) ++red;
        }
    EXPECT_GT(inside, 300);
    EXPECT_GT(red, 100);
    EXPECT_EQ(outside, 0);
}
