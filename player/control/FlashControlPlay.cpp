// Loading the movie through the site, the frame timer and painting.

#include <algorithm>
#include <cmath>

#include <shlwapi.h>
#include <wininet.h>

#include "common/text/ColorOrder.h"
#include "common/text/Utf16.h"
#include "player/control/ControlWindow.h"
#include "player/control/Failure.h"
#include "player/control/FlashControl.h"
#include "player/control/MovieBinding.h"
#include "player/control/UrlCommand.h"

namespace quorlin::control {

namespace {

// Requests kept for one delivery: a script that asks in a loop loses the ones beyond.
constexpr size_t kMaxQueuedRequests = 256;

TComPtr<IBindHost> FindBindHost(const TComPtr<IOleClientSite>& site) {
    TComPtr<IBindHost> host;
    if (auto provider = site.As<IServiceProvider>(IID_IServiceProvider)) {
        provider->QueryService(IID_IBindHost, IID_IBindHost, reinterpret_cast<void**>(host.Put()));
    }
    if (!host) host = site.As<IBindHost>(IID_IBindHost);
    return host;
}

// urlmon's own moniker for a URL, or for a file path as a file: URL.
TComPtr<IMoniker> UrlmonMoniker(const std::wstring& location) {
    std::wstring url = location;
    const bool drivePath = location.size() > 2 && location[1] == L':' && (location[2] == L'\\' || location[2] == L'/');
    const bool uncPath = location.rfind(L"\\\\", 0) == 0;
    if (drivePath || uncPath) {
        wchar_t buffer[INTERNET_MAX_URL_LENGTH];
        DWORD length = INTERNET_MAX_URL_LENGTH;
        if (FAILED(UrlCreateFromPathW(location.c_str(), buffer, &length, 0))) return {};
        url.assign(buffer, length);
    }
    TComPtr<IMoniker> moniker;
    if (FAILED(CreateURLMonikerEx(nullptr, url.c_str(), moniker.Put(), URL_MK_UNIFORM))) moniker.Reset();
    return moniker;
}

}  // namespace

HRESULT TFlashControl::StartLoading() {
    CancelLoading();
    FMovie.reset();
    FMovieBytes.clear();
    FPercentLoaded = 0;
    if (FMovieUrl.empty()) return S_OK;

    // Through the site's bind host where it has one; a container without one (a script, an
    // application that is not ours) gets the URL or file path through urlmon itself.
    TComPtr<IMoniker> moniker;
    if (TComPtr<IBindHost> host = FClientSite ? FindBindHost(FClientSite) : TComPtr<IBindHost>()) {
        if (FAILED(host->CreateMoniker(FMovieUrl.data(), nullptr, moniker.Put(), 0))) moniker.Reset();
    } else {
        moniker = UrlmonMoniker(FMovieUrl);
    }
    if (!moniker) return S_OK;  // a URL that cannot be had leaves the control empty

    auto binding = TComPtr<TMovieBinding>::Attach(new TMovieBinding(this));
    TComPtr<IBindCtx> context;
    if (FAILED(CreateAsyncBindCtx(0, binding.Get(), nullptr, context.Put()))) return S_OK;
    FBinding = TComPtr<TMovieBinding>(binding).Detach();
    FireReadyStateChange(0);  // loading
    TComPtr<IStream> stream;
    const HRESULT hr = moniker->BindToStorage(context.Get(), nullptr, IID_IStream, reinterpret_cast<void**>(stream.Put()));
    if (FAILED(hr)) {
        CancelLoading();
        FPercentLoaded = 0;
    }
    // A synchronous delivery is complete by now; an asynchronous one keeps the callback
    // registered in the bind context until it stops.
    if (!FBinding) RevokeBindStatusCallback(context.Get(), binding.Get());
    return S_OK;
}

void TFlashControl::CancelLoading() {
    if (!FBinding) return;
    TMovieBinding* binding = FBinding;
    FBinding = nullptr;
    binding->Cancel();
    binding->Release();
}

void TFlashControl::OnMovieProgress(size_t received, size_t expected) {
    if (expected == 0) return;
    const long percent = static_cast<long>(std::min<size_t>(99, received * 100 / expected));
    if (percent == FPercentLoaded) return;
    FPercentLoaded = percent;
    FireProgress(percent);
}

void TFlashControl::ReleaseBinding() {
    if (!FBinding) return;
    TMovieBinding* binding = FBinding;
    FBinding = nullptr;
    binding->Forget();
    binding->Release();
}

void TFlashControl::OnMovieFailed() {
    ReleaseBinding();
    FPercentLoaded = 0;
}

void TFlashControl::OnMovieArrived(std::vector<uint8_t> bytes) {
    ReleaseBinding();
    FMovieBytes = std::move(bytes);
    RestartMovie();
    NotifyPropertyChanged(DISPID_READYSTATE);
    if (FMovie) {
        FireProgress(100);
        FireReadyStateChange(4);  // complete
    }
    DeliverUrlRequests();  // frame 1's
}

void TFlashControl::RestartMovie() {
    try {
        FUrlRequests.clear();  // the last movie's are dropped with it
        FMovie = std::make_unique<TBufferedMovie>(FMovieBytes, WideToUtf8(FFlashVars));
        FMovie->SetHostQuality(FQuality);
        FMovie->SetUrlRequestSink([this](const avm1::TUrlRequest& request) {
            if (FUrlRequests.size() < kMaxQueuedRequests) FUrlRequests.push_back(request);
        });
        FMovie->Advance();  // frame 1, so that a paint right after the load shows the movie
        FPercentLoaded = 100;
    } catch (const std::exception&) {
        // Bytes that are not a movie leave the control empty; it still paints its background.
        FMovie.reset();
        FPercentLoaded = 0;
    }
    FFrameBuffer = TFrameBuffer{};
    StartFrameTimer();
    if (FWindow) InvalidateRect(FWindow, nullptr, FALSE);
}

void TFlashControl::StartFrameTimer() {
    if (!FWindow || !FMovie) return;
    const double fps = std::clamp(FMovie->FramesPerSecond(), 1.0, 120.0);
    SetTimer(FWindow, kFrameTimerId, static_cast<UINT>(std::lround(1000.0 / fps)), nullptr);
}

std::optional<uint32_t> TFlashControl::BackgroundOverride() const {
    if (FBackgroundColor >= 0) return static_cast<uint32_t>(FBackgroundColor) & 0xFFFFFF;
    return std::nullopt;
}

void TFlashControl::OnFrameTimer() {
    if (!FMovie || !FWindow) return;
    try {
        if (FPlaying) FMovie->Advance();
        RECT client;
        GetClientRect(FWindow, &client);
        InvalidateChanged(FMovie->Render(FFrameBuffer, client.right, client.bottom, FScale, BackgroundOverride()));
    } catch (...) {
        // Most likely no memory for a frame of this size: this frame is skipped, its buffer
        // let go, and the next tick tries again.
        ReportFailure("the frame timer");
        FFrameBuffer = TFrameBuffer{};
    }
    DeliverUrlRequests();
}

void TFlashControl::DeliverUrlRequests() {
    if (FUrlRequests.empty()) return;
    // A sink may drive the control again (a new movie, a goto) or let it go: the requests
    // leave the queue first, and the control lives until the last one is delivered.
    std::vector<avm1::TUrlRequest> requests;
    requests.swap(FUrlRequests);
    AddRef();
    for (const avm1::TUrlRequest& request : requests) {
        if (const auto command = FsCommandOf(request)) FireFsCommand(command->Command, command->Args);
    }
    Release();
}

void TFlashControl::InvalidateChanged(const std::vector<TPixelRect>& rects) {
    // A container that draws the control through IViewObject learns that the frame changed.
    if (!rects.empty() && FViewAdviseSink) {
        const TComPtr<IAdviseSink> sink = FViewAdviseSink;
        if (FViewAdviseFlags & ADVF_ONLYONCE) FViewAdviseSink.Reset();
        sink->OnViewChange(DVASPECT_CONTENT, -1);
    }
    for (const TPixelRect& r : rects) {
        const RECT area = {r.Left, r.Top, r.Right, r.Bottom};
        InvalidateRect(FWindow, &area, FALSE);
    }
}

void TFlashControl::OnWindowSized(int, int) {
    if (FWindow) InvalidateRect(FWindow, nullptr, FALSE);
}

void TFlashControl::OnWindowDestroyed() { FWindow = nullptr; }

// Without a frame to show: the background colour, or the site's when none was set.
uint32_t TFlashControl::DisplayedBackground() const {
    if (const auto chosen = BackgroundOverride()) return *chosen;
    return FMovie ? FMovie->MovieBackground() : ColorrefToRgb(FAmbientBackColor);
}

void TFlashControl::FillBackground(HDC dc, const RECT& target) {
    const uint32_t rgb = DisplayedBackground();
    HBRUSH brush = CreateSolidBrush(RgbToColorref(rgb));
    FillRect(dc, &target, brush);
    DeleteObject(brush);
}

void TFlashControl::PaintInto(HDC dc, const RECT& target) {
    try {
        PaintFrame(dc, target);
    } catch (...) {
        // The frame could not be drawn (most likely no memory for it at this size): the
        // background stands in for it, and the buffer is let go.
        ReportFailure("painting");
        FFrameBuffer = TFrameBuffer{};
        FillBackground(dc, target);
    }
}

void TFlashControl::PaintFrame(HDC dc, const RECT& target) {
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    if (width <= 0 || height <= 0) return;
    if (!FMovie) {
        FillBackground(dc, target);
        return;
    }
    FMovie->Render(FFrameBuffer, width, height, FScale, BackgroundOverride());
    if (FFrameBuffer.Pixels.empty()) {
        FillBackground(dc, target);
        return;
    }
    // Only the rows and columns that the DC lets through (a WM_PAINT's update area) are
    // handed over: the rest of the frame is on the screen already.
    RECT frame = {0, 0, FFrameBuffer.Width, FFrameBuffer.Height};
    RECT clip;
    const int clipKind = GetClipBox(dc, &clip);
    if (clipKind == NULLREGION) return;
    if (clipKind != ERROR) {
        OffsetRect(&clip, -target.left, -target.top);
        if (!IntersectRect(&frame, &frame, &clip)) return;
    }
    const int rows = frame.bottom - frame.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = FFrameBuffer.Width;
    info.bmiHeader.biHeight = -rows;  // top-down: the band of rows from frame.top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const uint32_t* band = FFrameBuffer.Pixels.data() + static_cast<size_t>(frame.top) * FFrameBuffer.Width;
    SetDIBitsToDevice(dc, target.left + frame.left, target.top + frame.top, frame.right - frame.left, rows, frame.left,
                      0, 0, rows, band, &info, DIB_RGB_COLORS);
}

}  // namespace quorlin::control
