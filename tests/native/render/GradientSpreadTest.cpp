// Gradients beyond pad and plain RGB: the reflect and repeat spreads, focal radial
// gradients, mixing in linear light, and stops whose ratios repeat or run backwards.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ShapeBuilders.h"
#include "player/render/GradientPaint.h"
#include "player/render/Renderer.h"

using namespace quorlin::geom;
using namespace quorlin::render;
using namespace quorlin::render::testing;

namespace {

const TColor kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255};

// The gradient square onto a square of side pixels centred at (cx, cy).
TMatrix SquareOnto(double cx, double cy, double side) {
    const double s = side * kTwips / 32768.0;
    return TMatrix{s, 0, 0, s, cx * kTwips, cy * kTwips};
}

TPixmap DrawFilled(const TGradientFill& fill, int32_t w, int32_t h) {
    TShape s;
    s.Fills.push_back(fill);
    AddPolygon(s, {{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}}, 0, 1);
    TPixmap p(w, h);
    TRenderer().DrawShape(p, s, kTwipsToPixels, {}, p.Bounds());
    return p;
}

TEST(GradientSpread, PositionsBeyondTheRampByMode) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = HUGE_VAL;
    struct TCase {
        double T;
        int32_t Pad, Reflect, Repeat;
    };
    const TCase cases[] = {
        {0.0, 0, 0, 0},         {0.5, 128, 128, 128},  {1.0, 255, 255, 0},      {1.25, 255, 191, 64},
        {-0.25, 0, 64, 191},    {2.25, 255, 64, 64},   {-1.75, 0, 64, 64},     {1e300, 255, 0, 0},
        {nan, 0, 0, 0},         {inf, 255, 0, 0},      {-inf, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SpreadIndex(c.T, TGradientSpread::Pad), c.Pad) << c.T;
        EXPECT_EQ(SpreadIndex(c.T, TGradientSpread::Reflect), c.Reflect) << c.T;
        EXPECT_EQ(SpreadIndex(c.T, TGradientSpread::Repeat), c.Repeat) << c.T;
    }
}

TEST(GradientSpread, LinearRepeatsAndReflectsPastItsSquare) {
    // The square spans x = 0..100; the fill runs on to 300.
    TGradientFill g{TGradientFill::TKind::Linear, SquareOnto(50, 2, 100), {{0, kRed}, {255, kBlue}}};
    g.Spread = TGradientSpread::Repeat;
    const TPixmap repeat = DrawFilled(g, 300, 4);
    g.Spread = TGradientSpread::Reflect;
    const TPixmap reflect = DrawFilled(g, 300, 4);
    for (int32_t x : {3, 30, 77, 96}) {
        EXPECT_EQ(repeat.Pixel(x + 100, 2), repeat.Pixel(x, 2)) << x;
        EXPECT_EQ(repeat.Pixel(x + 200, 2), repeat.Pixel(x, 2)) << x;
        EXPECT_EQ(reflect.Pixel(199 - x, 2), reflect.Pixel(x, 2)) << x;  // mirrored about x = 100
        EXPECT_EQ(reflect.Pixel(x + 200, 2), reflect.Pixel(x, 2)) << x;
    }
    EXPECT_GT(PixelRed(repeat.Pixel(101, 2)), 240u);  // starts over at red
    EXPECT_LT(PixelRed(reflect.Pixel(101, 2)), 15u);  // turns back from blue
}

TEST(GradientSpread, RadialSpreadsPastItsCircle) {
    TGradientFill g{TGradientFill::TKind::Radial, SquareOnto(0.5, 0.5, 100), {{0, kRed}, {255, kBlue}}};
    g.Spread = TGradientSpread::Repeat;
    const TPixmap repeat = DrawFilled(g, 160, 2);  // the radius is 50 pixels
    g.Spread = TGradientSpread::Reflect;
    const TPixmap reflect = DrawFilled(g, 160, 2);
    for (int32_t x : {7, 21, 44}) {
        EXPECT_EQ(repeat.Pixel(x + 50, 0), repeat.Pixel(x, 0)) << x;
        EXPECT_EQ(reflect.Pixel(100 - x, 0), reflect.Pixel(x, 0)) << x;
    }
}

TEST(GradientSpread, FocalPointStartsTheRamp) {
    // The circle of radius 50 about pixel (100, 100); the focal point half way to its right edge.
    TGradientFill g{TGradientFill::TKind::Radial, SquareOnto(100.5, 100.5, 100), {{0, kRed}, {255, kBlue}}};
    g.Focal = 0.5f;
    const TPixmap p = DrawFilled(g, 200, 200);
    TGradientRamp ramp(g.Stops, {});
    EXPECT_EQ(p.Pixel(125, 100), ramp.At(0)) << "red at the focal point";
    // The centre is a third of the way from the focal point to the circle's far side.
    EXPECT_NEAR(FocalPosition(0, 0, 0.5), 1.0 / 3, 1e-12);
    EXPECT_EQ(p.Pixel(100, 100), ramp.At(85));
    // The circle itself is the ramp's end, on either side of the focal point.
    for (auto [u, v] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.6, -0.8}})
        EXPECT_NEAR(FocalPosition(u, v, 0.5), 1.0, 1e-9) << u << ", " << v;
    EXPECT_EQ(p.Pixel(1, 100), ramp.At(255));
    // A focal point on the circle (or beyond, held to it) stays total.
    g.Focal = 4.0f;
    EXPECT_NO_THROW(DrawFilled(g, 200, 200));
    g.Focal = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NO_THROW(DrawFilled(g, 200, 200));
}

TEST(GradientRamp, LinearRgbMixesInLinearLight) {
    TGradientRamp plain({{0, kRed}, {255, kBlue}}, {}), linear({{0, kRed}, {255, kBlue}}, {}, true);
    EXPECT_EQ(linear.At(0), plain.At(0));
    EXPECT_EQ(linear.At(255), plain.At(255));
    // Half of each in light is 188 of 255 once encoded again, where plain mixing gives 128.
    const TColor mid = UnpackPremultiplied(linear.At(128));
    EXPECT_NEAR(mid.R, 187, 2);
    EXPECT_NEAR(mid.B, 188, 2);
    EXPECT_EQ(mid.A, 255);
    // Alpha is mixed as it is.
    TGradientRamp fade({{0, TColor{255, 255, 255, 0}}, {255, kWhite}}, {}, true);
    EXPECT_NEAR(int(PixelAlpha(fade.At(128))), 128, 1);
}

TEST(GradientRamp, StopsThatRepeatOrRunBackwards) {
    struct TCase {
        const char* Name;
        std::vector<TGradientStop> Stops;
        std::vector<std::pair<int32_t, TColor>> Expect;
    };
    const TCase cases[] = {
        // Two stops at one ratio: a hard step, the later one from the ratio on.
        {"Repeated", {{0, kRed}, {128, kRed}, {128, kBlue}, {255, kBlue}}, {{127, kRed}, {128, kBlue}, {200, kBlue}}},
        // A stop below the one before it counts at that one's ratio.
        {"Backwards", {{0, kRed}, {200, kGreen}, {100, kBlue}, {255, kWhite}}, {{0, kRed}, {199, TColor{1, 254, 0, 255}}, {200, kBlue}}},
        // All backwards: everything from the first stop's ratio on is the last colour.
        {"Reversed", {{255, kRed}, {128, kGreen}, {0, kBlue}}, {{0, kRed}, {254, kRed}, {255, kBlue}}},
        {"One", {{77, kGreen}}, {{0, kGreen}, {255, kGreen}}},
    };
    for (const TCase& c : cases) {
        TGradientRamp ramp(c.Stops, {});
        for (const auto& [index, color] : c.Expect)
            EXPECT_EQ(ramp.At(index), PackPremultiplied(color)) << c.Name << " at " << index;
    }
}

}  // namespace
