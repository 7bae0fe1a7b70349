#pragma once
// Movies of a few shapes built record by record, played one frame and drawn one stage
// pixel to one output pixel over white, for the tests that read what a shape tag draws.

#include <cstdlib>
#include <utility>
#include <vector>

#include "player/stage/MoviePlayback.h"
#include "player/swf/BackgroundColor.h"
#include "player/swf/Shape.h"
#include "tests/native/runtime/RuntimeFixture.h"

namespace quorlin::render::testing {

using runtime::test::TTags;

// Straight edges through points given in pixels, from a move to the first.
inline std::vector<swf::TShapeRecord> PolylineRecords(const std::vector<std::pair<int32_t, int32_t>>& pixels,
                                                      uint32_t fill1, uint32_t line) {
    swf::TStyleChange start;
    start.MoveTo = std::pair{pixels[0].first * 20, pixels[0].second * 20};
    start.FillStyle1 = fill1;
    start.LineStyle = line;
    std::vector<swf::TShapeRecord> records{start};
    for (size_t i = 1; i < pixels.size(); ++i)
        records.push_back(swf::TStraightEdge{(pixels[i].first - pixels[i - 1].first) * 20,
                                             (pixels[i].second - pixels[i - 1].second) * 20});
    return records;
}

inline swf::TFillStyle SolidFill(swf::TRgba c) {
    swf::TFillStyle f;
    f.Color = c;
    return f;
}

// A two-stop gradient fill whose square spans x0..x1 pixels across (and as much down).
inline swf::TFillStyle GradientFill(uint8_t type, int32_t x0, int32_t x1, int32_t centreY,
                                    std::vector<swf::TGradientRecord> stops) {
    swf::TFillStyle f;
    f.Type = type;
    const double scale = (x1 - x0) * 20.0 / 32768.0;
    f.Matrix = swf::TMatrix::Make(scale, scale, 0, (x0 + x1) * 10, centreY * 20);
    f.Gradient.Records = std::move(stops);
    return f;
}

// A rectangle of pixels x0..x1, y0..y1 filled with fill style 1.
inline std::vector<swf::TShapeRecord> RectRecords(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return PolylineRecords({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, 1, 0);
}

struct TShapeStage {
    explicit TShapeStage(TTags tags, uint16_t frames = 1, uint8_t version = 8)
        : Playback(runtime::test::MakeMovie(WithBackground(std::move(tags)), frames, version), "", Clock) {
        Next();
    }
    static TTags WithBackground(TTags tags) {
        tags.insert(tags.begin(), swf::WriteSetBackgroundColor({swf::TRgba{255, 255, 255, 255}}));
        return tags;
    }
    // Plays the next frame and draws it; the rectangles redrawn.
    std::vector<TRect> Next() {
        Playback.Tick();
        return Playback.Render(Picture, "exactfit");
    }
    uint32_t Rgb(int x, int y) const { return Picture.Row(y)[x] & 0xFFFFFF; }

    runtime::TFixedClock Clock{runtime::test::FixedUtc, runtime::test::FixedOffset};
    TMoviePlayback Playback;
    TPixmap Picture{550, 400};
};

inline bool NearRgb(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

struct TProbe {
    int X, Y;
    uint32_t Rgb;
    int Tolerance = 0;
};

}  // namespace quorlin::render::testing
