#pragma once
// A text movie played one frame and drawn one stage pixel to one output pixel over a
// background of one colour, for the tests that read where text puts its ink.

#include <cstdint>

#include "player/stage/MoviePlayback.h"
#include "player/swf/BackgroundColor.h"
#include "tests/native/runtime/RuntimeFixture.h"

namespace quorlin::render::testing {

struct TTextPicture {
    explicit TTextPicture(runtime::test::TTags tags, uint32_t background = 0xFFFFFF)
        : Playback(runtime::test::MakeMovie(WithBackground(std::move(tags), background)), "", Clock) {
        Playback.Tick();
        Playback.Render(Pixels, "exactfit");
    }
    static runtime::test::TTags WithBackground(runtime::test::TTags tags, uint32_t c) {
        const swf::TRgba rgba{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255};
        tags.insert(tags.begin(), swf::WriteSetBackgroundColor({rgba}));
        tags.push_back(runtime::test::Show());
        return tags;
    }
    uint32_t Rgb(int x, int y) const { return Pixels.Row(y)[x] & 0xFFFFFF; }

    runtime::TFixedClock Clock{runtime::test::FixedUtc, runtime::test::FixedOffset};
    TMoviePlayback Playback;
    TPixmap Pixels{550, 400};
};

}  // namespace quorlin::render::testing
