// DefineShape4: its edge bounds and flags, and LINESTYLE2 with caps, joins, scaling and a
// fill in place of the colour, read back as written and from bytes laid out by hand.

#include "player/swf/Shape.h"
#include "player/swf/SwfError.h"
#include "player/swf/TagCode.h"

#include <gtest/gtest.h>

using namespace quorlin::swf;

namespace {

TDefineShape Shape4() {
    TDefineShape s;
    s.Version = 4;
    s.Id = 7;
    s.Bounds = {-200, 4200, -200, 2200};
    s.EdgeBounds = {0, 4000, 0, 2000};
    s.UsesFillWindingRule = true;
    s.UsesNonScalingStrokes = true;
    TFillStyle solid;
    solid.Color = {1, 2, 3, 128};
    s.Styles.Fills = {solid};
    TLineStyle miter;
    miter.Width = 400;
    miter.Color = {10, 20, 30, 40};
    miter.StartCap = LineCap::None;
    miter.EndCap = LineCap::Square;
    miter.Join = LineJoin::Miter;
    miter.MiterLimit = 0x0280;
    miter.NoHScale = miter.PixelHinting = miter.NoClose = true;
    TLineStyle filled;
    filled.Width = 60;
    filled.Join = LineJoin::Bevel;
    filled.NoVScale = true;
    TFillStyle gradient;
    gradient.Type = FillType::FocalGradient;
    gradient.Gradient.SpreadMode = 2;
    gradient.Gradient.InterpolationMode = 1;
    gradient.Gradient.FocalPoint = -128;
    gradient.Gradient.Records = {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}};
    filled.Fill = gradient;
    s.Styles.Lines = {miter, filled};
    TStyleChange start;
    start.MoveTo = std::pair{0, 0};
    start.FillStyle1 = 1;
    start.LineStyle = 2;
    TStyleChange restyle;
    restyle.NewStyles = TShapeStyles{{}, {miter}};
    restyle.LineStyle = 1;
    s.Records = {start, TStraightEdge{4000, 0}, TCurvedEdge{0, 1000, -4000, 1000}, restyle, TStraightEdge{0, -2000}};
    return s;
}

TEST(DefineShape4, ReadsBackAsWritten) {
    const TDefineShape s = Shape4();
    const TTag tag = WriteDefineShape(s);
    EXPECT_EQ(tag.Code, uint16_t(TagCode::DefineShape4));
    EXPECT_EQ(ReadDefineShape(tag), s);
}

TEST(DefineShape4, LineStyleBitsAsTheFormatLaysThemOut) {
    TDefineShape s;
    s.Version = 4;
    s.Bounds = s.EdgeBounds = {0, 0, 0, 0};
    s.Styles.Lines = {Shape4().Styles.Lines[0]};
    const TTag tag = WriteDefineShape(s);
    // id, two empty rects (one-bit fields), no flags, no fills, one line style
    const std::vector<uint8_t> expected = {0x00, 0x00, 0x08, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01,
                                           0x90, 0x01,  // width
                                           0x65,        // start cap none, miter, no fill, no h scale, hinting
                                           0x06,        // no close, end cap square
                                           0x80, 0x02,  // miter limit 2.5
                                           10,   20,   30, 40};
    ASSERT_GE(tag.Body.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(tag.Body.begin(), tag.Body.begin() + std::ptrdiff_t(expected.size())), expected);
}

TEST(DefineShape4, TruncatedTagIsAnError) {
    const TTag whole = WriteDefineShape(Shape4());
    for (size_t cut = 0; cut < whole.Body.size(); ++cut) {
        TTag part = whole;
        part.Body.resize(cut);
        EXPECT_THROW(ReadDefineShape(part), TSwfError) << "cut at " << cut;
    }
}

}  // namespace
