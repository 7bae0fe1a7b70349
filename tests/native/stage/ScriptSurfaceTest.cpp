// Blend modes, bitmap caching and filters from scripts: the flash.filters classes with
// their defaults, copies in and out of a clip's filters, and pictures drawn the same as
// the same looks placed by PlaceObject3.

#include <gtest/gtest.h>

#include "player/stage/MoviePlayback.h"
#include "player/swf/BackgroundColor.h"
#include "player/swf/Filter.h"
#include "player/swf/PlaceObject3.h"
#include "tests/native/runtime/RuntimeFixture.h"

using namespace quorlin;
using namespace quorlin::runtime::test;
using quorlin::render::TMoviePlayback;
using quorlin::render::TPixmap;
using swf::ActionCode;

namespace {

// Script lines for filters on top of the frame-script helper.
struct TFilterScript : TScript {
    // var = new flash.filters.<kind>(args...)
    TFilterScript& Filter(const std::string& var, const std::string& kind, const std::vector<swf::TPushValue>& args) {
        A.Push({S(var)});
        for (auto it = args.rbegin(); it != args.rend(); ++it) PushArg(A, *it);
        A.Push({swf::TPushValue::Int(int32_t(args.size())), S("flash.filters")}).Op(ActionCode::GetVariable);
        A.Push({S(kind)}).Op(ActionCode::NewMethod).Op(ActionCode::SetVariable);
        return *this;
    }
    // clip.filters = [var]
    TFilterScript& SetFilters(const std::string& clip, const std::string& var) {
        A.Push({S(clip)}).Op(ActionCode::GetVariable).Push({S("filters"), S(var)}).Op(ActionCode::GetVariable);
        A.Push({swf::TPushValue::Int(1)}).Op(ActionCode::InitArray).Op(ActionCode::SetMember);
        return *this;
    }
    // var = clip.filters[0]
    TFilterScript& FirstFilter(const std::string& var, const std::string& clip) {
        A.Push({S(var), S(clip)}).Op(ActionCode::GetVariable).Push({S("filters")}).Op(ActionCode::GetMember);
        A.Push({S("0")}).Op(ActionCode::GetMember).Op(ActionCode::SetVariable);
        return *this;
    }
};

// A red square of 20 pixels at (20, 20) in a sprite, as "s".
TTags Stage(swf::TTag place) {
    swf::TDefineShape square;
    square.Id = 1;
    square.Bounds = {400, 800, 400, 800};
    swf::TFillStyle red;
    red.Color = {255, 0, 0, 255};
    square.Styles.Fills = {red};
    swf::TStyleChange start;
    start.MoveTo = std::pair{400, 400};
    start.FillStyle1 = 1;
    square.Records = {start, swf::TStraightEdge{400, 0}, swf::TStraightEdge{0, 400}, swf::TStraightEdge{-400, 0},
                      swf::TStraightEdge{0, -400}};
    return {swf::WriteSetBackgroundColor({swf::TRgba{255, 255, 255, 255}}), swf::WriteDefineShape(square),
            Sprite(2, 1, {runtime::test::Place(1, 1), Show()}), std::move(place)};
}

swf::TTag PlaceWith(std::optional<uint8_t> blend, std::vector<swf::TFilter> filters) {
    swf::TPlaceObject3 p;
    p.Place.Depth = 1;
    p.Place.CharacterId = 2;
    p.Place.Name = "s";
    p.Place.Matrix = swf::TMatrix{};
    p.BlendMode = blend;
    if (!filters.empty()) p.Filters = swf::WriteFilterList(filters);
    return swf::WritePlaceObject3(p);
}

TPixmap Drawn(TTags tags) {
    tags.push_back(Show());
    runtime::TFixedClock clock{FixedUtc, FixedOffset};
    TMoviePlayback playback(MakeMovie(std::move(tags), 1, 8), "", clock);
    playback.Tick();
    TPixmap picture(550, 400);
    playback.Render(picture, "exactfit");
    return picture;
}

TEST(ScriptSurface, FiltersAndBlendModesFromScriptsDrawAsFromTheTag) {
    swf::TFilter shadow;
    shadow.Type = swf::FilterType::DropShadow;
    shadow.Colors = {{0, 0, 255, 255}};
    shadow.BlurX = shadow.BlurY = 4;
    shadow.Distance = 6;
    shadow.Angle = 0;
    shadow.Strength = 1;
    shadow.Passes = 2;
    const TPixmap fromTag = Drawn(Stage(PlaceWith(uint8_t(9), {shadow})));  // subtract

    TFilterScript script;
    script.Filter("f", "DropShadowFilter", {N(6), N(0), N(0x0000FF), N(1), N(4), N(4), N(1), N(2)});
    script.SetFilters("s", "f").Set("s", "blendMode", S("subtract"));
    TTags tags = Stage(PlaceWith(std::nullopt, {}));
    tags.push_back(script.Tag());
    const TPixmap fromScript = Drawn(std::move(tags));
    EXPECT_EQ(fromScript, fromTag);
    EXPECT_NE(fromScript.Pixel(42, 30), 0xFFFFFFFFu) << "the shadow is there";
}

TEST(ScriptSurface, TextFieldsTakeFiltersToo) {
    // A red field of 50 x 20 pixels at (100, 100) with a hard blue shadow 6 pixels right.
    TFilterScript script;
    script.Call("made", "_root", "createTextField", {S("f"), N(5), N(100), N(100), N(50), N(20)});
    script.Set("f", "background", swf::TPushValue::Bool(true)).Set("f", "backgroundColor", N(0xFF0000));
    script.Filter("d", "DropShadowFilter", {N(6), N(0), N(0x0000FF), N(1), N(0), N(0)}).SetFilters("f", "d");
    TTags tags = Stage(PlaceWith(std::nullopt, {}));
    tags.push_back(script.Tag());
    const TPixmap picture = Drawn(std::move(tags));
    EXPECT_EQ(picture.Pixel(125, 110), 0xFFFF0000u);
    EXPECT_EQ(picture.Pixel(153, 110), 0xFF0000FFu) << "the shadow beside the field";
    EXPECT_EQ(picture.Pixel(158, 110), 0xFFFFFFFFu);
}

TEST(ScriptSurface, ClassesPropertiesAndCopies) {
    TFilterScript s;
    s.Filter("b", "BlurFilter", {}).Trace("b.blurX").Trace("b.quality");
    s.Filter("g", "GlowFilter", {}).Trace("g.color").Trace("g.strength");
    s.Filter("v", "BevelFilter", {N(3)}).Trace("v.distance").Trace("v.type").Trace("v.highlightColor");
    s.Filter("m", "ColorMatrixFilter", {}).Trace("m.matrix");
    s.Filter("c", "ConvolutionFilter", {N(3), N(1)}).Trace("c.divisor").Trace("c.preserveAlpha");
    // A clip's filters are copies: changing the filter set, or one read back, changes nothing.
    s.Filter("d", "DropShadowFilter", {N(5), N(90)}).SetFilters("s", "d").Set("d", "distance", N(9));
    s.FirstFilter("r", "s").Trace("r.distance").Trace("r.angle").Set("r", "distance", N(7));
    s.FirstFilter("r", "s").Trace("r.distance");
    s.Call("k", "d", "clone", {}).Trace("k.distance");
    // Blend modes by name or number; a name that is none leaves the mode.
    s.Trace("s.blendMode").Set("s", "blendMode", N(10)).Trace("s.blendMode");
    s.Set("s", "blendMode", S("nonsense")).Trace("s.blendMode");
    s.Set("s", "cacheAsBitmap", N(1)).Trace("s.cacheAsBitmap");
    TTags tags = Stage(PlaceWith(std::nullopt, {}));
    tags.push_back(s.Tag());
    tags.push_back(Show());
    TRun run(MakeMovie(std::move(tags), 1, 8));
    const std::vector<std::string> expected = {
        "4", "1", "16711680", "2", "3", "inner", "16777215", "1,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,1,0", "1", "true",
        "5", "90", "5", "9", "normal", "invert", "invert", "true"};
    EXPECT_EQ(run.Tick(), expected);
}

TEST(ScriptSurface, DisplacementMapFilterKeepsItsMapAndPoint) {
    TFilterScript s;
    s.New("map", "flash.display.BitmapData", {N(4), N(3)});
    s.New("at", "flash.geom.Point", {N(3), N(4)});
    s.Filter("f", "DisplacementMapFilter", {V("map"), V("at"), N(1), N(2), N(10), N(20)});
    s.Trace("f.mapPoint").Trace("f.componentY").Trace("f.scaleY").Trace("f.mode").Trace("f.alpha");
    // The point is copied in and out; the map is the BitmapData given.
    s.Set("at", "x", N(9)).Trace("f.mapPoint");
    s.A.Push({S("same")}).Push({S("f")}).Op(ActionCode::GetVariable).Push({S("mapBitmap")}).Op(ActionCode::GetMember);
    s.A.Push({S("map")}).Op(ActionCode::GetVariable).Op(ActionCode::Equals2).Op(ActionCode::SetVariable);
    s.Trace("same");
    s.Call("k", "f", "clone", {}).Trace("k.scaleX").Trace("k.mapPoint");
    s.Set("f", "mode", S("color")).Set("f", "alpha", N(3)).Trace("f.alpha");
    // Read back from a clip: the same values, the map a BitmapData of its pixels then.
    s.SetFilters("s", "f").FirstFilter("r", "s");
    s.Trace("r.mapBitmap.width").Trace("r.mapPoint").Trace("r.componentX").Trace("r.mode").Trace("r.alpha");
    TTags tags = Stage(PlaceWith(std::nullopt, {}));
    tags.push_back(s.Tag());
    tags.push_back(Show());
    TRun run(MakeMovie(std::move(tags), 1, 8));
    const std::vector<std::string> expected = {"(x=3, y=4)", "2", "20", "wrap", "0", "(x=3, y=4)", "true", "10",
                                               "(x=3, y=4)", "1", "4", "(x=3, y=4)", "1", "color", "1"};
    EXPECT_EQ(run.Tick(), expected);
}

TEST(ScriptSurface, FilterPropertiesKeepTheirRangesAndListsReadAsCopies) {
    // Blurs 0 to 255, quality a whole 0 to 15, strength 0 to 255, alphas 0 to 1, a
    // convolution's sides 0 to 15, whether given to the constructor or set later.
    TFilterScript s;
    s.Filter("b", "BlurFilter", {N(300), N(-4), N(20.7)}).Trace("b.blurX").Trace("b.blurY").Trace("b.quality");
    s.Set("b", "quality", N(2.9)).Trace("b.quality");
    s.Filter("g", "GlowFilter", {N(0xFF), N(2), N(4), N(4), N(999)}).Trace("g.alpha").Trace("g.strength");
    s.Filter("c", "ConvolutionFilter", {N(40), N(-1)}).Trace("c.matrixX").Trace("c.matrixY");
    // A list's items changed in place change no filter; set again, it does.
    s.Filter("m", "ColorMatrixFilter", {});
    s.A.Push({S("m")}).Op(ActionCode::GetVariable).Push({S("matrix")}).Op(ActionCode::GetMember);
    s.A.Push({S("0"), N(5)}).Op(ActionCode::SetMember);
    s.Trace("m.matrix");
    s.A.Push({S("l"), S("m")}).Op(ActionCode::GetVariable).Push({S("matrix")}).Op(ActionCode::GetMember);
    s.A.Op(ActionCode::SetVariable);
    s.Set("l", "0", N(5)).Set("m", "matrix", V("l"));
    s.Trace("m.matrix");
    // A clip with filters is cached as a bitmap; cleared of them, it is as it was.
    s.Trace("s.cacheAsBitmap");
    s.SetFilters("s", "b").Trace("s.cacheAsBitmap");
    s.Set("s", "filters", N(0)).Trace("s.cacheAsBitmap");
    TTags tags = Stage(PlaceWith(std::nullopt, {}));
    tags.push_back(s.Tag());
    tags.push_back(Show());
    TRun run(MakeMovie(std::move(tags), 1, 8));
    const std::vector<std::string> expected = {
        "255", "0", "15", "2", "1", "255", "15", "0", "1,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,1,0",
        "5,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,1,0", "false", "true", "false"};
    EXPECT_EQ(run.Tick(), expected);
}

}  // namespace
