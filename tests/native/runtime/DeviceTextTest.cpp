// Text in device fonts without pictures: lines laid out by the shipped fonts' advances,
// kerning and extents; textWidth and textHeight from them; and text that falls back to
// an estimate when the device font cannot be read.

#include <gtest/gtest.h>

#include "player/fonts/DeviceFonts.h"
#include "player/runtime/EditText.h"
#include "player/runtime/TextLayout.h"
#include "tests/native/runtime/RuntimeFixture.h"

#include <numeric>

using namespace quorlin;
using namespace quorlin::runtime;
using namespace quorlin::runtime::test;

namespace {

TTextFormat Face(const std::string& font, double size = 20, bool bold = false, bool italic = false) {
    TTextFormat f;
    f.Font = font;
    f.Size = size;
    f.Bold = bold;
    f.Italic = italic;
    return f;
}

TTextLayout Lay(const std::string& text, const TTextFormat& format, TLayoutBox box = {4000, false, false}) {
    return LayOutText({{text, format}}, box, [](const TTextFormat&) { return nullptr; });
}

// The device font of a family in twips at a size in pixels.
struct TMetrics {
    const fonts::TDeviceFont* Font;
    double Scale;
    double Advance(char c) const { return Font->Advance(Font->Glyph(uint8_t(c))) * Scale; }
    double Kerning(char a, char b) const { return Font->Kerning(Font->Glyph(uint8_t(a)), Font->Glyph(uint8_t(b))) * Scale; }
};

TMetrics Metrics(fonts::TFamily family, double size = 20) {
    const fonts::TDeviceFont* font = fonts::TDeviceFonts::Instance().Family(family);
    return {font, size * 20 / font->UnitsPerEm()};
}

}  // namespace

TEST(DeviceText, LinesAreMeasuredByTheDeviceFont) {
    const TMetrics sans = Metrics(fonts::TFamily::Sans);
    const TTextLayout layout = Lay("AVH", Face("_sans"));
    ASSERT_EQ(layout.Lines.size(), 1u);
    const auto& glyphs = layout.Lines[0].Glyphs;
    ASSERT_EQ(glyphs.size(), 3u);
    for (const TPlacedGlyph& g : glyphs) {
        EXPECT_EQ(g.Font, nullptr);
        EXPECT_TRUE(g.Device);
    }
    // Each glyph at the pen, moved by the pair's kerning.
    EXPECT_DOUBLE_EQ(glyphs[0].X, kTextGutter);
    EXPECT_NEAR(glyphs[1].X, kTextGutter + sans.Advance('A') + sans.Kerning('A', 'V'), 1e-6);
    EXPECT_NEAR(glyphs[2].X, glyphs[1].X + sans.Advance('V') + sans.Kerning('V', 'H'), 1e-6);
    EXPECT_NEAR(layout.TextWidth, glyphs[2].X + sans.Advance('H') - kTextGutter, 1e-6);
    // A line is as tall as the font's ascent and descent; its baseline under the ascent.
    const double ascent = sans.Font->Ascent() * sans.Scale, descent = sans.Font->Descent() * sans.Scale;
    EXPECT_NEAR(layout.TextHeight, ascent + descent, 1e-6);
    EXPECT_NEAR(layout.Lines[0].Baseline, kTextGutter + ascent, 1e-6);
}

TEST(DeviceText, FacesSizesAndStyles) {
    const double sans = Lay("Hamburgefonts", Face("_sans")).TextWidth;
    struct TCase {
        const char* Name;
        TTextFormat Format;
        double Ratio;  // of the width of the same text in regular 20-pixel _sans, or 0: only different
    };
    const std::vector<TCase> cases = {
        {"twice the size, twice the width", Face("_sans", 40), 2},
        {"an unknown name is the sans-serif", Face("No Such Face"), 1},
        {"Arial is the sans-serif", Face("Arial"), 1},
        {"italic leans but keeps its advances", Face("_sans", 20, false, true), 1},
        {"the serif has advances of its own", Face("_serif"), 0},
        {"bold is wider", Face("_sans", 20, true), 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const double width = Lay("Hamburgefonts", c.Format).TextWidth;
        if (c.Ratio) EXPECT_NEAR(width, sans * c.Ratio, 1e-6);
        else EXPECT_GT(std::abs(width - sans), 20);
    }
    EXPECT_GT(Lay("Hamburgefonts", Face("_sans", 20, true)).TextWidth, sans);
}

TEST(DeviceText, TypewriterGlyphsShareOneAdvance) {
    const TMetrics mono = Metrics(fonts::TFamily::Mono);
    const double advance = mono.Advance('i');
    for (const char* text : {"iiiii", "WWWWW", "i.W m"}) {
        SCOPED_TRACE(text);
        const TTextLayout layout = Lay(text, Face("_typewriter"));
        ASSERT_EQ(layout.Lines.size(), 1u);
        const auto& glyphs = layout.Lines[0].Glyphs;
        ASSERT_EQ(glyphs.size(), 5u);
        for (size_t i = 0; i < glyphs.size(); ++i) EXPECT_NEAR(glyphs[i].X, kTextGutter + advance * double(i), 1e-6);
        EXPECT_NEAR(layout.TextWidth, 5 * advance, 1e-6);
    }
}

TEST(DeviceText, WordsWrapByTheDeviceAdvances) {
    // A box that holds "aaaa bbbb" less one advance: the second word goes to a new line,
    // a box just wide enough keeps both on one.
    const TMetrics sans = Metrics(fonts::TFamily::Sans);
    const double words = 4 * sans.Advance('a') + sans.Advance(' ') + 4 * sans.Advance('b');
    const double gutters = 2 * kTextGutter;
    EXPECT_EQ(Lay("aaaa bbbb", Face("_sans"), {words + gutters - sans.Advance('b'), true, true}).Lines.size(), 2u);
    EXPECT_EQ(Lay("aaaa bbbb", Face("_sans"), {words + gutters + 1, true, true}).Lines.size(), 1u);
}

TEST(DeviceText, ScriptsReadTextWidthFromTheDeviceFont) {
    // createTextField's fields show their text in the default device face, as do fields
    // whose format names _typewriter: textWidth grows with the text, in whole pixels.
    TScript s;
    s.Call("", "_root", "createTextField", {S("tf"), N(1), N(0), N(0), N(400), N(40)});
    for (const char* text : {"H", "HH", "HHHH"}) {
        s.Set("tf", "text", S(text));
        s.Trace("tf.textWidth");
    }
    s.New("f", "TextFormat", {S("_typewriter"), N(20)});
    s.Call("", "tf", "setTextFormat", {V("f")});
    s.Trace("tf.textWidth");
    s.Trace("tf.textHeight");
    TRun run(MakeMovie({s.Tag(), Show()}));
    const std::vector<std::string> traces = run.Tick();
    ASSERT_EQ(traces.size(), 5u);
    std::vector<double> w;
    for (const std::string& t : traces) w.push_back(std::stod(t));
    EXPECT_GT(w[0], 0);
    EXPECT_NEAR(w[1], 2 * w[0], 1);
    EXPECT_NEAR(w[2], 4 * w[0], 1);
    const TMetrics mono = Metrics(fonts::TFamily::Mono);
    EXPECT_NEAR(w[3], 4 * mono.Advance('H') / 20, 0.5);
    EXPECT_NEAR(w[4], (mono.Font->Ascent() + mono.Font->Descent()) * mono.Scale / 20, 0.5);
}

TEST(DeviceText, UnreadableDeviceFontFallsBackToAnEstimate) {
    auto& fonts = fonts::TDeviceFonts::Instance();
    if (fonts.Loaded(fonts::TFamily::Serif)) GTEST_SKIP() << "the serif was read earlier in this process";
    fonts.SetSource(fonts::DirectorySource("/nonexistent/fonts"));
    const TTextLayout layout = Lay("ST", Face("_serif"));
    fonts.SetSource(fonts::DirectorySource(QUORLIN_NATIVE_DIR "/../fonts"));
    ASSERT_EQ(layout.Lines.size(), 1u);
    ASSERT_EQ(layout.Lines[0].Glyphs.size(), 2u);
    EXPECT_FALSE(layout.Lines[0].Glyphs[0].Device);  // not drawn
    EXPECT_GT(layout.TextWidth, 0);
    EXPECT_NE(fonts.LastError().find("/nonexistent/fonts/LiberationSerif-Regular.ttf"), std::string::npos)
        << fonts.LastError();
}
