// Filter lists as PlaceObject3 carries them: each kind written and read back, the flag
// bits where the format puts them, and damaged lists refused with an error.

#include "player/swf/Filter.h"
#include "player/swf/PlaceObject3.h"
#include "player/swf/SwfError.h"

#include <gtest/gtest.h>

using namespace quorlin::swf;

namespace {

TFilter Shadowish(FilterType type, std::vector<TRgba> colors) {
    TFilter f;
    f.Type = type;
    f.BlurX = 6.5;
    f.BlurY = 2.25;
    f.Angle = 0.75;
    f.Distance = 4;
    f.Strength = 1.5;
    f.Passes = 3;
    f.Inner = true;
    f.Knockout = true;
    f.CompositeSource = false;
    f.Colors = std::move(colors);
    return f;
}

std::vector<TFilter> EveryKind() {
    TFilter blur;
    blur.BlurX = 10;
    blur.BlurY = 0.5;
    blur.Passes = 2;
    TFilter shadow = Shadowish(FilterType::DropShadow, {{1, 2, 3, 4}});
    TFilter glow = Shadowish(FilterType::Glow, {{255, 0, 0, 128}});
    glow.Angle = glow.Distance = 0;  // a glow stores neither
    TFilter bevel = Shadowish(FilterType::Bevel, {{0, 0, 0, 255}, {255, 255, 255, 255}});
    bevel.OnTop = true;
    TFilter gradientGlow = Shadowish(FilterType::GradientGlow, {{0, 0, 0, 0}, {0, 255, 0, 255}});
    gradientGlow.Ratios = {0, 255};
    TFilter gradientBevel = gradientGlow;
    gradientBevel.Type = FilterType::GradientBevel;
    TFilter convolution;
    convolution.Type = FilterType::Convolution;
    convolution.MatrixX = 3;
    convolution.MatrixY = 2;
    convolution.Matrix = {0, 1, 0, 1, -4, 1};
    convolution.Divisor = 2;
    convolution.Bias = 10;
    convolution.DefaultColor = {9, 8, 7, 6};
    convolution.Clamp = false;
    TFilter matrix;
    matrix.Type = FilterType::ColorMatrix;
    matrix.Matrix.assign(20, 0.5f);
    return {blur, shadow, glow, bevel, gradientGlow, convolution, matrix, gradientBevel};
}

TEST(FilterList, EveryKindReadsBackAsWritten) {
    const auto filters = EveryKind();
    const auto bytes = WriteFilterList(filters);
    EXPECT_EQ(FilterListSize(bytes), bytes.size());
    EXPECT_EQ(ReadFilterList(bytes), filters);
}

TEST(FilterList, FlagBitsSitWhereTheFormatPutsThem) {
    // Drop shadow: colour, four 16.16 numbers, an 8.8 strength, then inner, knockout,
    // composite source and five bits of passes.
    TFilter f = Shadowish(FilterType::DropShadow, {{1, 2, 3, 4}});
    f.Inner = false;
    f.Knockout = true;
    f.CompositeSource = true;
    f.Passes = 3;
    const auto bytes = WriteFilterList({f});
    ASSERT_EQ(bytes.size(), 1u + 1 + 23);
    EXPECT_EQ(bytes.back(), 0x40 | 0x20 | 3);
    // 1.5 as 8.8.
    EXPECT_EQ(bytes[bytes.size() - 3], 0x80);
    EXPECT_EQ(bytes[bytes.size() - 2], 0x01);
    // Blur: 16.16 blurs, then passes in the top five bits.
    TFilter blur;
    blur.BlurX = 1;
    blur.Passes = 3;
    const auto b = WriteFilterList({blur});
    EXPECT_EQ(b[2 + 2], 1);  // 1.0 in 16.16: the third byte
    EXPECT_EQ(b.back(), 3 << 3);
}

TEST(FilterList, DamageIsAnError) {
    const auto good = WriteFilterList(EveryKind());
    // Every cut of the list runs out inside a record.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(ReadFilterList(std::span(good.data(), n)), TSwfError) << n;
    const std::vector<std::vector<uint8_t>> damaged = {
        {1, 8},                             // a type the format does not have
        {1, 0x80},                          // the number scripts' displacement maps take
        {1, 5, 255, 255, 0, 0, 0, 0},       // a 255 x 255 convolution in a few bytes
        {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // two filters, one there
    };
    for (const auto& bytes : damaged) EXPECT_THROW(ReadFilterList(bytes), TSwfError);
    // Nor can a displacement map be written: its map is no part of a record.
    TFilter displacement;
    displacement.Type = FilterType::DisplacementMap;
    displacement.Displacement = TDisplacementMap{};
    EXPECT_THROW(WriteFilterList({displacement}), TSwfError);
}

}  // namespace
