#pragma once
// What the control plays: the stage's movie playback on the system's clock, drawn into the
// control's back buffer at the window's size. Keeps the Windows side apart from the portable
// player.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "player/avm1/Clock.h"
#include "player/stage/MoviePlayback.h"

namespace quorlin::control {

struct TPixelRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Premultiplied BGRA, top-down rows; the same vector stays in place while its size does.
struct TFrameBuffer {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;
};

class TBufferedMovie {
public:
    // Reads the movie and sets its variables; bytes that are not a movie raise an error.
    TBufferedMovie(std::span<const uint8_t> bytes, const std::string& flashVars);

    int StageWidth() const { return FMovie->StageWidth(); }
    int StageHeight() const { return FMovie->StageHeight(); }
    double FramesPerSecond() const { return FMovie->FramesPerSecond(); }
    uint32_t TotalFrames() const { return static_cast<uint32_t>(FMovie->TotalFrames()); }
    uint32_t CurrentFrame() const { return static_cast<uint32_t>(FMovie->CurrentFrame()); }
    uint32_t MovieBackground() const { return FMovie->MovieBackground(); }

    // Runs the frames that are due by the clock (the first call shows frame 1).
    void Advance() { FMovie->Advance(); }
    // How long until the next frame is due by the clock, in milliseconds (0: due now).
    int64_t MillisecondsToNextFrame() const { return FMovie->MillisecondsToNextFrame(); }
    // The pointer at a pixel of an output of width x height that shows the stage in the
    // scale mode, and its button going down and up; the movie's buttons and clips hear
    // of it at once. A point where no stage can be placed is ignored.
    void MouseMove(int x, int y, int width, int height, const std::wstring& scale);
    void MouseDown() { FMovie->MouseDown(); }
    void MouseUp() { FMovie->MouseUp(); }
    // Keys as Windows virtual keys, and the characters they type.
    void KeyDown(int keyCode, int ascii) { FMovie->KeyDown(keyCode, ascii); }
    void KeyUp(int keyCode, int ascii) { FMovie->KeyUp(keyCode, ascii); }
    void Character(uint32_t code) { FMovie->Character(code); }
    runtime::TCursor Cursor() const { return FMovie->Cursor(); }
    bool PointerHidden() const { return FMovie->PointerHidden(); }
    // The control's Quality: 0 low and 2 auto-low draw without anti-aliasing, 1 high and
    // 3 auto-high with it; other numbers change nothing. Scripts may set another later.
    void SetHostQuality(int quality);
    // The size of the screen, which scripts read from System.capabilities.
    void SetScreenSize(int width, int height) { FMovie->SetScreenSize(width, height); }
    // The movie's getURL requests, as its scripts make them.
    void SetUrlRequestSink(avm1::TUrlRequestSink sink) { FMovie->SetUrlRequestSink(std::move(sink)); }

    // Draws the current frame into the buffer at width x height; returns what changed
    // since the last call: everything after a change of size, mode or background, nothing
    // when the frame stood still. A size the renderer cannot take draws nothing.
    std::vector<TPixelRect> Render(TFrameBuffer& buffer, int width, int height, const std::wstring& scale,
                                   std::optional<uint32_t> background);

private:
    avm1::TSystemClock FClock;
    std::unique_ptr<render::TMoviePlayback> FMovie;
};

}  // namespace quorlin::control
