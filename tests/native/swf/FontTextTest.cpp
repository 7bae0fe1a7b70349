#include "player/swf/EditText.h"
#include "player/swf/Font.h"
#include "player/swf/SwfError.h"
#include "player/swf/Text.h"
#include "tests/support/TextFixtures.h"

#include <gtest/gtest.h>

using namespace quorlin::swf;
using quorlin::testsupport::SquareTriangleFont;

namespace {

TDefineText TwoRecordText(int version) {
    TDefineText t;
    t.Version = version;
    t.Id = 7;
    t.Bounds = {0, 4000, -500, 100};
    t.Matrix = TMatrix::Make(1.5, 1.0, 0, 100, 200);
    TTextRecord first;
    first.FontId = 1;
    first.Height = 400;
    first.Color = TRgba{10, 20, 30, version == 2 ? uint8_t(128) : uint8_t(255)};
    first.XOffset = 20;
    first.YOffset = 400;
    first.Glyphs = {{0, 400}, {1, -3}, {2, 1000}};
    TTextRecord second;
    second.YOffset = 900;
    second.Glyphs = {{1, 400}};
    t.Records = {first, second};
    return t;
}

TDefineEditText FullEditText() {
    TDefineEditText e;
    e.Id = 9;
    e.Bounds = {-40, 2000, -40, 600};
    e.WordWrap = e.Multiline = e.ReadOnly = e.Border = e.Html = e.UseOutlines = e.AutoSize = true;
    e.FontId = 1;
    e.FontHeight = 240;
    e.TextColor = TRgba{1, 2, 3, 4};
    e.MaxLength = 12;
    e.Layout = TEditTextLayout{TextAlign::Center, 40, 60, 20, -2};
    e.VariableName = "_root.score";
    e.InitialText = "<p align=\"left\">hi</p>";
    return e;
}

}  // namespace

TEST(FontText, RecordsReadBackEqual) {
    TDefineFont kerned = SquareTriangleFont(1, 2);
    kerned.Layout->Kerning = {{'S', 'T', -100}, {'T', 'S', 50}};
    kerned.Flags = FontFlag::Bold | FontFlag::Ansi;
    kerned.Language = 1;
    TDefineFont wide = SquareTriangleFont(2, 2);
    wide.Codes = {0x4E2D, 'T', ' '};  // a code past a byte makes the table wide
    wide.Flags = FontFlag::WideCodes;
    TDefineFont noGlyphs;
    noGlyphs.Id = 4;
    noGlyphs.Name = "Empty";
    for (const TDefineFont& font : {SquareTriangleFont(1, 1), kerned, wide, SquareTriangleFont(3, 3), noGlyphs,
                                    SquareTriangleFont(5, 2, false)}) {
        SCOPED_TRACE(font.Name + " " + std::to_string(font.Id));
        EXPECT_EQ(ReadDefineFont(WriteDefineFont(font)), font);
    }
    for (int version : {1, 2}) {
        TDefineFontInfo info{version, 1, "Blocks", FontFlag::Italic | FontFlag::SmallText, uint8_t(version == 2 ? 2 : 0),
                             {'S', 'T', ' '}};
        EXPECT_EQ(ReadDefineFontInfo(WriteDefineFontInfo(info)), info);
        EXPECT_EQ(ReadDefineText(WriteDefineText(TwoRecordText(version))), TwoRecordText(version));
    }
    EXPECT_EQ(ReadDefineEditText(WriteDefineEditText(FullEditText())), FullEditText());
    TDefineEditText bare;
    bare.Id = 3;
    bare.Bounds = {0, 100, 0, 100};
    EXPECT_EQ(ReadDefineEditText(WriteDefineEditText(bare)), bare);
    TDefineEditText byClass = bare;
    byClass.FontClass = "Blocks";
    byClass.FontHeight = 200;
    EXPECT_EQ(ReadDefineEditText(WriteDefineEditText(byClass)), byClass);
}

// Bytes laid out by hand as the format documents them, so that a reader and a writer
// that agree on a wrong layout do not pass.
TEST(FontText, ReadsTheDocumentedLayout) {
    // DefineFont2: id 3, flags HasLayout|Bold, language 0, name "A", one glyph; offsets
    // count from the offset table: the glyph at 4, the code table at 6.
    const std::vector<uint8_t> font = {
        3, 0, 0x81, 0, 1, 'A', 1, 0,         // id, flags, language, name, NumGlyphs
        4, 0, 6, 0,                          // OffsetTable[0], CodeTableOffset
        0x10, 0x00,                          // the glyph: 1 fill bit, 0 line bits, the end record
        'x',                                 // the code table
        0x00, 0x04, 0x00, 0x01, 0xFF, 0xFF,  // ascent 1024, descent 256, leading -1
        0x00, 0x02,                          // advance 512
        0x00,                                // bounds: an empty RECT
        0x01, 0x00, 'x', 'x', 0xF6, 0xFF,    // one kerning pair, -10
    };
    const TDefineFont f = ReadDefineFont(TTag{uint16_t(TagCode::DefineFont2), font});
    EXPECT_EQ(f.Id, 3);
    EXPECT_TRUE(f.Bold());
    EXPECT_EQ(f.Name, "A");
    ASSERT_EQ(f.Glyphs.size(), 1u);
    EXPECT_EQ(f.Codes, std::vector<uint16_t>{'x'});
    ASSERT_TRUE(f.Layout);
    EXPECT_EQ(f.Layout->Ascent, 1024);
    EXPECT_EQ(f.Layout->Descent, 256);
    EXPECT_EQ(f.Layout->Leading, -1);
    EXPECT_EQ(f.Layout->Advances, std::vector<int16_t>{512});
    EXPECT_EQ(f.Layout->Kerning, (std::vector<TKerningRecord>{{'x', 'x', -10}}));

    // DefineText: id 1, empty RECT, identity MATRIX, 2 glyph bits, 5 advance bits; one
    // record with font 1, red, height 240 and the glyphs (1, +10) and (2, -3), packed as
    // 01 01010 10 11101 and two bits of padding; then the end byte.
    const std::vector<uint8_t> bytes = {
        1, 0, 0x00, 0x00, 2, 5, 0x8C, 1, 0, 0xFF, 0x00, 0x00, 240, 0, 2, 0b01010101, 0b01110100, 0x00,
    };
    const TDefineText t = ReadDefineText(TTag{uint16_t(TagCode::DefineText), bytes});
    ASSERT_EQ(t.Records.size(), 1u);
    EXPECT_EQ(t.Records[0].FontId, 1);
    EXPECT_EQ(t.Records[0].Height, 240);
    EXPECT_EQ(t.Records[0].Color, (TRgba{255, 0, 0, 255}));
    EXPECT_EQ(t.Records[0].Glyphs, (std::vector<TGlyphEntry>{{1, 10}, {2, -3}}));
}

TEST(FontText, DamagedTagsAreErrors) {
    TDefineFont kerned = SquareTriangleFont(1, 2);
    kerned.Layout->Kerning = {{'S', 'T', -100}};
    const std::vector<TTag> tags = {WriteDefineFont(SquareTriangleFont(1, 1)), WriteDefineFont(kerned),
                                    WriteDefineFont(SquareTriangleFont(1, 3)),
                                    WriteDefineFontInfo({2, 1, "Blocks", 0, 0, {'S', 'T'}}),
                                    WriteDefineText(TwoRecordText(2)), WriteDefineEditText(FullEditText())};
    auto read = [](const TTag& tag) {
        switch (tag.Kind()) {
            case TagCode::DefineText: case TagCode::DefineText2: ReadDefineText(tag); break;
            case TagCode::DefineEditText: ReadDefineEditText(tag); break;
            case TagCode::DefineFontInfo: case TagCode::DefineFontInfo2: ReadDefineFontInfo(tag); break;
            default: ReadDefineFont(tag);
        }
    };
    for (const TTag& whole : tags) {
        SCOPED_TRACE(TagName(whole.Code));
        // Cut anywhere, a tag reads or fails cleanly (a text or an info may end early).
        for (size_t n = 0; n < whole.Body.size(); ++n) {
            TTag cut{whole.Code, std::vector<uint8_t>(whole.Body.begin(), whole.Body.begin() + n)};
            try {
                read(cut);
            } catch (const TSwfError&) {
            }
        }
    }
    // Lying offsets and counts are errors, not reads past the tag.
    TTag lying = WriteDefineFont(SquareTriangleFont(1, 2));
    lying.Body[19] = 0xFF;  // the code table's offset, after the id, flags, name and three offsets
    lying.Body[20] = 0x7F;
    EXPECT_THROW(ReadDefineFont(lying), TSwfError);
    TTag backwards = WriteDefineFont(SquareTriangleFont(1, 1));
    backwards.Body[4] = 0x01;  // glyph 1 would start before glyph 0
    backwards.Body[5] = 0x00;
    EXPECT_THROW(ReadDefineFont(backwards), TSwfError);
    TTag kerning = WriteDefineFont(kerned);
    kerning.Body[kerning.Body.size() - 6] = 0xFF;  // the kerning count
    kerning.Body[kerning.Body.size() - 5] = 0xFF;
    EXPECT_THROW(ReadDefineFont(kerning), TSwfError);
    // A font's glyphs count against the records the movie has left.
    EXPECT_THROW(ReadDefineFont(WriteDefineFont(SquareTriangleFont(1, 2)), 6), TSwfError);
}
