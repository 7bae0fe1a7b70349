// Points inside a shape's fills: what hitTest with its shape flag asks.

#include "player/runtime/ShapeHit.h"

#include <gtest/gtest.h>

using namespace quorlin;
using namespace quorlin::runtime;

namespace {

swf::TStyleChange Start(int32_t x, int32_t y, uint32_t fill0, uint32_t fill1) {
    swf::TStyleChange s;
    s.MoveTo = std::pair{x, y};
    if (fill0) s.FillStyle0 = fill0;
    if (fill1) s.FillStyle1 = fill1;
    return s;
}

swf::TDefineShape Shape(std::vector<swf::TShapeRecord> records) {
    swf::TDefineShape s;
    s.Bounds = {0, 400, 0, 400};
    s.Styles.Fills.resize(1);
    s.Records = std::move(records);
    return s;
}

using E = swf::TStraightEdge;

}  // namespace

TEST(ShapeHit, PointsInsideFillsAndNotInTheirHolesOrBoxes) {
    const swf::TDefineShape triangle = Shape({Start(0, 0, 0, 1), E{400, 0}, E{-400, 400}, E{0, -400}});
    // A square with a square hole: the inner outline runs the other way round.
    const swf::TDefineShape ring = Shape({Start(0, 0, 0, 1), E{400, 0}, E{0, 400}, E{-400, 0}, E{0, -400},
                                          Start(100, 100, 0, 1), E{0, 200}, E{200, 0}, E{0, -200}, E{-200, 0}});
    // A half disc bulging right, filled on its left.
    const swf::TDefineShape bulge = Shape({Start(0, 0, 1, 0), E{0, 400}, swf::TCurvedEdge{400, -200, -400, -200}});
    const swf::TDefineShape outline = Shape({Start(0, 0, 0, 0), E{400, 0}, E{0, 400}, E{-400, 0}, E{0, -400}});
    const struct {
        const swf::TDefineShape& shape;
        double x, y;
        bool inside;
    } cases[] = {
        {triangle, 100, 100, true}, {triangle, 300, 300, false}, {triangle, -1, 10, false},
        {ring, 50, 50, true},       {ring, 200, 200, false},     {ring, 350, 200, true},
        {bulge, 150, 200, true},    {bulge, 250, 200, false},    {outline, 200, 200, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ShapeContains(c.shape, c.x, c.y), c.inside) << c.x << "," << c.y;
}
