// The device fonts over FreeType: the files the build ships, read through the set that
// maps face names to them; glyph outlines, advances and kerning in font units; the
// bounded outline cache; and fonts that are missing or not fonts at all.

#include <gtest/gtest.h>

#include "player/fonts/DeviceFonts.h"
#include "player/fonts/FontError.h"
#include "player/fonts/GlyphCache.h"

#include <algorithm>
#include <cstdlib>

using namespace quorlin::fonts;

namespace {

TDeviceFonts& Shipped() {
    static TDeviceFonts fonts(DirectorySource(QUORLIN_NATIVE_DIR "/../fonts"));
    return fonts;
}

struct TBox {
    double XMin = 1e9, YMin = 1e9, XMax = -1e9, YMax = -1e9;
};

TBox BoxOf(const TGlyphOutline& outline) {
    TBox b;
    for (const TOutlineSegment& s : outline.Segments) {
        b.XMin = std::min(b.XMin, s.X);
        b.XMax = std::max(b.XMax, s.X);
        b.YMin = std::min(b.YMin, s.Y);
        b.YMax = std::max(b.YMax, s.Y);
    }
    return b;
}

}  // namespace

TEST(DeviceFonts, NamesMapToTheThreeFamilies) {
    struct TCase {
        const char* Name;
        TFamily Family;
    };
    for (const TCase& c : std::vector<TCase>{{"_sans", TFamily::Sans},
                                             {"_serif", TFamily::Serif},
                                             {"_typewriter", TFamily::Mono},
                                             {"_TYPEWRITER", TFamily::Mono},
                                             {"Times New Roman", TFamily::Serif},
                                             {"Courier New", TFamily::Mono},
                                             {"Arial", TFamily::Sans},
                                             {"No Such Face", TFamily::Sans},
                                             {"", TFamily::Sans}}) {
        EXPECT_EQ(FamilyOf(c.Name), c.Family) << c.Name;
    }
}

TEST(DeviceFonts, ShippedFamiliesReadWithTheirMetrics) {
    for (TFamily family : {TFamily::Sans, TFamily::Serif, TFamily::Mono}) {
        SCOPED_TRACE(FileOf(family));
        const TDeviceFont* font = Shipped().Family(family);
        ASSERT_NE(font, nullptr);
        EXPECT_GT(font->UnitsPerEm(), 0);
        // A Latin font's ascent and descent share most of the EM between them.
        EXPECT_GT(font->Ascent(), font->UnitsPerEm() * 0.6);
        EXPECT_GT(font->Descent(), font->UnitsPerEm() * 0.1);
        EXPECT_LT(font->Ascent() + font->Descent(), font->UnitsPerEm() * 1.5);
        EXPECT_NE(font->Glyph('A'), 0u);
        EXPECT_EQ(font->Glyph(0x10FFFE), 0u);  // a noncharacter no font has
    }
}

TEST(DeviceFonts, OutlinesSitOnTheBaseline) {
    const TDeviceFont* font = Shipped().Family(TFamily::Sans);
    ASSERT_NE(font, nullptr);
    const uint32_t H = font->Glyph('H'), p = font->Glyph('p'), space = font->Glyph(' ');
    const TBox h = BoxOf(*font->Outline(H));
    // A capital stands on the baseline, under the ascent, within its advance.
    EXPECT_NEAR(h.YMin, 0, 1);
    EXPECT_GT(h.YMax, font->UnitsPerEm() * 0.6);
    EXPECT_LT(h.YMax, font->Ascent());
    EXPECT_GE(h.XMin, 0);
    EXPECT_LE(h.XMax, font->Advance(H));
    // A descender goes below it; a space has no outline but an advance.
    EXPECT_LT(BoxOf(*font->Outline(p)).YMin, -font->UnitsPerEm() * 0.1);
    EXPECT_TRUE(font->Outline(space)->Segments.empty());
    EXPECT_GT(font->Advance(space), 0);
    // Every contour begins with a move.
    EXPECT_EQ(font->Outline(H)->Segments.front().Kind, TOutlineSegment::Move);
    // A glyph past the font's last is empty, not an error.
    EXPECT_TRUE(font->Outline(1000000)->Segments.empty());
}

TEST(DeviceFonts, MadeUpBoldIsWiderAndItalicLeans) {
    const TDeviceFont* font = Shipped().Family(TFamily::Sans);
    ASSERT_NE(font, nullptr);
    const uint32_t l = font->Glyph('l');
    const TBox regular = BoxOf(*font->Outline(l));
    const TBox bold = BoxOf(*font->Outline(l, {true, false}));
    const TBox italic = BoxOf(*font->Outline(l, {false, true}));
    EXPECT_GT(bold.XMax - bold.XMin, regular.XMax - regular.XMin);
    EXPECT_GT(font->Advance(l, {true, false}), font->Advance(l));
    // The top of the stem moves right by the slant of its height.
    EXPECT_NEAR(italic.XMax - regular.XMax, regular.YMax * TDeviceFont::kItalicSlant, 2);
    EXPECT_EQ(font->Advance(l, {false, true}), font->Advance(l));
}

TEST(DeviceFonts, TypewriterGlyphsShareOneAdvance) {
    const TDeviceFont* mono = Shipped().Family(TFamily::Mono);
    const TDeviceFont* sans = Shipped().Family(TFamily::Sans);
    ASSERT_NE(mono, nullptr);
    const double advance = mono->Advance(mono->Glyph('i'));
    EXPECT_GT(advance, 0);
    for (char c : std::string("W.m 0_@"))
        EXPECT_EQ(mono->Advance(mono->Glyph(uint32_t(c))), advance) << c;
    EXPECT_LT(sans->Advance(sans->Glyph('i')), sans->Advance(sans->Glyph('W')));
}

TEST(DeviceFonts, KerningOfAPairIsInFontUnits) {
    const TDeviceFont* sans = Shipped().Family(TFamily::Sans);
    ASSERT_NE(sans, nullptr);
    // Either the font kerns "AV" closer or it kerns nothing; never apart, never absurdly.
    const double av = sans->Kerning(sans->Glyph('A'), sans->Glyph('V'));
    EXPECT_LE(av, 0);
    EXPECT_GT(av, -sans->UnitsPerEm() / 2);
    EXPECT_EQ(sans->Kerning(sans->Glyph('H'), sans->Glyph('H')), 0);
}

TEST(DeviceFonts, OutlineCacheStaysWithinItsBound) {
    const std::vector<uint8_t> bytes = DirectorySource(QUORLIN_NATIVE_DIR "/../fonts")(FileOf(TFamily::Serif));
    constexpr size_t kBound = 16 * 1024;
    TDeviceFont font("serif", bytes, kBound);
    const auto first = font.Outline(font.Glyph('a'));
    for (uint32_t code = 'A'; code <= 'z'; ++code) {
        font.Outline(font.Glyph(code));
        font.Outline(font.Glyph(code), {true, true});
        EXPECT_LE(font.CachedBytes(), kBound);
    }
    EXPECT_GT(font.CachedGlyphs(), 1u);
    // An outline the cache let go is still whole for whoever holds it, and made again alike.
    const auto again = font.Outline(font.Glyph('a'));
    ASSERT_EQ(again->Segments.size(), first->Segments.size());
    EXPECT_EQ(again->Segments.back().X, first->Segments.back().X);
}

TEST(DeviceFonts, GlyphCacheLetsTheLeastRecentGo) {
    auto outline = [](size_t segments) {
        auto o = std::make_shared<TGlyphOutline>();
        o->Segments.resize(segments);
        return std::shared_ptr<const TGlyphOutline>(o);
    };
    const size_t one = outline(10)->Bytes();
    TGlyphCache cache(2 * one);
    cache.Put(1, outline(10));
    cache.Put(2, outline(10));
    EXPECT_NE(cache.Find(1), nullptr);  // 1 is now the most recent
    cache.Put(3, outline(10));
    EXPECT_EQ(cache.Find(2), nullptr);
    EXPECT_NE(cache.Find(1), nullptr);
    EXPECT_NE(cache.Find(3), nullptr);
    // One larger than the bound stays alone.
    cache.Put(4, outline(100));
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_NE(cache.Find(4), nullptr);
}

TEST(DeviceFonts, MissingOrDamagedFontIsAClearErrorOnce) {
    struct TCase {
        const char* Name;
        TFontSource Source;
        const char* Message;
    };
    const std::vector<TCase> cases = {
        {"missing directory", DirectorySource("/nonexistent/fonts"), "/nonexistent/fonts/LiberationMono-Regular.ttf cannot be opened"},
        {"not a font", [](const std::string&) { return std::vector<uint8_t>(4096, 0x5A); }, "is not a font"},
        {"empty file", [](const std::string&) { return std::vector<uint8_t>(); }, "is not a font"},
        {"truncated font",
         [](const std::string& file) {
             auto bytes = DirectorySource(QUORLIN_NATIVE_DIR "/../fonts")(file);
             bytes.resize(64);
             return bytes;
         },
         "is not a font"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDeviceFonts fonts(c.Source);
        try {
            fonts.Family(TFamily::Mono);
            ADD_FAILURE() << "no error";
        } catch (const EFontError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
        // After that, the family is missing without a second error, and text falls back.
        EXPECT_EQ(fonts.Family(TFamily::Mono), nullptr);
        EXPECT_EQ(fonts.Find("_typewriter"), nullptr);
        EXPECT_NE(fonts.LastError().find(c.Message), std::string::npos);
        // A source that has the file is tried again.
        fonts.SetSource(DirectorySource(QUORLIN_NATIVE_DIR "/../fonts"));
        EXPECT_NE(fonts.Find("_typewriter"), nullptr);
    }
}
