// DefineMorphShape and DefineMorphShape2: read back as written, damaged tags refused, and
// the shape at a ratio blended from its two ends, a focal gradient's focus with it.

#include "player/swf/MorphShape.h"
#include "player/swf/SwfError.h"
#include "player/swf/TagCode.h"

#include <gtest/gtest.h>

using namespace quorlin::swf;

namespace {

TStyleChange StartAt(int32_t x, int32_t y, uint32_t fill1 = 0, uint32_t line = 0) {
    TStyleChange c;
    c.MoveTo = std::pair{x, y};
    if (fill1) c.FillStyle1 = fill1;
    if (line) c.LineStyle = line;
    return c;
}

TDefineMorphShape Morph(int version) {
    TDefineMorphShape m;
    m.Version = version;
    m.Id = 3;
    m.StartBounds = {0, 2000, 0, 2000};
    m.EndBounds = {1000, 4000, 0, 3000};
    if (version == 2) {
        m.StartEdgeBounds = m.StartBounds;
        m.EndEdgeBounds = m.EndBounds;
        m.UsesScalingStrokes = true;
    }
    TMorphFillStyle solid;
    solid.StartColor = {255, 0, 0, 255};
    solid.EndColor = {0, 0, 255, 128};
    TMorphFillStyle gradient;
    gradient.Type = FillType::RadialGradient;
    gradient.StartMatrix = TMatrix::Make(0.1, 0.1, 0, 1000, 1000);
    gradient.EndMatrix = TMatrix::Make(0.3, 0.2, 90, 3000, 1000);
    gradient.SpreadMode = 1;
    gradient.Gradient = {{0, 100, {0, 0, 0, 255}, {255, 255, 255, 255}}, {255, 200, {9, 9, 9, 9}, {1, 1, 1, 1}}};
    TMorphFillStyle bitmap;
    bitmap.Type = FillType::ClippedBitmap;
    bitmap.BitmapId = 9;
    bitmap.EndMatrix = TMatrix::Make(2, 2, 0, 0, 0);
    m.Fills = {solid, gradient, bitmap};
    if (version == 2) {
        TMorphFillStyle focal = gradient;
        focal.Type = FillType::FocalGradient;
        focal.StartFocalPoint = -0x0100;  // -1.0
        focal.EndFocalPoint = 0x0080;     // 0.5
        m.Fills.push_back(focal);
    }
    TMorphLineStyle line;
    line.StartWidth = 40;
    line.EndWidth = 200;
    line.StartColor = {1, 2, 3, 4};
    line.EndColor = {5, 6, 7, 8};
    m.Lines = {line};
    if (version == 2) {
        TMorphLineStyle look;
        look.StartWidth = 20;
        look.Look.StartCap = LineCap::Square;
        look.Look.Join = LineJoin::Miter;
        look.Look.MiterLimit = 0x0180;
        look.Look.NoVScale = true;
        look.Fill = gradient;
        m.Lines.push_back(look);
    }
    m.StartRecords = {StartAt(0, 0, 1, 1), TStraightEdge{2000, 0}, TCurvedEdge{0, 1000, 0, 1000},
                      TStraightEdge{-2000, 0}, TStraightEdge{0, -2000}};
    m.EndRecords = {StartAt(1000, 0), TStraightEdge{3000, 0}, TStraightEdge{0, 3000}, TCurvedEdge{-1500, 0, -1500, 0},
                    TStraightEdge{0, -3000}};
    return m;
}

TEST(MorphShape, ReadsBackAsWritten) {
    for (int version : {1, 2}) {
        const TDefineMorphShape m = Morph(version);
        const TTag tag = WriteDefineMorphShape(m);
        EXPECT_EQ(tag.Code, uint16_t(version == 1 ? TagCode::DefineMorphShape : TagCode::DefineMorphShape2));
        EXPECT_EQ(ReadDefineMorphShape(tag), m) << "version " << version;
    }
}

TEST(MorphShape, DamagedTagsAreErrors) {
    const TTag whole = WriteDefineMorphShape(Morph(2));
    for (size_t cut = 0; cut < whole.Body.size(); ++cut) {
        TTag part = whole;
        part.Body.resize(cut);
        EXPECT_THROW(ReadDefineMorphShape(part), TSwfError) << "cut at " << cut;
    }
    // The offset to the end outline lies past the tag, or back inside the start outline.
    const TDefineMorphShape m = Morph(2);
    TByteWriter head;  // id, the four rects and the flags come first
    head.U16(m.Id);
    for (const TRect& r : {m.StartBounds, m.EndBounds, m.StartEdgeBounds, m.EndEdgeBounds}) WriteRect(head, r);
    head.U8(0);
    const size_t offsetAt = head.Size();
    for (uint32_t offset : {0xFFFFFFF0u, 3u}) {
        TTag lying = whole;
        for (int i = 0; i < 4; ++i) lying.Body[offsetAt + size_t(i)] = uint8_t(offset >> (8 * i));
        EXPECT_THROW(ReadDefineMorphShape(lying), TSwfError) << offset;
    }
    // Bounded records: the two outlines together.
    EXPECT_THROW(ReadDefineMorphShape(whole, 6), TSwfError);
    EXPECT_NO_THROW(ReadDefineMorphShape(whole, 11));
    // An outline that brings new styles.
    TDefineMorphShape restyled = Morph(1);
    TStyleChange change;
    change.NewStyles = TShapeStyles{};
    restyled.StartRecords.push_back(change);
    EXPECT_THROW(WriteDefineMorphShape(restyled), TSwfError);
}

TEST(MorphShape, EdgesBlendAtTheRatio) {
    const TDefineMorphShape m = Morph(1);
    const TShapeGeometry start = MorphEdges(m, 0), half = MorphEdges(m, 32768), end = MorphEdges(m, 65535);
    ASSERT_EQ(start.Edges.size(), 4u);
    ASSERT_EQ(end.Edges.size(), 4u);
    EXPECT_EQ(start.Edges[0].X1, 2000);
    EXPECT_EQ(end.Edges[0].X1, 4000);
    EXPECT_EQ(half.Edges[0].X0, 500);
    EXPECT_EQ(half.Edges[0].X1, 3000);
    // A straight edge against a curve: a curve, its control half way along the straight one.
    EXPECT_TRUE(start.Edges[1].Curved);
    EXPECT_EQ(start.Edges[1].ControlX, 2000);
    EXPECT_EQ(start.Edges[1].ControlY, 1000);
    EXPECT_TRUE(end.Edges[1].Curved);
    EXPECT_EQ(end.Edges[1].ControlY, 1500);
    EXPECT_TRUE(half.Edges[2].Curved);
    EXPECT_EQ(half.Edges[2].ControlX, 1750);  // (1000 + 2500) / 2
    EXPECT_EQ(half.Edges[0].FillStyle1, 1u);  // the start outline's styles
    EXPECT_EQ(half.Edges[3].LineStyle, 1u);

    TDefineMorphShape unpaired = m;
    unpaired.EndRecords.pop_back();
    try {
        MorphEdges(unpaired, 0);
        FAIL() << "outlines of 4 and 3 edges paired";
    } catch (const TSwfError& e) {
        EXPECT_NE(std::string(e.what()).find("4 edges"), std::string::npos) << e.what();
    }
}

TEST(MorphShape, StylesBlendAtTheRatio) {
    const TDefineMorphShape m = Morph(2);
    const TShapeStyles start = MorphStyles(m, 0), half = MorphStyles(m, 32768), end = MorphStyles(m, 65535);
    EXPECT_EQ(start.Fills[0].Color, (TRgba{255, 0, 0, 255}));
    EXPECT_EQ(end.Fills[0].Color, (TRgba{0, 0, 255, 128}));
    EXPECT_EQ(half.Fills[0].Color, (TRgba{127, 0, 128, 191}));
    const TGradient& g = half.Fills[1].Gradient;
    ASSERT_EQ(g.Records.size(), 2u);
    EXPECT_EQ(g.Records[0].Ratio, 50);
    EXPECT_EQ(g.Records[0].Color, (TRgba{128, 128, 128, 255}));
    EXPECT_EQ(g.Records[1].Ratio, 227);  // 32768 is a little past half way
    EXPECT_EQ(g.SpreadMode, 1);
    EXPECT_EQ(half.Fills[1].Matrix.TranslateX, 2000);
    EXPECT_EQ(end.Fills[1].Matrix, m.Fills[1].EndMatrix);
    EXPECT_EQ(half.Fills[2].BitmapId, 9);
    // The focus moves from one end's to the other's with the rest of the gradient.
    EXPECT_EQ(start.Fills[3].Gradient.FocalPoint, -0x0100);
    EXPECT_EQ(half.Fills[3].Gradient.FocalPoint, -0x0040);
    EXPECT_EQ(end.Fills[3].Gradient.FocalPoint, 0x0080);
    EXPECT_EQ(half.Lines[0].Width, 120);
    EXPECT_EQ(half.Lines[0].Color, (TRgba{3, 4, 5, 6}));
    EXPECT_EQ(half.Lines[1].StartCap, LineCap::Square);
    EXPECT_EQ(half.Lines[1].MiterLimit, 0x0180);
    EXPECT_TRUE(half.Lines[1].NoVScale);
    ASSERT_TRUE(half.Lines[1].Fill.has_value());
    EXPECT_EQ(half.Lines[1].Fill->Type, FillType::RadialGradient);
}

}  // namespace
