// BitmapData on the stage: attached to a clip and redrawn when its pixels change, as a
// fill of the drawing API, drawn into from a clip, and loaded from a bitmap symbol.

#include <gtest/gtest.h>

#include "player/stage/MoviePlayback.h"
#include "player/swf/BackgroundColor.h"
#include "player/swf/BitsLossless.h"
#include "player/swf/ExportAssets.h"
#include "tests/native/runtime/RuntimeFixture.h"

using namespace quorlin;
using namespace quorlin::runtime::test;
using quorlin::render::TMoviePlayback;
using quorlin::render::TPixmap;
using swf::ActionCode;

namespace {

constexpr double kRed = 0xFF0000, kBlue = 0x0000FF;

struct TBitmapScript : TScript {
    // BitmapData = flash.display.BitmapData, so that New can name it.
    TBitmapScript() {
        A.Push({S("BitmapData"), S("flash")}).Op(ActionCode::GetVariable).Push({S("display")});
        A.Op(ActionCode::GetMember).Push({S("BitmapData")}).Op(ActionCode::GetMember).Op(ActionCode::SetVariable);
    }
    TBitmapScript& On(const std::string& object, const std::string& method, const std::vector<swf::TPushValue>& args) {
        Call("", object, method, args);
        return *this;
    }
    TBitmapScript& Rect(const std::string& clip, double x0, double y0, double x1, double y1) {
        On(clip, "moveTo", {N(x0), N(y0)}).On(clip, "lineTo", {N(x1), N(y0)}).On(clip, "lineTo", {N(x1), N(y1)});
        return On(clip, "lineTo", {N(x0), N(y1)}).On(clip, "lineTo", {N(x0), N(y0)});
    }
};

// Frames of scripts over a white stage, played and drawn one stage pixel to one output pixel.
struct TBitmapMovie {
    TBitmapMovie(std::vector<TBitmapScript> frames, TTags before = {})
        : Playback(Make(frames, std::move(before)), "", Clock) {
        Playback.SetTraceOutput([this](const std::string& s) { Traces.push_back(s); });
    }
    static std::shared_ptr<const runtime::TMovie> Make(std::vector<TBitmapScript>& frames, TTags tags) {
        tags.insert(tags.begin(), swf::WriteSetBackgroundColor({swf::TRgba{255, 255, 255, 255}}));
        for (TBitmapScript& f : frames) tags.insert(tags.end(), {f.Tag(), Show()});
        return MakeMovie(std::move(tags), uint16_t(frames.size()), 8);
    }
    // Plays a frame and draws it; how many rectangles the render redrew.
    size_t Next() {
        Playback.Tick();
        return Playback.Render(Picture, "exactfit").size();
    }
    uint32_t Rgb(int x, int y) const { return Picture.Row(y)[x] & 0xFFFFFF; }

    runtime::TFixedClock Clock{FixedUtc, FixedOffset};
    TMoviePlayback Playback;
    TPixmap Picture{550, 400};
    std::vector<std::string> Traces;
};

TEST(BitmapDataStage, AnAttachedBitmapShowsItsPixelsAsTheyChange) {
    TBitmapScript first, second, third;
    first.New("b", "BitmapData", {N(20), N(10), swf::TPushValue::Bool(false), N(kRed)});
    first.On("_root", "attachBitmap", {V("b"), N(1)});
    second.On("b", "setPixel", {N(5), N(5), N(kBlue)});  // the only change of the frame
    third.On("b", "dispose", {});
    TBitmapMovie movie({first, second, third});
    movie.Next();
    EXPECT_EQ(movie.Rgb(0, 0), 0xFF0000u);
    EXPECT_EQ(movie.Rgb(19, 9), 0xFF0000u);
    EXPECT_EQ(movie.Rgb(20, 5), 0xFFFFFFu);
    EXPECT_EQ(movie.Rgb(5, 10), 0xFFFFFFu);
    EXPECT_GT(movie.Next(), 0u);
    EXPECT_EQ(movie.Rgb(5, 5), 0x0000FFu);
    EXPECT_EQ(movie.Rgb(6, 5), 0xFF0000u);
    movie.Next();
    EXPECT_EQ(movie.Rgb(5, 5), 0xFFFFFFu) << "a disposed bitmap shows nothing";
}

TEST(BitmapDataStage, ABitmapFillTilesByItsMatrix) {
    // A 2 x 2 checker of red and blue, scaled ten times, repeated over a 60 pixel square;
    // the same clipped past its edge shows its edge pixels.
    for (bool repeat : {true, false}) {
        TBitmapScript s;
        s.New("b", "BitmapData", {N(2), N(2), swf::TPushValue::Bool(false), N(kRed)});
        s.On("b", "setPixel", {N(1), N(0), N(kBlue)}).On("b", "setPixel", {N(0), N(1), N(kBlue)});
        s.Object("m", {{"a", 10}, {"b", 0}, {"c", 0}, {"d", 10}, {"tx", 100}, {"ty", 0}});
        s.On("_root", "beginBitmapFill", {V("b"), V("m"), swf::TPushValue::Bool(repeat)});
        s.Rect("_root", 100, 0, 160, 60).On("_root", "endFill", {});
        TBitmapMovie movie({s});
        movie.Next();
        SCOPED_TRACE(repeat ? "repeat" : "clipped");
        EXPECT_EQ(movie.Rgb(105, 5), 0xFF0000u);
        EXPECT_EQ(movie.Rgb(115, 5), 0x0000FFu);
        EXPECT_EQ(movie.Rgb(105, 15), 0x0000FFu);
        EXPECT_EQ(movie.Rgb(115, 15), 0xFF0000u);
        EXPECT_EQ(movie.Rgb(125, 5), repeat ? 0xFF0000u : 0x0000FFu);
        EXPECT_EQ(movie.Rgb(135, 35), 0xFF0000u);
        EXPECT_EQ(movie.Rgb(165, 5), 0xFFFFFFu) << "outside the shape";
    }
}

TEST(BitmapDataStage, DrawRendersAClipInItsOwnSpace) {
    TBitmapScript s;
    s.Call("c", "_root", "createEmptyMovieClip", {S("c"), N(1)});
    s.On("c", "beginFill", {N(kRed)}).Rect("c", 0, 0, 10, 10).On("c", "endFill", {});
    s.Set("c", "_x", N(300));  // where the clip stands does not count
    s.New("b", "BitmapData", {N(20), N(20), swf::TPushValue::Bool(true), N(0)});
    s.On("b", "draw", {V("c")});
    s.Call("p", "b", "getPixel32", {N(5), N(5)}).Trace("p");
    s.Call("p", "b", "getPixel32", {N(15), N(15)}).Trace("p");
    s.Object("m", {{"a", 1}, {"b", 0}, {"c", 0}, {"d", 1}, {"tx", 10}, {"ty", 10}});
    s.On("b", "draw", {V("c"), V("m")});
    s.Call("p", "b", "getPixel32", {N(15), N(15)}).Trace("p");
    s.Call("p", "b", "getPixel32", {N(5), N(15)}).Trace("p");
    TBitmapMovie movie({s});
    movie.Next();
    EXPECT_EQ(movie.Traces, (std::vector<std::string>{"-65536", "0", "-65536", "0"}));
}

// Each of draw's arguments counts the same for a clip and for a BitmapData: a red
// 10 x 10 source drawn onto green, one argument at a time, read at two pixels.
TEST(BitmapDataStage, DrawHonoursEachArgumentForEitherSource) {
    const swf::TPushValue none = swf::TPushValue::Undef();
    const struct {
        const char* Name;
        std::vector<swf::TPushValue> Args;  // after the source
        int X, Y;
        const char* At, *Beside;            // getPixel32 at (X, Y) and at (X + 1, Y + 1)
    } cases[] = {
        {"no arguments", {}, 9, 9, "-65536", "-16711936"},
        {"matrix moves and scales", {V("twice")}, 21, 21, "-65536", "-16711936"},
        {"colour transform", {none, V("blueInstead")}, 0, 0, "-16776961", "-16776961"},
        {"blend mode by name", {none, none, S("multiply")}, 9, 9, "-16777216", "-16711936"},
        {"blend mode by number", {none, none, N(7)}, 9, 9, "-256", "-16711936"},
        {"unknown blend mode draws as normal", {none, none, S("sideways")}, 0, 0, "-65536", "-65536"},
        {"clip rectangle", {none, none, none, V("corner")}, 2, 2, "-65536", "-16711936"},
    };
    for (bool fromBitmap : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(fromBitmap ? "bitmap: " : "clip: ") + c.Name);
            TBitmapScript s;
            if (fromBitmap) {
                s.New("src", "BitmapData", {N(10), N(10), swf::TPushValue::Bool(false), N(0xFFFF0000)});
            } else {
                s.Call("src", "_root", "createEmptyMovieClip", {S("c"), N(1)});
                s.On("src", "beginFill", {N(kRed)}).Rect("src", 0, 0, 10, 10).On("src", "endFill", {});
            }
            s.Object("twice", {{"a", 2}, {"b", 0}, {"c", 0}, {"d", 2}, {"tx", 2}, {"ty", 2}});
            s.Object("blueInstead", {{"redMultiplier", 0}, {"greenMultiplier", 1}, {"blueMultiplier", 1},
                                     {"alphaMultiplier", 1}, {"redOffset", 0}, {"greenOffset", 0},
                                     {"blueOffset", 255}, {"alphaOffset", 0}});
            s.Object("corner", {{"x", 0}, {"y", 0}, {"width", 3}, {"height", 3}});
            s.New("b", "BitmapData", {N(30), N(30), swf::TPushValue::Bool(false), N(0xFF00FF00)});
            std::vector<swf::TPushValue> args = {V("src")};
            args.insert(args.end(), c.Args.begin(), c.Args.end());
            s.On("b", "draw", args);
            s.Call("p", "b", "getPixel32", {N(c.X), N(c.Y)}).Trace("p");
            s.Call("p", "b", "getPixel32", {N(c.X + 1), N(c.Y + 1)}).Trace("p");
            TBitmapMovie movie({s});
            movie.Next();
            EXPECT_EQ(movie.Traces, (std::vector<std::string>{c.At, c.Beside}));
        }
    }
}

TEST(BitmapDataStage, LoadBitmapCopiesAnExportedBitmap) {
    swf::TDefineBitsLossless pic;
    pic.Id = 5;
    pic.Format = swf::BitmapFormat::Rgb32;
    pic.Width = 3;
    pic.Height = 2;
    pic.Pixels.assign(6, swf::TRgba{0, 0, 255, 255});
    pic.Pixels[1] = swf::TRgba{0, 128, 0, 255};
    pic.Pixels[5] = swf::TRgba{0, 0, 0, 0};
    TBitmapScript s;
    s.Call("b", "BitmapData", "loadBitmap", {S("pic")});
    s.Call("p", "b", "getPixel", {N(1), N(0)}).Trace("p");
    s.Call("p", "b", "getPixel32", {N(2), N(1)}).Trace("p");
    s.Call("p", "b", "getPixel32", {N(0), N(0)}).Trace("p");
    s.Call("p", "BitmapData", "loadBitmap", {S("nothing")}).Trace("p");
    s.Trace("b.width");
    TBitmapMovie movie({s}, {swf::WriteDefineBitsLossless(pic), swf::WriteExportAssets({{{5, "pic"}}})});
    movie.Next();
    EXPECT_EQ(movie.Traces, (std::vector<std::string>{"32768", "0", "-16776961", "undefined", "3"}));
}

}  // namespace

namespace {

// name = flash.filters.name, so that New can make one.
void AliasFilter(TBitmapScript& s, const std::string& name) {
    s.A.Push({S(name), S("flash")}).Op(ActionCode::GetVariable).Push({S("filters")}).Op(ActionCode::GetMember);
    s.A.Push({S(name)}).Op(ActionCode::GetMember).Op(ActionCode::SetVariable);
}

TEST(BitmapDataStage, GenerateFilterRectGrowsByWhatTheFilterReaches) {
    // The reference's own example: a default blur (4 by 4, once) of a 100 x 200 image
    // reaches 2 pixels past it on every side. A shadow adds where it falls; an inner one
    // stays within the image.
    TBitmapScript s;
    AliasFilter(s, "BlurFilter");
    AliasFilter(s, "DropShadowFilter");
    s.New("b", "BitmapData", {N(100), N(200), swf::TPushValue::Bool(true), N(0)});
    s.Object("r", {{"x", 0}, {"y", 0}, {"width", 100}, {"height", 200}});
    s.New("blur", "BlurFilter", {});
    s.New("shadow", "DropShadowFilter", {N(10), N(0), N(0), N(1), N(0), N(0)});
    s.New("inner", "DropShadowFilter", {N(10), N(0), N(0), N(1), N(4), N(4), N(1), N(1), swf::TPushValue::Bool(true)});
    for (const char* f : {"blur", "shadow", "inner"}) s.Call("g", "b", "generateFilterRect", {V("r"), V(f)}).Trace("g");
    // And its other: a bevel 5 pixels at 45 degrees, blurred 20 by 20 three times, on a
    // 100 x 80 image reaches 31 pixels on every side.
    AliasFilter(s, "BevelFilter");
    s.New("c", "BitmapData", {N(100), N(80), swf::TPushValue::Bool(true), N(0)});
    s.Object("r", {{"x", 0}, {"y", 0}, {"width", 100}, {"height", 80}});
    s.New("bevel", "BevelFilter", {N(5), N(45), N(0xFFFF00), N(.8), N(0x0000FF), N(.8), N(20), N(20), N(1), N(3), S("outter"),
                                   swf::TPushValue::Bool(false)});
    s.Call("g", "c", "generateFilterRect", {V("r"), V("bevel")}).Trace("g");
    TBitmapMovie movie({s});
    movie.Next();
    EXPECT_EQ(movie.Traces, (std::vector<std::string>{"(x=-2, y=-2, w=104, h=204)", "(x=0, y=0, w=110, h=200)",
                                                     "(x=0, y=0, w=100, h=200)", "(x=-31, y=-31, w=162, h=142)"}));
}

TEST(BitmapDataStage, ApplyFilterWritesTheFilteredSourceAtThePoint) {
    // A white 10 x 10 square with a red shadow cast 4 pixels right, unblurred, written
    // into another surface 1 pixel down; and a blur of the square into a third, its edge
    // the even box's ramp (1/8 of white two pixels out, premultiplied and read back).
    TBitmapScript s;
    AliasFilter(s, "BlurFilter");
    AliasFilter(s, "DropShadowFilter");
    s.New("b", "BitmapData", {N(20), N(20), swf::TPushValue::Bool(true), N(0)});
    s.Object("sq", {{"x", 5}, {"y", 5}, {"width", 10}, {"height", 10}});
    s.On("b", "fillRect", {V("sq"), N(-1.0)});
    s.New("c", "BitmapData", {N(20), N(20), swf::TPushValue::Bool(true), N(0)});
    s.New("d", "BitmapData", {N(20), N(20), swf::TPushValue::Bool(true), N(0)});
    s.Object("all", {{"x", 0}, {"y", 0}, {"width", 20}, {"height", 20}});
    s.Object("down", {{"x", 0}, {"y", 1}});
    s.New("shadow", "DropShadowFilter", {N(4), N(0), N(kRed), N(1), N(0), N(0)});
    s.New("blur", "BlurFilter", {N(4), N(0)});
    s.Call("ok", "c", "applyFilter", {V("b"), V("all"), V("down"), V("shadow")}).Trace("ok");
    s.Call("p", "c", "getPixel32", {N(7), N(6)}).Trace("p");   // the square, moved down
    s.Call("p", "c", "getPixel32", {N(17), N(6)}).Trace("p");  // its shadow beside it
    s.Call("p", "c", "getPixel32", {N(7), N(5)}).Trace("p");   // above both: nothing
    s.Call("ok", "d", "applyFilter", {V("b"), V("all"), V("down"), V("blur")}).Trace("ok");
    s.Call("p", "d", "getPixel32", {N(3), N(6)}).Trace("p");
    s.Call("ok", "d", "applyFilter", {V("b"), V("all"), V("down"), V("sq")}).Trace("ok");
    TBitmapMovie movie({s});
    movie.Next();
    EXPECT_EQ(movie.Traces, (std::vector<std::string>{"0", "-1", "-65536", "0", "0", "553648127", "-1"}));
}

// A row of four colours displaced by a map whose red is 0 (green 128 moves nothing
// down): each pixel takes the one 2 pixels to its left, and the mode says what lies past
// the left edge. A map placed 2 pixels in moves only the pixels it covers.
TEST(BitmapDataStage, DisplacementMapMovesPixelsByTheMapAndItsMode) {
    const struct {
        const char* Mode;
        std::vector<std::string> Row;  // getPixel32 at x = 0 .. 3
    } cases[] = {
        {"wrap", {"-16776961", "-1", "-65536", "-16711936"}},
        {"clamp", {"-65536", "-65536", "-65536", "-16711936"}},
        {"ignore", {"-65536", "-16711936", "-65536", "-16711936"}},
        {"color", {"-15584170", "-15584170", "-65536", "-16711936"}},
        {"sideways", {"-16776961", "-1", "-65536", "-16711936"}},  // none of the four: wrap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        TBitmapScript s;
        AliasFilter(s, "DisplacementMapFilter");
        s.New("src", "BitmapData", {N(4), N(1), swf::TPushValue::Bool(false), N(0)});
        const double colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
        for (int x = 0; x < 4; ++x) s.On("src", "setPixel32", {N(x), N(0), N(colours[x])});
        s.New("map", "BitmapData", {N(4), N(1), swf::TPushValue::Bool(false), N(0xFF008000)});
        s.Object("origin", {{"x", 0}, {"y", 0}});
        s.New("f", "DisplacementMapFilter", {V("map"), V("origin"), N(1), N(2), N(4), N(100), S(c.Mode), N(0x123456), N(1)});
        s.New("out", "BitmapData", {N(4), N(1), swf::TPushValue::Bool(false), N(0)});
        s.Object("all", {{"x", 0}, {"y", 0}, {"width", 4}, {"height", 1}});
        s.Call("ok", "out", "applyFilter", {V("src"), V("all"), V("origin"), V("f")}).Trace("ok");
        for (int x = 0; x < 4; ++x) s.Call("p", "out", "getPixel32", {N(x), N(0)}).Trace("p");
        TBitmapMovie movie({s});
        movie.Next();
        std::vector<std::string> expected = {"0"};
        expected.insert(expected.end(), c.Row.begin(), c.Row.end());
        EXPECT_EQ(movie.Traces, expected);
    }
    TBitmapScript s;
    AliasFilter(s, "DisplacementMapFilter");
    s.New("src", "BitmapData", {N(4), N(1), swf::TPushValue::Bool(false), N(0)});
    s.On("src", "setPixel32", {N(1), N(0), N(0xFF0000FF)});
    s.New("map", "BitmapData", {N(2), N(1), swf::TPushValue::Bool(false), N(0xFF008000)});
    s.Object("in2", {{"x", 2}, {"y", 0}});
    s.New("f", "DisplacementMapFilter", {V("map"), V("in2"), N(1), N(2), N(4), N(0), S("clamp")});
    s.Object("all", {{"x", 0}, {"y", 0}, {"width", 4}, {"height", 1}});
    s.Call("ok", "src", "applyFilter", {V("src"), V("all"), V("all"), V("f")});
    for (int x = 0; x < 4; ++x) s.Call("p", "src", "getPixel32", {N(x), N(0)}).Trace("p");
    // No map, or a scale past any number, moves nothing.
    s.New("g", "DisplacementMapFilter", {N(0), V("in2"), N(1), N(2), N(1e308 * 10), N(0)});
    s.Call("ok", "src", "applyFilter", {V("src"), V("all"), V("all"), V("g")}).Trace("ok");
    s.New("g", "DisplacementMapFilter", {V("map"), V("in2"), N(1), N(2), N(1e308 * 10), N(0)});
    s.Call("ok", "src", "applyFilter", {V("src"), V("all"), V("all"), V("g")}).Trace("ok");
    s.Call("p", "src", "getPixel32", {N(3), N(0)}).Trace("p");
    TBitmapMovie movie({s});
    movie.Next();
    EXPECT_EQ(movie.Traces, (std::vector<std::string>{"-16777216", "-16776961", "-16777216", "-16776961", "0", "0",
                                                      "-16776961"}));
}

// On a clip the map lies from the corner of what the clip draws: a square half red, half
// blue, moved 10 pixels left and wrapped, shows blue then red.
TEST(BitmapDataStage, DisplacementMapFiltersAClip) {
    TBitmapScript s;
    AliasFilter(s, "DisplacementMapFilter");
    s.Call("c", "_root", "createEmptyMovieClip", {S("c"), N(1)});
    s.On("c", "beginFill", {N(kRed)}).Rect("c", 100, 100, 110, 120).On("c", "endFill", {});
    s.On("c", "beginFill", {N(kBlue)}).Rect("c", 110, 100, 120, 120).On("c", "endFill", {});
    s.New("map", "BitmapData", {N(20), N(20), swf::TPushValue::Bool(false), N(0xFF008080)});
    s.Object("origin", {{"x", 0}, {"y", 0}});
    s.New("f", "DisplacementMapFilter", {V("map"), V("origin"), N(1), N(2), N(20), N(20)});
    s.A.Push({S("c")}).Op(ActionCode::GetVariable).Push({S("filters"), S("f")}).Op(ActionCode::GetVariable);
    s.A.Push({swf::TPushValue::Int(1)}).Op(ActionCode::InitArray).Op(ActionCode::SetMember);
    TBitmapMovie movie({s});
    movie.Next();
    EXPECT_EQ(movie.Rgb(104, 110), 0x0000FFu);
    EXPECT_EQ(movie.Rgb(115, 110), 0xFF0000u);
    EXPECT_EQ(movie.Rgb(125, 110), 0xFFFFFFu) << "nothing spreads past the clip";
}

}  // namespace

// The pixel methods change what an attached bitmap shows: threshold turns the left half's
// red blue and gives its count, scroll then moves the picture right and keeps its left.
TEST(BitmapDataStage, PixelMethodsRedrawTheAttachedBitmap) {
    TBitmapScript first, second, third;
    first.New("b", "BitmapData", {N(20), N(10), swf::TPushValue::Bool(false), N(kRed)});
    first.On("_root", "attachBitmap", {V("b"), N(1)});
    first.Object("half", {{"x", 0}, {"y", 0}, {"width", 10}, {"height", 10}}).Object("corner", {{"x", 0}, {"y", 0}});
    second.Call("n", "b", "threshold",
                {V("b"), V("half"), V("corner"), S("=="), N(0xFFFF0000u), N(0xFF0000FFu)});
    second.Trace("n");
    third.On("b", "scroll", {N(15), N(0)});
    TBitmapMovie movie({first, second, third});
    movie.Next();
    EXPECT_GT(movie.Next(), 0u);
    EXPECT_EQ(movie.Traces, std::vector<std::string>{"100"});
    EXPECT_EQ(movie.Rgb(9, 9), 0x0000FFu);
    EXPECT_EQ(movie.Rgb(10, 0), 0xFF0000u);
    EXPECT_GT(movie.Next(), 0u);
    EXPECT_EQ(movie.Rgb(15, 0), 0x0000FFu) << "moved";
    EXPECT_EQ(movie.Rgb(0, 0), 0x0000FFu) << "nothing moved onto it";
    EXPECT_EQ(movie.Rgb(19, 9), 0x0000FFu);
}
