#include "player/control/LiveMovie.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "player/control/Failure.h"

namespace quorlin::control {

namespace {

// Requests kept for one delivery: a script that asks in a loop loses the ones beyond.
constexpr size_t kMaxQueuedRequests = 256;

struct TRegionDeleter {
    void operator()(HRGN region) const { DeleteObject(region); }
};
using TRegion = std::unique_ptr<std::remove_pointer_t<HRGN>, TRegionDeleter>;

// The changed rectangles go to the window as one region, so that a frame that changed in
// many places costs one call into the window manager instead of one for each.
void InvalidateChanged(HWND window, const std::vector<TPixelRect>& changed) {
    if (changed.empty()) return;
    static_assert(sizeof(RGNDATAHEADER) % sizeof(RECT) == 0);
    std::vector<RECT> data(sizeof(RGNDATAHEADER) / sizeof(RECT) + changed.size());
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    RECT* rects = data.data() + sizeof(RGNDATAHEADER) / sizeof(RECT);
    *header = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, DWORD(changed.size()),
                            DWORD(changed.size() * sizeof(RECT)), changed[0].Left, changed[0].Top,
                            changed[0].Right, changed[0].Bottom};
    for (size_t i = 0; i < changed.size(); ++i) {
        const TPixelRect& r = changed[i];
        rects[i] = RECT{r.Left, r.Top, r.Right, r.Bottom};
        UnionRect(&header->rcBound, &header->rcBound, &rects[i]);
    }
    const TRegion region(
        ExtCreateRegion(nullptr, DWORD(data.size() * sizeof(RECT)), reinterpret_cast<const RGNDATA*>(data.data())));
    if (region) {
        InvalidateRgn(window, region.get(), FALSE);
        return;
    }
    for (const RECT* r = rects; r != rects + changed.size(); ++r) InvalidateRect(window, r, FALSE);
}

}  // namespace

TLiveMovie::TLiveMovie(std::span<const uint8_t> bytes, const std::string& flashVars, const TPlaySettings& settings)
    : FMovie(bytes, flashVars), FSettings(settings) {
    // Called while a frame runs, so always under the lock.
    FMovie.SetUrlRequestSink([this](const avm1::TUrlRequest& request) {
        if (FNews.Requests.size() < kMaxQueuedRequests) FNews.Requests.push_back(request);
    });
    FMovie.SetHostQuality(settings.Quality);
    FMovie.SetScreenSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    FMovie.Advance();  // frame 1, so that a paint right after the load shows the movie
}

TLiveMovie::~TLiveMovie() { Hide(); }

void TLiveMovie::Show(HWND window, UINT newsMessage, int width, int height) {
    Hide();
    {
        const std::lock_guard lock(FLock);
        FWindow = window;
        FNewsMessage = newsMessage;
        FWidth = width;
        FHeight = height;
        FNewsPosted = false;
    }
    FPacer = std::make_unique<TFramePacer>([this] { return RunFrames(); });
}

void TLiveMovie::Hide() {
    std::unique_ptr<TFramePacer> pacer;
    {
        const std::lock_guard lock(FLock);
        pacer = std::move(FPacer);
        FWindow = nullptr;
    }
    pacer.reset();  // outside the lock: a frame under way finishes first
}

void TLiveMovie::Resize(int width, int height) {
    const std::lock_guard lock(FLock);
    FWidth = width;
    FHeight = height;
}

void TLiveMovie::SetPlaying(bool playing) {
    {
        const std::lock_guard lock(FLock);
        FSettings.Playing = playing;
    }
    if (playing && FPacer) FPacer->Wake();
}

void TLiveMovie::SetScale(const std::wstring& scale) {
    const std::lock_guard lock(FLock);
    FSettings.Scale = scale;
}

void TLiveMovie::SetBackground(std::optional<uint32_t> background) {
    const std::lock_guard lock(FLock);
    FSettings.Background = background;
}

void TLiveMovie::SetHostQuality(int quality) {
    const std::lock_guard lock(FLock);
    FSettings.Quality = quality;
    FMovie.SetHostQuality(quality);
}

void TLiveMovie::WatchPicture(bool watch) {
    const std::lock_guard lock(FLock);
    FWatchPicture = watch;
}

void TLiveMovie::MouseMove(int x, int y, int width, int height) {
    const std::lock_guard lock(FLock);
    FMovie.MouseMove(x, y, width, height, FSettings.Scale);
}

void TLiveMovie::MouseDown() {
    const std::lock_guard lock(FLock);
    FMovie.MouseDown();
}

void TLiveMovie::MouseUp() {
    const std::lock_guard lock(FLock);
    FMovie.MouseUp();
}

void TLiveMovie::KeyDown(int keyCode, int ascii) {
    const std::lock_guard lock(FLock);
    FMovie.KeyDown(keyCode, ascii);
}

void TLiveMovie::KeyUp(int keyCode, int ascii) {
    const std::lock_guard lock(FLock);
    FMovie.KeyUp(keyCode, ascii);
}

void TLiveMovie::Character(uint32_t code) {
    const std::lock_guard lock(FLock);
    FMovie.Character(code);
}

std::optional<runtime::TCursor> TLiveMovie::Cursor() const {
    const std::lock_guard lock(FLock);
    if (FMovie.PointerHidden()) return std::nullopt;
    return FMovie.Cursor();
}

int TLiveMovie::StageWidth() const {
    const std::lock_guard lock(FLock);
    return FMovie.StageWidth();
}

int TLiveMovie::StageHeight() const {
    const std::lock_guard lock(FLock);
    return FMovie.StageHeight();
}

uint32_t TLiveMovie::TotalFrames() const {
    const std::lock_guard lock(FLock);
    return FMovie.TotalFrames();
}

uint32_t TLiveMovie::CurrentFrame() const {
    const std::lock_guard lock(FLock);
    return FMovie.CurrentFrame();
}

uint32_t TLiveMovie::MovieBackground() const {
    const std::lock_guard lock(FLock);
    return FMovie.MovieBackground();
}

TMovieNews TLiveMovie::TakeNews() {
    const std::lock_guard lock(FLock);
    TMovieNews news = std::move(FNews);
    FNews = TMovieNews{};
    FNewsPosted = false;
    return news;
}

TPause TLiveMovie::RunFrames() {
    std::vector<TPixelRect> changed;
    HWND window = nullptr;
    UINT newsMessage = 0;
    bool postNews = false;
    TPause pause;
    {
        const std::lock_guard lock(FLock);
        if (!FWindow) return pause;
        changed = DrawChanges();
        if (!changed.empty() && FWatchPicture) FNews.PictureChanged = true;
        postNews = !FNewsPosted && (FNews.PictureChanged || !FNews.Requests.empty());
        if (postNews) FNewsPosted = true;
        window = FWindow;
        newsMessage = FNewsMessage;
        if (FSettings.Playing) pause = PauseToNextFrame();
    }
    // Invalidating and posting never wait for the window's thread, so they may follow the
    // lock's release; the window outlives this call (Hide() waits for it).
    InvalidateChanged(window, changed);
    if (postNews) PostMessageW(window, newsMessage, 0, 0);
    return pause;
}

std::vector<TPixelRect> TLiveMovie::DrawChanges() {
    try {
        if (FSettings.Playing) FMovie.Advance();
        return FMovie.Render(FBuffer, FWidth, FHeight, FSettings.Scale, FSettings.Background);
    } catch (...) {
        // Most likely no memory for a frame of this size: this frame is skipped, its buffer
        // let go, and the next one tries again.
        ReportFailure("the frame thread");
        FBuffer = TFrameBuffer{};
        return {};
    }
}

TPause TLiveMovie::PauseToNextFrame() const {
    const double fps = std::clamp(FMovie.FramesPerSecond(), 1.0, 120.0);
    const int64_t frameMs = std::lround(1000.0 / fps);
    return TPause{static_cast<DWORD>(std::clamp<int64_t>(FMovie.MillisecondsToNextFrame(), 1, frameMs)),
                  static_cast<DWORD>(frameMs)};
}

bool TLiveMovie::Paint(HDC dc, const RECT& target) {
    const std::lock_guard lock(FLock);
    try {
        FMovie.Render(FBuffer, target.right - target.left, target.bottom - target.top, FSettings.Scale,
                      FSettings.Background);
    } catch (...) {
        FBuffer = TFrameBuffer{};
        throw;
    }
    if (FBuffer.Pixels.empty()) return false;
    Blit(dc, target);
    return true;
}

void TLiveMovie::Blit(HDC dc, const RECT& target) const {
    // Only the rows and columns that the DC lets through (a WM_PAINT's update area) are
    // handed over: the rest of the frame is on the screen already.
    RECT frame = {0, 0, FBuffer.Width, FBuffer.Height};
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
    info.bmiHeader.biWidth = FBuffer.Width;
    info.bmiHeader.biHeight = -rows;  // top-down: the band of rows from frame.top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const uint32_t* band = FBuffer.Pixels.data() + static_cast<size_t>(frame.top) * FBuffer.Width;
    SetDIBitsToDevice(dc, target.left + frame.left, target.top + frame.top, frame.right - frame.left, rows, frame.left,
                      0, 0, rows, band, &info, DIB_RGB_COLORS);
}

}  // namespace quorlin::control
