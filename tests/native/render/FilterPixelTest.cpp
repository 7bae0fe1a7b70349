// The filters on a layer's pixels against their formulas: a box blur's edge ramp, a
// shadow's offset and colour in each of its forms, glows, bevels, a convolution that
// moves the picture, a colour matrix that swaps channels.

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "player/render/Filter.h"

using namespace quorlin::render;
using TKind = TFilterSpec::TKind;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlack = 0xFF000000;

// A 40 x 40 layer with an opaque red square over [10, 20) on both axes.
TPixmap Square() {
    TPixmap p(40, 40);
    p.Fill(TRect{10, 10, 20, 20}, kRed);
    return p;
}

TFilterSpec Shadow(float angle, float distance) {
    TFilterSpec f;
    f.Kind = TKind::DropShadow;
    f.Angle = angle;
    f.Distance = distance;
    f.Colors = {TColor{0, 0, 0, 255}};
    return f;
}

TEST(FilterPixels, BoxBlurRampsOverItsWindowEachPass) {
    // A blur of 5 pixels averages 5: an edge becomes a ramp of fifths.
    TPixmap p(40, 1);
    p.Fill(TRect{10, 0, 30, 1}, 0xFFFFFFFF);
    TFilterSpec blur;
    blur.BlurX = 5;
    ApplyFilter(p, blur);
    const uint32_t ramp[] = {0, 51, 102, 153, 204, 255, 255};
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(PixelAlpha(p.Pixel(7 + i, 0)), ramp[i]) << 7 + i;
        EXPECT_EQ(p.Pixel(7 + i, 0), ramp[i] * 0x01010101u) << "premultiplied white";
        EXPECT_EQ(p.Pixel(32 - i, 0), p.Pixel(7 + i, 0)) << "the other edge mirrors it";
    }
    // A second pass spreads it as far again: 4 pixels out, (51 + 2) / 5 there.
    p.Fill(0);
    p.Fill(TRect{10, 0, 30, 1}, 0xFFFFFFFF);
    blur.Passes = 2;
    ApplyFilter(p, blur);
    EXPECT_EQ(PixelAlpha(p.Pixel(5, 0)), 0);
    EXPECT_EQ(PixelAlpha(p.Pixel(6, 0)), 10);
    EXPECT_EQ(FilterMargin(blur), 2 * 2 + 1);
    // A blur of 1 or less copies the picture as it is; a little more takes a share of
    // each neighbour. No passes, no blur.
    EXPECT_EQ(BlurReach(1.0f), 0);
    EXPECT_EQ(BlurReach(1.5f), 1);
    blur.Passes = 0;
    TPixmap q(40, 1), before(40, 1);
    q.Fill(TRect{10, 0, 30, 1}, 0xFFFFFFFF);
    before = q;
    ApplyFilter(q, blur);
    EXPECT_EQ(q, before);
}

TEST(FilterPixels, EvenAndFractionalBlursWeighTheirOuterPixelsByPart) {
    // The box is as wide as the blur: 4 pixels take the middle 3 whole and the two
    // beyond by half, dividing by 4 (the reference's bounds for a 4 pixel blur grow 2 on
    // each side); 2 pixels weigh 1/4, 1/2, 1/4; 1.5 pixels give each neighbour 1/6.
    const struct {
        float Size;
        std::vector<uint32_t> Ramp;  // alpha over pixels 7 .. 12 across the edge at 10
    } cases[] = {
        {4, {0, 32, 96, 159, 223, 255}},
        {2, {0, 0, 64, 191, 255, 255}},
        {1.5f, {0, 0, 43, 213, 255, 255}},
    };
    for (const auto& c : cases) {
        TPixmap p(40, 1);
        p.Fill(TRect{10, 0, 30, 1}, 0xFFFFFFFF);
        TFilterSpec blur;
        blur.BlurX = c.Size;
        ApplyFilter(p, blur);
        for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(PixelAlpha(p.Pixel(7 + i, 0)), c.Ramp[size_t(i)]) << c.Size << " at " << 7 + i;
    }
}

TEST(FilterPixels, DropShadowFallsAtItsAngleAndDistance) {
    struct TCase {
        float Angle;
        int32_t X, Y;  // a pixel in the shadow outside the square
    };
    const TCase cases[] = {{0, 22, 15}, {std::numbers::pi_v<float> / 2, 15, 22}, {std::numbers::pi_v<float>, 7, 15}};
    for (const TCase& c : cases) {
        TPixmap p = Square();
        ApplyFilter(p, Shadow(c.Angle, 5));
        EXPECT_EQ(p.Pixel(c.X, c.Y), kBlack) << c.Angle;
        EXPECT_EQ(p.Pixel(15, 15), kRed) << "the object stays above its shadow";
        EXPECT_EQ(p.Pixel(30, 30), 0u);
    }
    // A translucent blue shadow is that colour at its alpha, premultiplied.
    TPixmap p = Square();
    TFilterSpec blue = Shadow(0, 5);
    blue.Colors = {TColor{0, 0, 255, 128}};
    ApplyFilter(p, blue);
    EXPECT_EQ(p.Pixel(22, 15), 0x80000080u);
}

TEST(FilterPixels, ShadowFormsInnerKnockoutHidden) {
    struct TCase {
        const char* Name;
        bool Inner, Knockout, Hide;
        uint32_t Inside, InsideLit, Outside;  // at (12, 15), (17, 15) and (22, 15)
    };
    const TCase cases[] = {
        // The outer shadow lies beside the square, right 5 pixels.
        {"outer", false, false, false, kRed, kRed, kBlack},
        {"outer knocked out", false, true, false, 0, 0, kBlack},
        {"outer, object hidden", false, false, true, 0, kBlack, kBlack},
        // The inner one falls inside from the left edge, as if the square were a hole.
        {"inner", true, false, false, kBlack, kRed, 0},
        {"inner knocked out", true, true, false, kBlack, 0, 0},
    };
    for (const TCase& c : cases) {
        TPixmap p = Square();
        TFilterSpec f = Shadow(0, 5);
        f.Inner = c.Inner;
        f.Knockout = c.Knockout;
        f.HideObject = c.Hide;
        ApplyFilter(p, f);
        EXPECT_EQ(p.Pixel(12, 15), c.Inside) << c.Name;
        EXPECT_EQ(p.Pixel(17, 15), c.InsideLit) << c.Name;
        EXPECT_EQ(p.Pixel(22, 15), c.Outside) << c.Name;
    }
}

TEST(FilterPixels, GlowsSpreadTheBlurredEdge) {
    // A blur of 3 puts a third of the square's alpha one pixel outside it.
    TFilterSpec glow;
    glow.Kind = TKind::Glow;
    glow.BlurX = glow.BlurY = 3;
    glow.Colors = {TColor{0, 255, 0, 255}};
    TPixmap p = Square();
    ApplyFilter(p, glow);
    EXPECT_EQ(p.Pixel(20, 15), 0x55005500u);
    EXPECT_EQ(p.Pixel(21, 15), 0u);
    EXPECT_EQ(p.Pixel(15, 15), kRed);
    // Strength multiplies the alpha, held at full.
    glow.Strength = 2;
    p = Square();
    ApplyFilter(p, glow);
    EXPECT_EQ(p.Pixel(20, 15), 0xAA00AA00u);
    // A gradient glow looks its colour up in the ramp by that alpha: 85 of the way from
    // transparent to green.
    TFilterSpec gradient = glow;
    gradient.Kind = TKind::GradientGlow;
    gradient.Strength = 1;
    gradient.Colors = {TColor{0, 0, 0, 0}, TColor{0, 255, 0, 255}};
    gradient.Ratios = {0, 255};
    p = Square();
    ApplyFilter(p, gradient);
    EXPECT_EQ(p.Pixel(20, 15), PackPremultiplied(TColor{0, 85, 0, 85}));
}

TEST(FilterPixels, BevelLightsOneSideAndShadesTheOther) {
    TFilterSpec bevel;
    bevel.Kind = TKind::Bevel;
    bevel.Distance = 2;
    bevel.Colors = {TColor{255, 255, 255, 255}, TColor{0, 0, 0, 255}};  // highlight, shadow
    bevel.Inner = true;
    TPixmap p = Square();
    ApplyFilter(p, bevel);
    EXPECT_EQ(p.Pixel(10, 15), 0xFFFFFFFFu) << "lit where the light comes from";
    EXPECT_EQ(p.Pixel(19, 15), kBlack) << "shaded on the far side";
    EXPECT_EQ(p.Pixel(15, 15), kRed) << "flat in the middle";
    EXPECT_EQ(p.Pixel(8, 15), 0u) << "an inner bevel stays inside";
    // An outer one lies around the object instead, light and shade each half the
    // distance from it; a gradient one takes the highlight from the ramp's start and the
    // shadow from its end.
    bevel.Inner = false;
    bevel.Kind = TKind::GradientBevel;
    bevel.Colors = {TColor{255, 255, 255, 255}, TColor{0, 0, 0, 0}, TColor{0, 0, 0, 255}};
    bevel.Ratios = {0, 128, 255};
    p = Square();
    ApplyFilter(p, bevel);
    EXPECT_EQ(p.Pixel(20, 15), kBlack);
    EXPECT_EQ(p.Pixel(9, 15), 0xFFFFFFFFu);
    EXPECT_EQ(p.Pixel(21, 15), 0u);
    EXPECT_EQ(p.Pixel(8, 15), 0u);
    EXPECT_EQ(p.Pixel(15, 15), kRed);
    // A full one covers both sides of the edge; knocked out, the object goes and the
    // bevel stays whole on both sides.
    bevel.OnTop = bevel.Knockout = true;
    p = Square();
    ApplyFilter(p, bevel);
    EXPECT_EQ(p.Pixel(9, 15), 0xFFFFFFFFu);
    EXPECT_EQ(p.Pixel(10, 15), 0xFFFFFFFFu);
    EXPECT_EQ(p.Pixel(19, 15), kBlack);
    EXPECT_EQ(p.Pixel(20, 15), kBlack);
    EXPECT_EQ(p.Pixel(15, 15), 0u);
    // Offsets are whole pixels cut toward zero: 4 pixels at 45 degrees move 2 each way.
    TFilterSpec shadow = Shadow(std::numbers::pi_v<float> / 4, 4);
    EXPECT_EQ(FilterBounds(TRect{10, 10, 20, 20}, shadow), (TRect{10, 10, 22, 22}));
    shadow.Angle = std::numbers::pi_v<float>;
    EXPECT_EQ(FilterBounds(TRect{10, 10, 20, 20}, shadow), (TRect{6, 10, 20, 20}));
    // A stage stretched twice as wide as high stretches the offset so: 4 pixels at 45
    // degrees are 5 right and 2 down.
    shadow.Angle = std::numbers::pi_v<float> / 4;
    shadow.StretchX = 2;
    EXPECT_EQ(FilterBounds(TRect{10, 10, 20, 20}, shadow), (TRect{10, 10, 25, 22}));
}

TEST(FilterPixels, ConvolutionAndColorMatrix) {
    // A kernel that takes each pixel's right neighbour moves the picture left by one.
    TFilterSpec shift;
    shift.Kind = TKind::Convolution;
    shift.Columns = 3;
    shift.Rows = 1;
    shift.Matrix = {0, 0, 1};
    shift.PreserveAlpha = false;
    shift.Clamp = false;
    TPixmap p = Square();
    ApplyFilter(p, shift);
    EXPECT_EQ(p.Pixel(9, 15), kRed);
    EXPECT_EQ(p.Pixel(19, 15), 0u);
    // Divisor and bias: half of it, plus 10 on every channel but the kept alpha.
    shift.Matrix = {0, 1, 0};
    shift.Divisor = 2;
    shift.Bias = 10;
    shift.PreserveAlpha = true;
    p = Square();
    ApplyFilter(p, shift);
    EXPECT_EQ(p.Pixel(15, 15), PackPremultiplied(TColor{138, 10, 10, 255}));
    EXPECT_EQ(p.Pixel(5, 5), 0u) << "transparent stays so with its alpha kept";

    // Red and blue swapped, on straight colours: a translucent red turns translucent blue.
    TFilterSpec swap;
    swap.Kind = TKind::ColorMatrix;
    swap.Matrix = {0, 0, 1, 0, 0,  //
                   0, 1, 0, 0, 0,  //
                   1, 0, 0, 0, 0,  //
                   0, 0, 0, 1, 0};
    p = Square();
    p.SetPixel(0, 0, PackPremultiplied(TColor{255, 0, 0, 128}));
    ApplyFilter(p, swap);
    EXPECT_EQ(p.Pixel(15, 15), 0xFF0000FFu);
    EXPECT_EQ(p.Pixel(0, 0), PackPremultiplied(TColor{0, 0, 255, 128}));
    // The fifth column adds: transparent pixels gain what it gives.
    swap.Matrix[19] = 255;
    ApplyFilter(p, swap);
    EXPECT_EQ(p.Pixel(30, 30), 0xFF000000u);
}

}  // namespace
