#include "player/swf/Text.h"

#include "player/swf/BitReader.h"
#include "player/swf/BitWriter.h"
#include "player/swf/ByteReader.h"
#include "player/swf/ByteWriter.h"
#include "player/swf/SwfError.h"

#include <algorithm>

namespace quorlin::swf {

namespace {

constexpr uint8_t kHasFont = 0x08, kHasColor = 0x04, kHasYOffset = 0x02, kHasXOffset = 0x01;

}  // namespace

TDefineText ReadDefineText(const TTag& tag) {
    TDefineText text;
    if (tag.Kind() == TagCode::DefineText2) text.Version = 2;
    else if (tag.Kind() != TagCode::DefineText) throw TSwfError(TagName(tag.Code) + " is not a DefineText tag");
    TByteReader r(tag.Body, TagName(tag.Code));
    text.Id = r.U16();
    text.Bounds = ReadRect(r);
    text.Matrix = ReadMatrix(r);
    const unsigned glyphBits = r.U8(), advanceBits = r.U8();
    if (glyphBits > 32 || advanceBits > 32) throw TSwfError(TagName(tag.Code) + ": glyph fields wider than 32 bits");
    // A text that simply runs out has ended, as some writers leave out the end byte.
    while (!r.AtEnd()) {
        const uint8_t flags = r.U8();
        if (flags == 0) break;
        if (!(flags & 0x80)) throw TSwfError(TagName(tag.Code) + ": a text record without its type bit");
        TTextRecord record;
        if (flags & kHasFont) record.FontId = r.U16();
        if (flags & kHasColor) record.Color = text.Version == 2 ? ReadRgba(r) : ReadRgb(r);
        if (flags & kHasXOffset) record.XOffset = r.S16();
        if (flags & kHasYOffset) record.YOffset = r.S16();
        if (flags & kHasFont) record.Height = r.U16();
        const uint8_t count = r.U8();
        TBitReader bits(r);
        record.Glyphs.resize(count);
        for (auto& g : record.Glyphs) {
            g.Index = bits.UB(glyphBits);
            g.Advance = bits.SB(advanceBits);
        }
        text.Records.push_back(std::move(record));
    }
    return text;
}

TTag WriteDefineText(const TDefineText& text) {
    const uint16_t code = uint16_t(text.Version == 2 ? TagCode::DefineText2 : TagCode::DefineText);
    unsigned glyphBits = 1, advanceBits = 1;
    for (const auto& record : text.Records)
        for (const auto& g : record.Glyphs) {
            glyphBits = std::max(glyphBits, UnsignedBits(g.Index));
            advanceBits = std::max(advanceBits, SignedBits(g.Advance));
        }
    TByteWriter w;
    w.U16(text.Id);
    WriteRect(w, text.Bounds);
    WriteMatrix(w, text.Matrix);
    w.U8(uint8_t(glyphBits));
    w.U8(uint8_t(advanceBits));
    for (const auto& record : text.Records) {
        if (record.Glyphs.size() > 255) throw TSwfError(TagName(code) + ": more than 255 glyphs in a record");
        uint8_t flags = 0x80;
        if (record.FontId) flags |= kHasFont;
        if (record.Color) flags |= kHasColor;
        if (record.XOffset) flags |= kHasXOffset;
        if (record.YOffset) flags |= kHasYOffset;
        w.U8(flags);
        if (record.FontId) w.U16(*record.FontId);
        if (record.Color) text.Version == 2 ? WriteRgba(w, *record.Color) : WriteRgb(w, *record.Color);
        if (record.XOffset) w.S16(*record.XOffset);
        if (record.YOffset) w.S16(*record.YOffset);
        if (record.FontId) w.U16(record.Height);
        w.U8(uint8_t(record.Glyphs.size()));
        TBitWriter bits(w);
        for (const auto& g : record.Glyphs) {
            bits.UB(glyphBits, g.Index);
            bits.SB(advanceBits, g.Advance);
        }
        bits.Align();
    }
    w.U8(0);
    return {code, w.Take()};
}

}  // namespace quorlin::swf
