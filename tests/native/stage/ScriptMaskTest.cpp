// Masks set by scripts (setMask) drawn: small movies whose frame scripts draw clips and
// mask one with another, rendered one stage pixel to one output pixel over white.

#include <gtest/gtest.h>

#include "player/swf/PlaceObject.h"
#include "tests/native/stage/ClipLookFixture.h"

using namespace quorlin;
using namespace quorlin::render::testing;
using namespace quorlin::runtime::test;

namespace {

struct TMaskCase {
    const char* Name;
    TLook Script;
    std::vector<TProbe> Pixels;
};

// Red a at 100..200 square, the mask m at 150..250 (blue, were it drawn).
TLook RedAndMask() {
    TLook s;
    s.Clip("a", 1).Box("a", 100, 100, 200, 200, kRed);
    s.Clip("m", 2).Box("m", 150, 150, 250, 250, kBlue);
    return s;
}

std::vector<TMaskCase> MaskCases() {
    std::vector<TMaskCase> cases;
    {
        TLook s = RedAndMask();
        s.Call("", "a", "setMask", {V("m")});
        cases.push_back({"OverlapOnly", s, {{175, 175, kRed}, {125, 125, kWhite}, {225, 225, kWhite}, {151, 199, kRed},
                                            {149, 175, kWhite}, {175, 201, kWhite}}});
    }
    {
        TLook s = RedAndMask();
        s.Call("", "a", "setMask", {V("m")}).Call("", "a", "setMask", {swf::TPushValue::Null()});
        cases.push_back({"NullClears", s, {{125, 125, kRed}, {175, 175, kBlue}, {225, 225, kBlue}}});
    }
    {
        TLook s = RedAndMask();
        s.Call("", "a", "setMask", {V("m")}).Call("", "m", "removeMovieClip", {});
        cases.push_back({"RemovedMaskStops", s, {{125, 125, kRed}, {175, 175, kRed}, {225, 225, kWhite}}});
    }
    {
        // b at 150..250 across, 300..350 down; m has a second box over its right half.
        TLook s = RedAndMask();
        s.Clip("b", 3).Box("b", 150, 300, 250, 350, kGreen).Box("m", 200, 280, 250, 360, kBlue);
        s.Call("", "a", "setMask", {V("m")}).Call("", "b", "setMask", {V("m")});
        cases.push_back({"LaterCallWins", s, {{125, 125, kRed}, {175, 175, kRed}, {225, 320, kGreen},
                                              {175, 320, kWhite}, {225, 225, kWhite}}});
    }
    {
        // The mask's shapes are its children's, each with its transforms: c is 0..50 in m,
        // m at 120 across and stretched twice, so it covers 120..220.
        TLook s;
        s.Clip("a", 1).Box("a", 100, 100, 200, 200, kRed);
        s.Clip("m", 2).Call("c", "m", "createEmptyMovieClip", {S("c"), N(1)}).Box("c", 0, 0, 50, 50, kBlue);
        s.Set("m", "_x", N(120)).Set("m", "_y", N(100)).Set("m", "_xscale", N(200));
        s.Call("", "a", "setMask", {V("m")});
        cases.push_back({"ChildrenAndTransforms", s, {{125, 125, kRed}, {195, 145, kRed}, {110, 125, kWhite},
                                                      {125, 155, kWhite}, {210, 125, kWhite}}});
    }
    {
        // A colour transform or an alpha of the mask does not matter: it covers or not.
        TLook s = RedAndMask();
        s.Set("m", "_alpha", N(10)).Set("m", "_visible", swf::TPushValue::Bool(false));
        s.Call("", "a", "setMask", {V("m")});
        cases.push_back({"MaskLooksIgnored", s, {{175, 175, kRed}, {125, 125, kWhite}}});
    }
    return cases;
}

class ScriptMask : public ::testing::TestWithParam<TMaskCase> {};

TEST_P(ScriptMask, DrawsOnlyWhereTheMaskCovers) {
    TLook script = GetParam().Script;
    TLookMovie movie({script.Tag(), Show()});
    for (const TProbe& p : GetParam().Pixels)
        EXPECT_TRUE(NearRgb(movie.Rgb(p.X, p.Y), p.Rgb, p.Tolerance))
            << p.X << "," << p.Y << ": " << std::hex << movie.Rgb(p.X, p.Y) << " for " << p.Rgb;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptMask, ::testing::ValuesIn(MaskCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// A clip under a clip depth's mask and a script's mask shows where both cover. The
// clip-depth mask is a shape placed at depth 1 clipping up to depth 5, 0..160 across.
TEST(ScriptMask, ClipDepthMaskAndScriptMaskBothApply) {
    swf::TDefineShape shape;
    shape.Id = 1;
    shape.Version = 3;
    shape.Bounds = {0, 3200, 0, 8000};
    shape.Styles.Fills = {SolidFill(swf::TRgba{0, 0, 0, 255})};
    shape.Records = RectRecords(0, 0, 160, 400);
    swf::TPlaceObject2 clipper;
    clipper.Depth = 1;
    clipper.CharacterId = 1;
    clipper.Matrix = swf::TMatrix{};
    clipper.ClipDepth = 5;
    TLook s;
    s.Box("a", 100, 100, 200, 200, kRed).Clip("m", 2).Box("m", 150, 150, 250, 250, kBlue);
    s.Call("", "a", "setMask", {V("m")});
    TLookMovie movie({swf::WriteDefineShape(shape), Sprite(2, 1, {Show()}), swf::WritePlaceObject2(clipper),
                      Place(2, 2, "a"), s.Tag(), Show()});
    EXPECT_EQ(movie.Rgb(155, 175), kRed);    // inside both
    EXPECT_EQ(movie.Rgb(165, 175), kWhite);  // past the clip depth's mask
    EXPECT_EQ(movie.Rgb(125, 175), kWhite);  // outside the script's mask
    EXPECT_EQ(movie.Rgb(155, 125), kWhite);
}

// Moving the mask redraws what it uncovers and what it hides, though the masked clip
// stays: the redrawn picture equals a whole one.
TEST(ScriptMask, MovingTheMaskRedrawsWhatChanged) {
    TLook first = RedAndMask();
    first.Call("", "a", "setMask", {V("m")});
    TLook second;
    second.Set("m", "_x", N(-40));
    TLookMovie movie({first.Tag(), Show(), second.Tag(), Show()}, 2);
    ASSERT_EQ(movie.Rgb(175, 175), kRed);
    ASSERT_EQ(movie.Rgb(130, 175), kWhite);
    const std::vector<render::TRect> redrawn = movie.Next();
    EXPECT_FALSE(redrawn.empty());
    EXPECT_EQ(movie.Rgb(130, 175), kRed);    // uncovered
    EXPECT_EQ(movie.Rgb(190, 175), kRed);
    EXPECT_EQ(movie.Rgb(175, 205), kWhite);  // below the clip all along
    TLookMovie whole({first.Tag(), Show(), second.Tag(), Show()}, 2, false);
    whole.Next();
    for (int y = 90; y < 260; y += 3)
        for (int x = 90; x < 260; x += 3) ASSERT_EQ(movie.Rgb(x, y), whole.Rgb(x, y)) << x << "," << y;
}

}  // namespace
