#include "player/control/BufferedMovie.h"

#include <string>

#include "player/render/Pixmap.h"

namespace quorlin::control {

namespace {

// Scale mode names are ASCII; anything else is not a name the player knows.
std::string AsciiName(const std::wstring& text) {
    std::string name;
    for (wchar_t c : text) name += c < 0x80 ? static_cast<char>(c) : '?';
    return name;
}

}  // namespace

TBufferedMovie::TBufferedMovie(std::span<const uint8_t> bytes, const std::string& flashVars)
    : FMovie(std::make_unique<render::TMoviePlayback>(bytes, flashVars, FClock)) {}

void TBufferedMovie::MouseMove(int x, int y, int width, int height, const std::wstring& scale) {
    if (const auto point = FMovie->StagePoint(x, y, width, height, AsciiName(scale)))
        FMovie->MouseMove(point->first, point->second);
}

void TBufferedMovie::SetHostQuality(int quality) {
    static const char* const kNames[] = {"LOW", "HIGH", "LOW", "HIGH"};  // low, high, auto-low, auto-high
    if (quality >= 0 && quality < 4) FMovie->SetQuality(kNames[quality]);
}

std::vector<TPixelRect> TBufferedMovie::Render(TFrameBuffer& buffer, int width, int height, const std::wstring& scale,
                                               std::optional<uint32_t> background) {
    if (width <= 0 || height <= 0 || width > render::TPixmap::kMaxWidth || height > render::TPixmap::kMaxHeight) {
        buffer = TFrameBuffer{};
        return {};
    }
    if (buffer.Width != width || buffer.Height != height) {
        // The old pixels go before the new ones are asked for, and the size is recorded only
        // once they exist: a buffer that cannot be had leaves an empty one, never a stale size.
        buffer = TFrameBuffer{};
        buffer.Pixels.assign(static_cast<size_t>(width) * height, 0);
        buffer.Width = width;
        buffer.Height = height;
    }
    std::vector<TPixelRect> changed;
    for (const render::TRect& r : FMovie->Render(buffer.Pixels.data(), width, height, AsciiName(scale), background)) {
        changed.push_back({r.X0, r.Y0, r.X1, r.Y1});
    }
    return changed;
}

}  // namespace quorlin::control
