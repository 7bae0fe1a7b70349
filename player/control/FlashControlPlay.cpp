// Loading the movie through the site, starting it in the window, its news and painting.

#include <algorithm>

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
    OnMovieNews();  // frame 1's requests
    ShowMovieInWindow();  // the frames after it run from now on
}

void TFlashControl::RestartMovie() {
    FMovie.reset();  // the last movie's frames stop, and its requests go with it
    try {
        FMovie = std::make_unique<TLiveMovie>(FMovieBytes, WideToUtf8(FFlashVars), PlaySettings());
        FMovie->WatchPicture(static_cast<bool>(FViewAdviseSink));
        FPercentLoaded = 100;
    } catch (const std::exception&) {
        // Bytes that are not a movie leave the control empty; it still paints its background.
        FMovie.reset();
        FPercentLoaded = 0;
    }
    if (FWindow) InvalidateRect(FWindow, nullptr, FALSE);
}

void TFlashControl::ShowMovieInWindow() {
    if (!FWindow || !FMovie) return;
    RECT client;
    GetClientRect(FWindow, &client);
    FMovie->Show(FWindow, kMovieNewsMessage, client.right, client.bottom);
}

TPlaySettings TFlashControl::PlaySettings() const {
    return TPlaySettings{FPlaying, FScale, BackgroundOverride(), FQuality};
}

std::optional<uint32_t> TFlashControl::BackgroundOverride() const {
    if (FBackgroundColor >= 0) return static_cast<uint32_t>(FBackgroundColor) & 0xFFFFFF;
    return std::nullopt;
}

void TFlashControl::OnMovieNews() {
    if (!FMovie) return;
    TMovieNews news = FMovie->TakeNews();
    // A container that draws the control through IViewObject learns that the frame changed.
    if (news.PictureChanged && FViewAdviseSink) {
        const TComPtr<IAdviseSink> sink = FViewAdviseSink;
        if (FViewAdviseFlags & ADVF_ONLYONCE) {
            FViewAdviseSink.Reset();
            FMovie->WatchPicture(false);
        }
        sink->OnViewChange(DVASPECT_CONTENT, -1);
    }
    DeliverUrlRequests(news.Requests);
}

void TFlashControl::DeliverUrlRequests(const std::vector<avm1::TUrlRequest>& requests) {
    if (requests.empty()) return;
    // A sink may drive the control again (a new movie, a goto) or let it go: the control
    // lives until the last request is delivered.
    AddRef();
    for (const avm1::TUrlRequest& request : requests) {
        if (const auto command = FsCommandOf(request)) FireFsCommand(command->Command, command->Args);
    }
    Release();
}

void TFlashControl::OnWindowSized(int width, int height) {
    if (FMovie) FMovie->Resize(width, height);
    if (FWindow) InvalidateRect(FWindow, nullptr, FALSE);
}

void TFlashControl::OnWindowDestroyed() {
    if (FMovie) FMovie->Hide();
    FWindow = nullptr;
}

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
        // background stands in for it.
        ReportFailure("painting");
        FillBackground(dc, target);
    }
}

void TFlashControl::PaintFrame(HDC dc, const RECT& target) {
    if (target.right - target.left <= 0 || target.bottom - target.top <= 0) return;
    if (!FMovie || !FMovie->Paint(dc, target)) FillBackground(dc, target);
}

}  // namespace quorlin::control
