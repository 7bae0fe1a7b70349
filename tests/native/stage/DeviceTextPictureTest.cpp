// Text in device fonts drawn: edit texts and a static text whose fonts have no outlines
// (or whose fields do not use them) are drawn in the player's own fonts, as shapes. Each
// picture is read for its ink: where it lies, and that every inked pixel is the text's
// colour laid over the background at some coverage.

#include <gtest/gtest.h>

#include "player/swf/EditText.h"
#include "player/swf/PlaceObject.h"
#include "player/swf/Text.h"
#include "tests/native/runtime/RuntimeFixture.h"
#include "tests/native/stage/TextPicture.h"
#include "tests/support/TextFixtures.h"

#include <cstdlib>

using namespace quorlin;
using namespace quorlin::runtime::test;
using quorlin::render::TMoviePlayback;
using quorlin::render::TPixmap;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x008000, kBlue = 0x0000FF;

using TPicture = render::testing::TTextPicture;

struct TInk {
    int XMin = 10000, YMin = 10000, XMax = -1, YMax = -1;
    int Pixels = 0, Solid = 0;  // inked pixels, and those of the colour itself
    int Stray = 0;              // inked pixels that are no mix of colour and white
    int Width() const { return XMax - XMin + 1; }
};

// The pixels that differ from white, each checked to be white and color mixed.
TInk InkOf(const TPicture& p, uint32_t color) {
    TInk ink;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 550; ++x) {
            const uint32_t rgb = p.Rgb(x, y);
            if (rgb == kWhite) continue;
            ++ink.Pixels;
            ink.XMin = std::min(ink.XMin, x);
            ink.XMax = std::max(ink.XMax, x);
            ink.YMin = std::min(ink.YMin, y);
            ink.YMax = std::max(ink.YMax, y);
            if (rgb == color) ++ink.Solid;
            // The coverage from the channel that moved most, then every channel from it.
            double coverage = 0;
            for (int shift : {16, 8, 0}) {
                const int c = int(color >> shift & 0xFF);
                if (c != 255) coverage = std::max(coverage, (255.0 - int(rgb >> shift & 0xFF)) / (255 - c));
            }
            for (int shift : {16, 8, 0}) {
                const double want = 255 - coverage * (255 - int(color >> shift & 0xFF));
                if (std::abs(want - int(rgb >> shift & 0xFF)) > 3) {
                    ++ink.Stray;
                    break;
                }
            }
        }
    return ink;
}

swf::TRgba Rgba(uint32_t c) { return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255}; }

// A font with a name and a code table but no outlines: the movie asks for a device font.
swf::TDefineFont DeviceFont(uint16_t id, const std::string& name, std::vector<uint16_t> codes = {}) {
    swf::TDefineFont f;
    f.Version = 2;
    f.Id = id;
    f.Name = name;
    f.Codes = std::move(codes);
    f.Glyphs.resize(f.Codes.size());
    return f;
}

// A field of 200 x 60 pixels with text in a font of fontId (0: none) at 40 pixels.
swf::TTag Field(uint16_t fontId, uint32_t color, const std::string& text, bool outlines = false) {
    swf::TDefineEditText e;
    e.Id = 3;
    e.Bounds = {0, 4000, 0, 1200};
    e.ReadOnly = true;
    e.UseOutlines = outlines;
    if (fontId) e.FontId = fontId;
    e.FontHeight = 800;
    e.TextColor = Rgba(color);
    e.InitialText = text;
    return swf::WriteDefineEditText(e);
}

swf::TTag PlaceAt(double x, double y, double scale = 1, std::optional<swf::TColorTransform> cx = {},
                  double degrees = 0) {
    swf::TPlaceObject2 p;
    p.Depth = 1;
    p.CharacterId = 3;
    p.Matrix = swf::TMatrix::Make(scale, scale, degrees, int32_t(x * 20), int32_t(y * 20));
    p.ColorTransform = cx;
    return swf::WritePlaceObject2(p);
}

// Red static text at 40 pixels in font 1, its bounds 100 x 50 pixels and its baseline 40
// down; each glyph entry indexes the font's code table and advances 30 pixels.
swf::TTag RedStaticText(std::vector<uint32_t> glyphIndices) {
    swf::TDefineText t;
    t.Id = 3;
    t.Bounds = {0, 2000, 0, 1000};
    swf::TTextRecord r;
    r.FontId = 1;
    r.Height = 800;
    r.Color = Rgba(kRed);
    r.XOffset = 0;
    r.YOffset = 800;
    for (const uint32_t index : glyphIndices) r.Glyphs.push_back({index, 600});
    t.Records = {r};
    return swf::WriteDefineText(t);
}

// A font that names _serif and has codes for H and I but no outlines.
swf::TTag SerifWithoutOutlines() { return swf::WriteDefineFont(DeviceFont(1, "_serif", {'H', 'I'})); }

}  // namespace

TEST(DeviceTextPicture, FieldsDrawInkInTheirColourWithinTheirBox) {
    struct TCase {
        const char* Name;
        TTags Tags;
        uint32_t Color;
    };
    const std::vector<TCase> cases = {
        {"_sans", {swf::WriteDefineFont(DeviceFont(1, "_sans")), Field(1, kRed, "HIH"), PlaceAt(50, 50)}, kRed},
        {"_serif", {swf::WriteDefineFont(DeviceFont(1, "_serif")), Field(1, kBlue, "HIH"), PlaceAt(50, 50)}, kBlue},
        {"_typewriter", {swf::WriteDefineFont(DeviceFont(1, "_typewriter")), Field(1, kGreen, "HIH"), PlaceAt(50, 50)},
         kGreen},
        {"a named font the movie does not embed",
         {swf::WriteDefineFont(DeviceFont(1, "Some Face")), Field(1, kRed, "HIH"), PlaceAt(50, 50)}, kRed},
        {"an embedded font the field does not use",
         {swf::WriteDefineFont(testsupport::SquareTriangleFont(1, 2)), Field(1, kBlue, "STS"), PlaceAt(50, 50)}, kBlue},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TInk ink = InkOf(TPicture(c.Tags), c.Color);
        // Three 40-pixel capitals: well inked, some pixels wholly covered, all of them
        // inside the box (x 50..250, y 50..110) past its gutter of 2 pixels.
        EXPECT_GT(ink.Pixels, 300);
        EXPECT_GT(ink.Solid, 100);
        EXPECT_EQ(ink.Stray, 0);
        EXPECT_GE(ink.XMin, 52);
        EXPECT_GE(ink.YMin, 52);
        EXPECT_LE(ink.XMax, 248);
        EXPECT_LE(ink.YMax, 108);
        // The capitals stand on a baseline at the font's ascent (0.8 to 0.95 of the size)
        // below the gutter.
        EXPECT_GE(ink.YMax, 52 + 32);
        EXPECT_LE(ink.YMax, 52 + 38);
        EXPECT_GT(ink.Width(), 60);
    }
}

TEST(DeviceTextPicture, FieldWithoutAFontDrawsInTheDefaultFace) {
    // No font: 12 pixels in the default face, black.
    const TInk ink = InkOf(TPicture({Field(0, 0x000000, "Hello"), PlaceAt(50, 50)}), 0x000000);
    EXPECT_GT(ink.Pixels, 40);
    EXPECT_EQ(ink.Stray, 0);
    EXPECT_GE(ink.XMin, 52);
    EXPECT_LE(ink.XMax, 52 + 40);
    EXPECT_GE(ink.YMin, 52);
    EXPECT_LE(ink.YMax, 52 + 14);
}

TEST(DeviceTextPicture, TransformsAndColourTransformsApplyAsToShapes) {
    auto tags = [](double scale, std::optional<swf::TColorTransform> cx) {
        return TTags{swf::WriteDefineFont(DeviceFont(1, "_sans")), Field(1, kRed, "HIH"), PlaceAt(20, 20, scale, cx)};
    };
    const TInk plain = InkOf(TPicture(tags(1, {})), kRed);
    const TInk doubled = InkOf(TPicture(tags(2, {})), kRed);
    EXPECT_EQ(doubled.Stray, 0);
    EXPECT_NEAR(doubled.Width(), 2 * plain.Width(), 2);
    EXPECT_NEAR(doubled.XMin - 20, 2 * (plain.XMin - 20), 2);
    // Red into blue: no red left, blue where the red was.
    swf::TColorTransform toBlue;
    toBlue.RedMult = 0;
    toBlue.BlueAdd = 255;
    const TInk blue = InkOf(TPicture(tags(1, toBlue)), kBlue);
    EXPECT_EQ(blue.Stray, 0);
    EXPECT_EQ(blue.Pixels, plain.Pixels);
    EXPECT_EQ(blue.Solid, plain.Solid);
}

TEST(DeviceTextPicture, StaticTextInAFontWithoutOutlines) {
    // "HI" placed at (50, 50); the third glyph entry is past the code table: nothing.
    const TInk ink = InkOf(TPicture({SerifWithoutOutlines(), RedStaticText({0, 1, 5}), PlaceAt(50, 50)}), kRed);
    EXPECT_GT(ink.Solid, 100);
    EXPECT_EQ(ink.Stray, 0);
    // The H from x 50, the I from 80 (30 pixels on), nothing at 110; capitals on the baseline at y 90.
    EXPECT_GE(ink.XMin, 50);
    EXPECT_LE(ink.XMin, 53);
    EXPECT_GT(ink.XMax, 80);
    EXPECT_LT(ink.XMax, 100);
    EXPECT_NEAR(ink.YMax, 89, 1);
    EXPECT_NEAR(ink.YMin, 90 - 27, 2);
}

TEST(DeviceTextPicture, TurnedFieldShowsOnlyTextInEmbeddedOutlines) {
    // A bordered field turned 30 degrees: its border is drawn either way, its red text only
    // when it comes from the movie's outlines; device text is drawn upright or not at all.
    auto tags = [](bool outlines) {
        swf::TDefineEditText e;
        e.Id = 3;
        e.Bounds = {0, 4000, 0, 1200};
        e.ReadOnly = true;
        e.Border = true;
        e.UseOutlines = outlines;
        e.FontId = 1;
        e.FontHeight = 800;
        e.TextColor = Rgba(kRed);
        e.InitialText = "STS";
        swf::TPlaceObject2 p;
        p.Depth = 1;
        p.CharacterId = 3;
        p.Matrix = swf::TMatrix::Make(1, 1, 30, 2000, 1000);
        return TTags{swf::WriteDefineFont(testsupport::SquareTriangleFont(1, 2)), swf::WriteDefineEditText(e),
                     swf::WritePlaceObject2(p)};
    };
    auto count = [](const TPicture& p) {
        int red = 0, grey = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 550; ++x) {
                const uint32_t rgb = p.Rgb(x, y);
                const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF);
                if (r - g > 40) ++red;
                else if (rgb != kWhite) ++grey;
            }
        return std::pair{red, grey};
    };
    const auto [deviceRed, deviceBorder] = count(TPicture(tags(false)));
    const auto [embeddedRed, embeddedBorder] = count(TPicture(tags(true)));
    EXPECT_EQ(deviceRed, 0);
    EXPECT_GT(embeddedRed, 300);
    EXPECT_GT(deviceBorder, 400);  // four sides of 200 and 60 pixels
    EXPECT_GT(embeddedBorder, 400);
}

TEST(DeviceTextPicture, AlphaLeavesDeviceTextOpaque) {
    // A field placed at a quarter alpha: device text is drawn as the system draws it,
    // opaque, in the transform's colours; text from the movie's outlines fades.
    swf::TColorTransform quarter;
    quarter.AlphaMult = 64;
    const TInk device = InkOf(TPicture({swf::WriteDefineFont(DeviceFont(1, "_sans")), Field(1, kRed, "HIH"),
                                        PlaceAt(50, 50, 1, quarter)}),
                              kRed);
    EXPECT_GT(device.Solid, 100);
    EXPECT_EQ(device.Stray, 0);
    const TInk embedded = InkOf(TPicture({swf::WriteDefineFont(testsupport::SquareTriangleFont(1, 2)),
                                          Field(1, kRed, "STS", true), PlaceAt(50, 50, 1, quarter)}),
                                kRed);
    EXPECT_GT(embedded.Pixels, 300);
    EXPECT_EQ(embedded.Solid, 0);
}

TEST(DeviceTextPicture, TurnedStaticTextInADeviceFontIsNotDrawn) {
    // "HI" in a font without outlines, turned by the angle: drawn upright only.
    for (const double degrees : {0.0, 30.0}) {
        const TInk ink =
            InkOf(TPicture({SerifWithoutOutlines(), RedStaticText({0, 1}), PlaceAt(100, 100, 1, {}, degrees)}), kRed);
        EXPECT_EQ(ink.Pixels > 100, degrees == 0) << degrees;
    }
}
