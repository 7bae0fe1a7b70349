// Gradient fills of shape tags as the file gives them: spread, interpolation and focal
// point carried through to the picture.

#include <gtest/gtest.h>

#include "ShapeMovie.h"

using namespace quorlin;
using namespace quorlin::render;
using namespace quorlin::render::testing;
using runtime::test::Place;
using runtime::test::Show;

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

struct TCase {
    const char* Name;
    swf::TFillStyle Fill;
    std::vector<TProbe> Probes;
};

swf::TFillStyle Linear(uint8_t spread, uint8_t interpolation) {
    // Red to blue across x = 0..100, the shape 300 wide.
    swf::TFillStyle f = GradientFill(swf::FillType::LinearGradient, 0, 100, 50,
                                     {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}});
    f.Gradient.SpreadMode = spread;
    f.Gradient.InterpolationMode = interpolation;
    return f;
}

TEST(GradientFill, ShapeTagsDrawSpreadInterpolationAndFocus) {
    swf::TFillStyle focal = GradientFill(swf::FillType::FocalGradient, 50, 250, 50,
                                         {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}});
    focal.Gradient.FocalPoint = 128;  // half way from the centre (150, 50) to the right
    const std::vector<TCase> cases = {
        {"Pad", Linear(0, 0), {{102, 50, kBlue, 8}, {198, 50, kBlue}, {50, 50, 0x7F0080, 3}}},
        {"Reflect", Linear(1, 0), {{102, 50, kBlue, 8}, {198, 50, kRed, 8}, {250, 50, 0x7F0080, 3}}},
        {"Repeat", Linear(2, 0), {{102, 50, kRed, 8}, {198, 50, kBlue, 8}, {250, 50, 0x7F0080, 3}}},
        {"ReservedSpreadPads", Linear(3, 0), {{198, 50, kBlue}}},
        {"LinearRgb", Linear(0, 1), {{50, 50, 0xBA00BD, 3}}},
        {"Focal", focal, {{200, 50, kRed, 8}, {150, 50, 0xAA0055, 3}, {90, 50, 0x4500BA, 6}}},
    };
    for (const TCase& c : cases) {
        swf::TDefineShape s;
        s.Version = 3;
        s.Id = 1;
        s.Styles.Fills = {c.Fill};
        s.Records = RectRecords(0, 0, 300, 100);
        TShapeStage stage({swf::WriteDefineShape(s), Place(1, 1), Show()});
        for (const TProbe& p : c.Probes)
            EXPECT_TRUE(NearRgb(stage.Rgb(p.X, p.Y), p.Rgb, p.Tolerance))
                << c.Name << " at " << p.X << ", " << p.Y << ": " << std::hex << stage.Rgb(p.X, p.Y);
    }
}

}  // namespace
