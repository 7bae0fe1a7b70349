// Blend modes, filters and bitmap caching from PlaceObject3, drawn: small movies of
// coloured squares on a 100 x 100 stage, read back by pixel.

#include <gtest/gtest.h>

#include <numbers>

#include "StageFixture.h"
#include "player/swf/Filter.h"
#include "player/swf/PlaceObject3.h"
#include "player/swf/Sprite.h"

using namespace quorlin;
using namespace quorlin::render;

namespace {

using TTags = std::vector<swf::TTag>;

uint32_t Rgb(uint32_t rgb) { return 0xFF000000u | rgb; }

// A square of colour over [x0, x1) x [y0, y1) pixels.
swf::TTag Square(uint16_t id, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t rgb) {
    swf::TDefineShape s;
    s.Id = id;
    s.Bounds = {x0 * 20, x1 * 20, y0 * 20, y1 * 20};
    swf::TFillStyle fill;
    fill.Color = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
    s.Styles.Fills = {fill};
    swf::TStyleChange start;
    start.MoveTo = std::pair{x0 * 20, y0 * 20};
    start.FillStyle1 = 1;
    const int32_t w = (x1 - x0) * 20, h = (y1 - y0) * 20;
    s.Records = {start, swf::TStraightEdge{w, 0}, swf::TStraightEdge{0, h}, swf::TStraightEdge{-w, 0},
                 swf::TStraightEdge{0, -h}};
    return swf::WriteDefineShape(s);
}

struct TLook {
    std::optional<uint8_t> Blend;
    std::vector<swf::TFilter> Filters;
    bool Cache = false;
    int32_t X = 0;  // pixels
    int32_t Scale = 1;
    bool HalfAlpha = false;
};

TLook Blended(uint8_t mode) {
    TLook look;
    look.Blend = mode;
    return look;
}

TLook Filtered(std::vector<swf::TFilter> filters) {
    TLook look;
    look.Filters = std::move(filters);
    return look;
}

swf::TTag Place(uint16_t depth, uint16_t id, const TLook& look = {}) {
    swf::TPlaceObject3 p;
    p.Place.Depth = depth;
    p.Place.CharacterId = id;
    p.Place.Matrix = swf::TMatrix{};
    p.Place.Matrix->TranslateX = look.X * 20;
    p.Place.Matrix->ScaleX = p.Place.Matrix->ScaleY = look.Scale << 16;
    p.BlendMode = look.Blend;
    if (!look.Filters.empty()) p.Filters = swf::WriteFilterList(look.Filters);
    if (look.Cache) p.BitmapCache = 1;
    if (look.HalfAlpha) p.Place.ColorTransform = swf::TColorTransform::Alpha(128);
    return swf::WritePlaceObject3(p);
}

swf::TTag MoveTo(uint16_t depth, int32_t x) {
    swf::TPlaceObject3 p;
    p.Place.Depth = depth;
    p.Place.Move = true;
    p.Place.Matrix = swf::TMatrix{};
    p.Place.Matrix->TranslateX = x * 20;
    return swf::WritePlaceObject3(p);
}

swf::TTag Sprite(uint16_t id, TTags tags) {
    tags.push_back(swf::WriteShowFrame());
    return swf::WriteDefineSprite({id, 1, std::move(tags)});
}

std::vector<uint8_t> Movie(TTags tags) {
    swf::TMovie m;
    m.Version = 8;
    m.Frame = {0, 2000, 0, 2000};
    m.FrameRate = 0x0C00;
    m.Tags = {swf::WriteSetBackgroundColor({swf::TRgba{255, 255, 255, 255}})};
    for (auto& t : tags) m.Tags.push_back(std::move(t));
    return swf::WriteMovie(m);
}

// A movie's frames, each drawn at size x size pixels in turn into one picture.
struct TPlayed {
    TPlayed(TTags tags, int32_t size = 100) : Playback(Movie(std::move(tags)), "", Clock), Picture(size, size) {}
    TPlayed& Next() {
        Playback.Tick();
        Playback.Render(Picture, "exactfit");
        return *this;
    }
    uint32_t At(int32_t x, int32_t y) const { return Picture.Pixel(x, y); }

    runtime::TFixedClock Clock{0, 0};
    TMoviePlayback Playback;
    TPixmap Picture;
};

swf::TFilter Shadow(double distance, double blur = 0) {
    swf::TFilter f;
    f.Type = swf::FilterType::DropShadow;
    f.Colors = {{0, 0, 0, 255}};
    f.Distance = distance;
    f.BlurX = f.BlurY = blur;
    f.Passes = 1;
    return f;
}

swf::TFilter Blur(double size) {
    swf::TFilter f;
    f.Type = swf::FilterType::Blur;
    f.BlurX = f.BlurY = size;
    return f;
}

constexpr uint32_t kBelow = 0xC86432, kAbove = 0x64C800;  // (200, 100, 50) and (100, 200, 0)

TEST(Layers, BlendModesMixWithWhatLiesBelow) {
    struct TCase {
        uint8_t Mode;
        uint32_t Expected;
    };
    const TCase cases[] = {
        {1, kAbove}, {2, kAbove}, {3, 0x4E4E00}, {7, 0x646432}, {10, 0x379BCD}, {14, 0x9DBC00},
    };
    for (const TCase& c : cases)
        for (bool inSprite : {false, true}) {
            // The object on its own, or a sprite holding it, over a square that fills the stage.
            TTags tags{Square(1, 0, 0, 100, 100, kBelow), Square(2, 20, 20, 60, 60, kAbove)};
            if (inSprite) tags.push_back(Sprite(3, {Place(1, 2)}));
            tags.push_back(Place(1, 1));
            tags.push_back(Place(2, inSprite ? 3 : 2, Blended(c.Mode)));
            tags.push_back(swf::WriteShowFrame());
            TPlayed movie(std::move(tags));
            movie.Next();
            EXPECT_EQ(movie.At(40, 40), Rgb(c.Expected)) << int(c.Mode) << (inSprite ? " in a sprite" : "");
            EXPECT_EQ(movie.At(80, 80), Rgb(kBelow)) << int(c.Mode);
        }
}

TEST(Layers, AlphaAndEraseActOnTheirParentsLayer) {
    // A red sprite with a square hole cut by erase, or kept by alpha, over the blue below.
    struct TCase {
        uint8_t ParentMode, ChildMode;
        uint32_t Inside, Outside;  // at (40, 40) within the child, (80, 80) beside it
    };
    const TCase cases[] = {
        {2, 12, 0x0000FF, 0xFF0000},  // erase: the hole shows what lies below
        {2, 11, 0xFF0000, 0xFF0000},  // alpha of an opaque child keeps the parent
        {1, 12, 0xFF0000, 0xFF0000},  // without a layer to act on, neither draws
        {1, 11, 0xFF0000, 0xFF0000},
    };
    for (const TCase& c : cases) {
        TTags tags{Square(1, 0, 0, 100, 100, 0x0000FF), Square(2, 0, 0, 100, 100, 0xFF0000),
                   Square(3, 20, 20, 60, 60, 0x00FF00), Sprite(4, {Place(1, 2), Place(2, 3, Blended(c.ChildMode))}),
                   Place(1, 1), Place(2, 4, Blended(c.ParentMode)), swf::WriteShowFrame()};
        TPlayed movie(std::move(tags));
        movie.Next();
        EXPECT_EQ(movie.At(40, 40), Rgb(c.Inside)) << int(c.ParentMode) << " " << int(c.ChildMode);
        EXPECT_EQ(movie.At(80, 80), Rgb(c.Outside)) << int(c.ParentMode) << " " << int(c.ChildMode);
    }
}

TEST(Layers, ALayerTakesTheObjectsColourTransformAsAWhole) {
    // Two overlapping squares in a sprite at half alpha: in a layer the top one hides the
    // other, as if opaque, before the whole fades; without one each fades on its own.
    for (uint8_t mode : {1, 2}) {
        TLook look = Blended(mode);
        look.HalfAlpha = true;
        TTags tags{Square(1, 20, 20, 60, 60, 0xFF0000), Square(2, 40, 40, 80, 80, 0x0000FF),
                   Sprite(3, {Place(1, 1), Place(2, 2)}), Place(1, 3, look), swf::WriteShowFrame()};
        TPlayed movie(std::move(tags));
        movie.Next();
        EXPECT_EQ(movie.At(50, 50) == movie.At(70, 70), mode == 2) << int(mode);
    }
    // A shadow fades with its object.
    TLook look = Filtered({Shadow(5)});
    look.HalfAlpha = true;
    TTags tags{Square(1, 20, 20, 40, 40, 0xFF0000), Place(1, 1, look), swf::WriteShowFrame()};
    TPlayed movie(std::move(tags));
    movie.Next();
    EXPECT_EQ(movie.At(42, 30), Rgb(0x7F7F7F));
}

TEST(Layers, FiltersScaleWithTheStageNotTheObject) {
    // A shadow 5 stage pixels right of a square; drawn at twice the stage's size it falls
    // 10 output pixels off.
    for (int32_t scale : {1, 2}) {
        TTags tags{Square(1, 20, 20, 40, 40, 0xFF0000), Place(1, 1, Filtered({Shadow(5)})),
                   swf::WriteShowFrame()};
        TPlayed movie(std::move(tags), 100 * scale);
        movie.Next();
        EXPECT_EQ(movie.At(30 * scale, 30 * scale), Rgb(0xFF0000)) << scale;
        EXPECT_EQ(movie.At(40 * scale + 2, 30 * scale), Rgb(0)) << scale;
        EXPECT_EQ(movie.At(40 * scale + 5 * scale - 1, 30 * scale), Rgb(0)) << scale;
        EXPECT_EQ(movie.At(40 * scale + 5 * scale + 1, 30 * scale), Rgb(0xFFFFFF)) << scale;
    }
    // The same square as half its size placed at twice it: its shadow stays 5 pixels off.
    TLook doubled = Filtered({Shadow(5)});
    doubled.Scale = 2;
    TTags tags{Square(1, 10, 10, 20, 20, 0xFF0000), Place(1, 1, doubled), swf::WriteShowFrame()};
    TPlayed movie(std::move(tags));
    movie.Next();
    EXPECT_EQ(movie.At(39, 30), Rgb(0xFF0000));
    EXPECT_EQ(movie.At(44, 30), Rgb(0));
    EXPECT_EQ(movie.At(46, 30), Rgb(0xFFFFFF));
}

TEST(Layers, CachedObjectsAreCopiedToWholePixels) {
    // A square over [20, 40) placed half a pixel right: drawn as vectors its side columns
    // are half covered; cached (or filtered), the object's origin goes to the next whole
    // pixel and the square covers [21, 41) wholly. A layer for a blend mode alone stays put.
    struct TCase {
        const char* Name;
        TLook Look;
        uint32_t At20, At21, At40;
    };
    TLook cached;
    cached.Cache = true;
    const uint32_t half = 0xFFFF7F7F;
    for (const TCase& c : {TCase{"vectors", TLook{}, half, Rgb(0xFF0000), half},
                           TCase{"blend mode", Blended(2), half, Rgb(0xFF0000), half},
                           TCase{"cached", cached, Rgb(0xFFFFFF), Rgb(0xFF0000), Rgb(0xFF0000)},
                           TCase{"filtered", Filtered({Blur(0)}), Rgb(0xFFFFFF), Rgb(0xFF0000), Rgb(0xFF0000)}}) {
        swf::TPlaceObject3 p = swf::ReadPlaceObject3(Place(1, 1, c.Look));
        p.Place.Matrix->TranslateX = 10;
        TTags tags{Square(1, 20, 20, 40, 40, 0xFF0000), swf::WritePlaceObject3(p), swf::WriteShowFrame()};
        TPlayed movie(std::move(tags));
        movie.Next();
        EXPECT_NEAR(int(movie.At(20, 30) & 0xFF), int(c.At20 & 0xFF), 1) << c.Name;
        EXPECT_EQ(movie.At(21, 30), c.At21) << c.Name;
        EXPECT_NEAR(int(movie.At(40, 30) & 0xFF), int(c.At40 & 0xFF), 1) << c.Name;
    }
}

TEST(Layers, ChainedFiltersAndTheirReachPastTheStageEdge) {
    // A blur of 5 ramps the square's left edge over 5 pixels, then a shadow moves a copy of
    // it 10 right. The square reaches past the stage's top, so its edge there stays solid.
    TTags tags{Square(1, 20, -20, 40, 40, 0x000000), Place(1, 1, Filtered({Blur(5), Shadow(10)})),
               swf::WriteShowFrame()};
    TPlayed movie(std::move(tags));
    movie.Next();
    EXPECT_EQ(movie.At(30, 0), Rgb(0));
    EXPECT_EQ(movie.At(18, 20), Rgb(0xCCCCCC));  // a fifth of black over white
    EXPECT_EQ(movie.At(17, 20), Rgb(0xFFFFFF));
    EXPECT_EQ(movie.At(45, 20), Rgb(0));          // the shadow's solid part
    EXPECT_EQ(movie.At(51, 20), Rgb(0xCCCCCC));   // its ramp, moved 10 right
}

// Frame 1: a blurred square, cached or not, and a bar beside it; frame 2 moves the bar
// over the blur's edge, frame 3 the bar on and the square too. Drawn frame after frame,
// only the changes are redrawn.
TTags Overlapping(bool cache, uint8_t blend) {
    TLook look = Filtered({Blur(8), Shadow(4, 4)});
    if (blend != 1) look.Blend = blend;
    look.Cache = cache;
    return {Square(1, 30, 30, 60, 60, 0x2040C0), Square(2, 0, 0, 10, 100, 0x00A000), Place(1, 1, look),
            Place(2, 2), swf::WriteShowFrame(), MoveTo(2, 22),
            swf::WriteShowFrame(), MoveTo(2, 40), MoveTo(1, 7), swf::WriteShowFrame()};
}

TEST(Layers, RedrawingChangesOnlyMatchesAWholeDrawingCachedOrNot) {
    for (uint8_t blend : {1, 3})
        for (int frames : {2, 3}) {
            // The whole frame drawn at once, uncached, is the reference.
            TPlayed whole(Overlapping(false, blend));
            for (int i = 0; i < frames; ++i) whole.Playback.Tick();
            whole.Playback.Render(whole.Picture, "exactfit");
            for (bool cache : {false, true}) {
                TPlayed stepped(Overlapping(cache, blend));
                for (int i = 0; i < frames; ++i) stepped.Next();
                EXPECT_EQ(stepped.Picture, whole.Picture) << "cache " << cache << " blend " << int(blend) << " frame "
                                                          << frames;
            }
        }
}

TEST(Layers, DeepNestingStaysWithinItsLimits) {
    // Sixty sprites, each inside the next with a blend mode and a wide blur at full
    // quality: past the deepest layer the rest draw straight, and the frame still ends.
    swf::TFilter wide = Blur(255);
    wide.Passes = 15;
    TLook look = Filtered({wide});
    look.Blend = 3;
    TTags tags{Square(1, 40, 40, 60, 60, 0xFF0000), Sprite(2, {Place(1, 1)})};
    for (uint16_t id = 3; id < 63; ++id) tags.push_back(Sprite(id, {Place(1, uint16_t(id - 1), look)}));
    tags.push_back(Place(1, 62));
    tags.push_back(swf::WriteShowFrame());
    TPlayed movie(std::move(tags));
    movie.Next();
    EXPECT_NE(movie.At(50, 50), Rgb(0xFFFFFF));
}

TEST(Layers, ADamagedFilterListIsAnError) {
    swf::TPlaceObject3 p;
    p.Place.Depth = 1;
    p.Place.CharacterId = 1;
    swf::TTag bad = swf::WritePlaceObject3(p);
    // A filter list of two drop shadows, the tag ending after the first one's type.
    bad.Body[1] |= 0x01;
    const uint8_t list[] = {2, 0};
    bad.Body.insert(bad.Body.end(), std::begin(list), std::end(list));
    runtime::TFixedClock clock{0, 0};
    EXPECT_THROW(TMoviePlayback(Movie({Square(1, 0, 0, 10, 10, 0), bad, swf::WriteShowFrame()}), "", clock),
                 RenderError);
}

}  // namespace
