// Texts drawn from embedded glyphs: a static text and edit texts in a font of a square
// ('S') and a triangle ('T'), played and rendered one stage pixel to one output pixel,
// their pixels read where the glyph outlines, the text's matrix and the field's box put them.

#include <gtest/gtest.h>

#include "player/swf/EditText.h"
#include "player/swf/Text.h"
#include "tests/native/runtime/RuntimeFixture.h"
#include "tests/native/stage/TextPicture.h"
#include "tests/support/TextFixtures.h"

using namespace quorlin;
using namespace quorlin::runtime::test;
using quorlin::render::TMoviePlayback;
using quorlin::render::TPixmap;
using quorlin::testsupport::SquareTriangleFont;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kBlack = 0x000000;

using TPicture = render::testing::TTextPicture;

struct TPixel {
    int X, Y;
    uint32_t Rgb;
};

void ExpectPixels(const TPicture& p, const std::vector<TPixel>& pixels) {
    for (const TPixel& px : pixels)
        EXPECT_EQ(p.Rgb(px.X, px.Y), px.Rgb) << "at " << px.X << "," << px.Y;
}

// "ST" at 20 pixels in red, baseline 20 pixels below the text's origin, placed at (50, 50).
swf::TDefineText StText(int version, swf::TMatrix matrix = {}, uint8_t alpha = 255) {
    swf::TDefineText t;
    t.Version = version;
    t.Id = 2;
    t.Bounds = {0, 800, 0, 400};
    t.Matrix = matrix;
    swf::TTextRecord r;
    r.FontId = 1;
    r.Height = 400;
    r.Color = swf::TRgba{255, 0, 0, alpha};
    r.XOffset = 0;
    r.YOffset = 400;
    r.Glyphs = {{0, 400}, {1, 400}};
    t.Records = {r};
    return t;
}

// A read-only field drawn from the outlines of font 1, green at 20 pixels, its box
// width x height twips from its origin.
swf::TDefineEditText GreenField(int32_t width, int32_t height, std::string text) {
    swf::TDefineEditText e;
    e.Id = 3;
    e.Bounds = {0, width, 0, height};
    e.ReadOnly = true;
    e.UseOutlines = true;
    e.FontId = 1;
    e.FontHeight = 400;
    e.TextColor = swf::TRgba{0, 255, 0, 255};
    e.InitialText = std::move(text);
    return e;
}

}  // namespace

TEST(TextPicture, StaticTextDrawsItsGlyphs) {
    // The square covers x 50..70 and y 50..70; the triangle x 70..90 with its apex at (80, 50).
    const std::vector<TPixel> st = {{60, 60, kRed}, {52, 52, kRed}, {80, 55, kRed}, {80, 67, kRed},
                                    {72, 52, kWhite}, {88, 52, kWhite}, {95, 60, kWhite}, {60, 72, kWhite},
                                    {60, 48, kWhite}};
    struct TCase {
        const char* Name;
        int FontVersion, TextVersion;
        swf::TMatrix Matrix;
        uint8_t Alpha;
        std::vector<TPixel> Pixels;
        bool Hints = false;  // the font's align zones and the text's anti-aliasing settings
    };
    const std::vector<TCase> cases = {
        {"DefineFont2", 2, 1, {}, 255, st},
        {"DefineFont glyphs only", 1, 1, {}, 255, st},
        {"DefineFont3 in 20x units", 3, 1, {}, 255, st},
        // Twice as wide: the square covers x 50..90, the triangle 90..130.
        {"text matrix", 2, 1, swf::TMatrix::Make(2, 1, 0, 0, 0), 255,
         {{85, 60, kRed}, {110, 55, kRed}, {95, 52, kWhite}, {135, 60, kWhite}}},
        // DefineText2's alpha: half red over white.
        {"DefineText2 alpha", 2, 2, {}, 128, {{60, 60, 0xFF7F7F}, {95, 60, kWhite}}},
        // Hints for a grid-fitting renderer change nothing here.
        {"DefineFontAlignZones and CSMTextSettings", 3, 1, {}, 255, st, true},
    };
    // Font 1's three glyphs each with two zones (x and y) of 16-bit floats, then text 2's
    // settings: advanced anti-aliasing, grid fit to pixels, thickness and sharpness 0.
    std::vector<uint8_t> zones = {1, 0, 0x40};
    for (int glyph = 0; glyph < 3; ++glyph) {
        zones.insert(zones.end(), {2, 0, 0, 0, 0x3C, 0, 0, 0, 0x3C, 0x03});
    }
    const swf::TTag alignZones{73, zones};
    const swf::TTag textSettings{74, std::vector<uint8_t>{2, 0, 0x48, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTags tags{swf::WriteDefineFont(SquareTriangleFont(1, c.FontVersion))};
        if (c.Hints) tags.push_back(alignZones);
        tags.push_back(swf::WriteDefineText(StText(c.TextVersion, c.Matrix, c.Alpha)));
        if (c.Hints) tags.push_back(textSettings);
        tags.push_back(Place(1, 2, "", swf::TMatrix::Translation(1000, 1000)));
        TPicture picture(std::move(tags));
        for (const TPixel& px : c.Pixels) {
            const uint32_t got = picture.Rgb(px.X, px.Y);
            if (c.Alpha != 255) {
                // Blending rounds either way by one.
                for (int shift : {16, 8, 0})
                    EXPECT_NEAR(int(got >> shift & 0xFF), int(px.Rgb >> shift & 0xFF), 1) << px.X << "," << px.Y;
            } else {
                EXPECT_EQ(got, px.Rgb) << "at " << px.X << "," << px.Y;
            }
        }
    }
}

TEST(TextPicture, EditTextBoxAndGlyphs) {
    // A field of 100 x 50 pixels at (100, 100) with "ST" at 20 pixels in green.
    auto field = [](uint8_t align, bool border) {
        swf::TDefineEditText e;
        e.Id = 3;
        e.Bounds = {0, 2000, 0, 1000};
        e.Border = border;
        e.ReadOnly = true;
        e.UseOutlines = true;
        e.FontId = 1;
        e.FontHeight = 400;
        e.TextColor = swf::TRgba{0, 255, 0, 255};
        e.Layout = swf::TEditTextLayout{align, 0, 0, 0, 0};
        e.InitialText = "ST";
        return swf::WriteDefineEditText(e);
    };
    auto movie = [&](uint8_t align, bool border) {
        return TTags{swf::WriteDefineFont(SquareTriangleFont(1, 2)), field(align, border),
                     Place(1, 3, "", swf::TMatrix::Translation(2000, 2000))};
    };
    {
        SCOPED_TRACE("left, with border and background");
        // The text starts inside a gutter of 2 pixels: the square covers x 102..122 and
        // y 102..122, the baseline at the ascent below the gutter.
        TPicture picture(movie(swf::TextAlign::Left, true), kBlue);
        ExpectPixels(picture, {{100, 100, kBlack}, {150, 100, kBlack}, {199, 149, kBlack}, {100, 130, kBlack},
                               {99, 99, kBlue}, {200, 120, kBlue}, {150, 150, kBlue},
                               {101, 140, kWhite}, {190, 130, kWhite},
                               {112, 112, kGreen}, {103, 121, kGreen}, {132, 118, kGreen}, {124, 104, kWhite}});
    }
    {
        SCOPED_TRACE("right aligned, no border");
        // The triangle ends at the right gutter: x 178..198; the square 158..178.
        TPicture picture(movie(swf::TextAlign::Right, false), kBlue);
        ExpectPixels(picture, {{100, 100, kBlue}, {120, 130, kBlue}, {112, 112, kBlue}, {168, 112, kGreen},
                               {188, 118, kGreen}, {196, 104, kBlue}});
    }
    {
        SCOPED_TRACE("centred");
        // 40 pixels of text in 96: from x 130.
        TPicture picture(movie(swf::TextAlign::Center, false), kBlue);
        ExpectPixels(picture, {{128, 112, kBlue}, {132, 112, kGreen}, {140, 112, kGreen}, {160, 118, kGreen}});
    }
}

TEST(TextPicture, AFieldClipsTextToItsBox) {
    // A field of 50 x 22 pixels at (100, 100) showing "SSSS" at 20 pixels on one line:
    // squares from x 102 every 20 pixels, their bottoms at the baseline (y 122), the last
    // ones past the box's right edge (150), the descent past its bottom (122). What lies
    // past the box is cut off; a field that holds its text is drawn as before.
    auto field = [](uint16_t height, const char* text) {
        swf::TDefineEditText e = GreenField(1000, height, text);
        return TTags{swf::WriteDefineFont(SquareTriangleFont(1, 2)), swf::WriteDefineEditText(e),
                     Place(1, 3, "", swf::TMatrix::Translation(2000, 2000))};
    };
    TPicture clipped(field(440, "SSSS"), kBlue);
    ExpectPixels(clipped, {{112, 112, kGreen}, {145, 112, kGreen}, {149, 112, kGreen}, {150, 112, kBlue},
                           {155, 112, kBlue}, {170, 112, kBlue}});
    TPicture clippedBelow(field(400, "S"), kBlue);
    ExpectPixels(clippedBelow, {{112, 112, kGreen}, {112, 119, kGreen}, {112, 120, kBlue}, {112, 121, kBlue}});
    TPicture held(field(600, "SS"), kBlue);
    ExpectPixels(held, {{112, 112, kGreen}, {141, 121, kGreen}, {143, 112, kBlue}});
}

TEST(TextPicture, HScrollShiftsTheTextLeftInsideTheBox) {
    // The field of the clipping case, "SSTS" in it, scrolled 30 pixels: the text starts at
    // x 72, so the second square covers 92..112, the triangle 112..132 (its point at the
    // top right) and the last square 132..152, cut at the box's edge (150). Nothing shows
    // left of the box.
    swf::TDefineEditText e = GreenField(1000, 440, "SSTS");
    TPicture picture({swf::WriteDefineFont(SquareTriangleFont(1, 2)), swf::WriteDefineEditText(e),
                      Place(1, 3, "tf", swf::TMatrix::Translation(2000, 2000)),
                      TScript().Set("tf", "hscroll", N(30)).Tag()},
                     kBlue);
    ExpectPixels(picture, {{95, 112, kBlue}, {101, 112, kGreen}, {111, 112, kGreen}, {114, 104, kBlue},
                           {130, 120, kGreen}, {140, 112, kGreen}, {149, 112, kGreen}, {151, 112, kBlue}});
}

TEST(TextPicture, AStyleSheetColoursAndSpacesTheHtmlItLaysOut) {
    // An HTML field at (100, 100) with "SS" in green; a sheet set by the frame's script
    // makes paragraphs red with 10 pixels after each letter: the squares at x 102..122
    // and 132..152 in place of 102..142 side by side.
    swf::TDefineEditText e = GreenField(2000, 1000, "<p>SS</p>");
    e.Html = true;
    TScript script;
    script.A.Push({S("css"), swf::TPushValue::Int(0), S("TextField")}).Op(swf::ActionCode::GetVariable)
        .Push({S("StyleSheet")}).Op(swf::ActionCode::NewMethod).Op(swf::ActionCode::SetVariable);
    script.Call("", "css", "parseCSS", {S("p { color: #FF0000; letter-spacing: 10px }")});
    script.Set("tf", "styleSheet", V("css"));
    TPicture picture({swf::WriteDefineFont(SquareTriangleFont(1, 2)), swf::WriteDefineEditText(e),
                      Place(1, 3, "tf", swf::TMatrix::Translation(2000, 2000)), script.Tag()},
                     kBlue);
    ExpectPixels(picture, {{112, 112, kRed}, {127, 112, kBlue}, {140, 112, kRed}, {155, 112, kBlue}});
}

TEST(TextPicture, ListItemDrawsItsBulletBeforeItsText) {
    // An HTML field at (100, 100) with one list item, "S" at 20 pixels, in a font whose
    // bullet is a square of half an em with half an em's advance.
    swf::TDefineFont font = SquareTriangleFont(1, 2);
    font.Glyphs.push_back(testsupport::Polygon({{0, -512}, {512, -512}, {512, 0}, {0, 0}}));
    font.Codes.push_back(0x2022);
    font.Layout->Advances.push_back(512);
    font.Layout->Bounds.push_back({0, 512, -512, 0});
    swf::TDefineEditText e = GreenField(2000, 1000, "<li>S</li>");
    e.Html = true;
    TPicture picture({swf::WriteDefineFont(font), swf::WriteDefineEditText(e),
                      Place(1, 3, "", swf::TMatrix::Translation(2000, 2000))},
                     kBlue);
    // The bullet sits in the gutter's corner on the baseline (y 122): x 102..112, y 112..122.
    // The text follows the bullet's advance (10) and a space (20): the square at x 132..152.
    ExpectPixels(picture, {{107, 117, kGreen}, {107, 106, kBlue}, {125, 112, kBlue}, {142, 112, kGreen},
                           {150, 104, kGreen}, {156, 112, kBlue}});
}

// The focused field's selection is drawn black behind white glyphs; with nothing
// selected, an input field shows its caret, a black line one pixel wide.
TEST(TextPicture, FocusedFieldShowsItsSelectionAndCaret) {
    auto movie = [](double begin, double end) {
        swf::TDefineEditText e = GreenField(2000, 1000, "ST");
        e.ReadOnly = false;
        TScript s;
        s.Call("", "Selection", "setFocus", {S("f")}).Call("", "Selection", "setSelection", {N(begin), N(end)});
        return TTags{swf::WriteDefineFont(SquareTriangleFont(1, 2)), swf::WriteDefineEditText(e),
                     Place(1, 3, "f", swf::TMatrix::Translation(2000, 2000)), s.Tag()};
    };
    {
        SCOPED_TRACE("both letters selected");
        // The box of the selection: x 102..142, from the ascent (y 102) to the descent (127).
        TPicture picture(movie(0, 2), kBlue);
        ExpectPixels(picture, {{112, 112, kWhite}, {124, 104, kBlack}, {112, 125, kBlack}, {140, 125, kBlack},
                               {132, 118, kWhite}, {145, 112, kBlue}, {101, 112, kBlue}});
    }
    {
        SCOPED_TRACE("the caret after the square");
        TPicture picture(movie(1, 1), kBlue);
        ExpectPixels(picture, {{112, 112, kGreen}, {122, 125, kBlack}, {122, 104, kBlack}, {124, 125, kBlue},
                               {132, 118, kGreen}});
    }
}
