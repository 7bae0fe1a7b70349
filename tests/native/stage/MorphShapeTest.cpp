// Morph shapes placed and drawn at the ratio their placement gives, redrawn when a later
// placement changes it; outlines that do not pair up draw nothing and break nothing else.

#include <gtest/gtest.h>

#include "ShapeMovie.h"
#include "player/swf/MorphShape.h"
#include "player/swf/PlaceObject.h"

using namespace quorlin;
using namespace quorlin::render;
using namespace quorlin::render::testing;
using runtime::test::Place;
using runtime::test::Show;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// A 100 pixel square at x = 100 in red that becomes one at x = 300 in blue, outlined by a
// green line 2 pixels wide at the start and 10 at the end.
swf::TDefineMorphShape SlidingSquare(uint16_t id) {
    swf::TDefineMorphShape m;
    m.Version = 2;
    m.Id = id;
    m.StartBounds = m.StartEdgeBounds = {2000, 4000, 2000, 4000};
    m.EndBounds = m.EndEdgeBounds = {6000, 8000, 2000, 4000};
    swf::TMorphFillStyle fill;
    fill.StartColor = {255, 0, 0, 255};
    fill.EndColor = {0, 0, 255, 255};
    m.Fills = {fill};
    swf::TMorphLineStyle line;
    line.StartWidth = 40;
    line.EndWidth = 200;
    line.StartColor = line.EndColor = {0, 255, 0, 255};
    m.Lines = {line};
    m.StartRecords = PolylineRecords({{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}}, 1, 1);
    m.EndRecords = PolylineRecords({{300, 100}, {400, 100}, {400, 200}, {300, 200}, {300, 100}}, 0, 0);
    for (auto& r : m.EndRecords)  // the end outline carries no styles
        if (auto* c = std::get_if<swf::TStyleChange>(&r)) c->FillStyle1 = c->LineStyle = std::nullopt;
    return m;
}

swf::TTag PlaceAt(uint16_t ratio, bool move) {
    swf::TPlaceObject2 p;
    p.Move = move;
    p.Depth = 1;
    if (!move) p.CharacterId = 1;
    p.Ratio = ratio;
    return swf::WritePlaceObject2(p);
}

TEST(MorphShape, DrawnAtEachPlacementsRatio) {
    TShapeStage stage({swf::WriteDefineMorphShape(SlidingSquare(1)), PlaceAt(0, false), Show(), PlaceAt(32768, true),
                       Show(), PlaceAt(65535, true), Show(), Show()},
                      4);
    EXPECT_EQ(stage.Rgb(150, 150), kRed);
    EXPECT_EQ(stage.Rgb(250, 150), kWhite);
    EXPECT_EQ(stage.Rgb(150, 100), kGreen);
    EXPECT_EQ(stage.Rgb(150, 103), kRed) << "a line 2 pixels wide";

    EXPECT_FALSE(stage.Next().empty()) << "a new ratio redraws";
    EXPECT_TRUE(NearRgb(stage.Rgb(250, 150), 0x7F0080, 1)) << std::hex << stage.Rgb(250, 150);
    EXPECT_EQ(stage.Rgb(150, 150), kWhite);
    EXPECT_EQ(stage.Rgb(250, 97), kGreen) << "a line 6 pixels wide";
    EXPECT_EQ(stage.Rgb(250, 106), 0x7F0080u);

    stage.Next();
    EXPECT_EQ(stage.Rgb(350, 150), kBlue);
    EXPECT_EQ(stage.Rgb(250, 150), kWhite);
    EXPECT_EQ(stage.Rgb(350, 104), kGreen) << "a line 10 pixels wide";
    EXPECT_TRUE(stage.Next().empty()) << "an unchanged ratio draws nothing again";
}

TEST(MorphShape, OutlinesThatDoNotPairUpDrawNothing) {
    swf::TDefineMorphShape unpaired = SlidingSquare(1);
    unpaired.EndRecords.pop_back();
    swf::TDefineShape square;
    square.Version = 3;
    square.Id = 2;
    square.Styles.Fills = {SolidFill({0, 0, 255, 255})};
    square.Records = RectRecords(300, 250, 400, 350);
    swf::TPlaceObject2 other;
    other.Depth = 2;
    other.CharacterId = 2;
    TShapeStage stage({swf::WriteDefineMorphShape(unpaired), swf::WriteDefineShape(square), PlaceAt(30000, false),
                       swf::WritePlaceObject2(other), Show()});
    EXPECT_EQ(stage.Rgb(150, 150), kWhite);
    EXPECT_EQ(stage.Rgb(220, 150), kWhite);
    EXPECT_EQ(stage.Rgb(350, 300), kBlue);
}

}  // namespace
