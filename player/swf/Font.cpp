#include "player/swf/Font.h"

#include "player/swf/ByteReader.h"
#include "player/swf/ByteWriter.h"
#include "player/swf/SwfError.h"

namespace quorlin::swf {

namespace {

int FontVersion(uint16_t code) {
    switch (TagCode(code)) {
        case TagCode::DefineFont: return 1;
        case TagCode::DefineFont2: return 2;
        case TagCode::DefineFont3: return 3;
        default: throw TSwfError(TagName(code) + " is not a DefineFont tag");
    }
}

uint16_t FontCode(int version) {
    switch (version) {
        case 1: return uint16_t(TagCode::DefineFont);
        case 2: return uint16_t(TagCode::DefineFont2);
        case 3: return uint16_t(TagCode::DefineFont3);
        default: throw TSwfError("DefineFont version " + std::to_string(version) + " is not 1 to 3");
    }
}

// The glyphs whose outlines lie between the offsets, counted from base; the last ends at end.
std::vector<std::vector<TShapeRecord>> ReadGlyphs(std::span<const uint8_t> body, size_t base,
                                                  const std::vector<uint32_t>& offsets, size_t end,
                                                  size_t maxRecords, const std::string& what) {
    std::vector<std::vector<TShapeRecord>> glyphs;
    glyphs.reserve(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        const size_t from = base + offsets[i];
        const size_t to = i + 1 < offsets.size() ? base + offsets[i + 1] : end;
        if (from > to || to > body.size())
            throw TSwfError(what + ": glyph " + std::to_string(i) + " lies outside the tag");
        TByteReader r(body.subspan(from, to - from), what + " glyph " + std::to_string(i));
        glyphs.push_back(ReadGlyphRecords(r, maxRecords));
        maxRecords -= glyphs.back().size();
    }
    return glyphs;
}

std::string ReadName(TByteReader& r, size_t length) {
    auto bytes = r.Bytes(length);
    std::string name(bytes.begin(), bytes.end());
    // Some writers count the terminating NUL in the length.
    while (!name.empty() && name.back() == '\0') name.pop_back();
    return name;
}

void WriteName(TByteWriter& w, const std::string& name) {
    if (name.size() > 255) throw TSwfError("font name longer than 255 bytes");
    w.U8(uint8_t(name.size()));
    w.Bytes({reinterpret_cast<const uint8_t*>(name.data()), name.size()});
}

TDefineFont ReadFont1(TByteReader& r, std::span<const uint8_t> body, TDefineFont font, size_t maxRecords) {
    const size_t base = r.Position();
    std::vector<uint32_t> offsets;
    // The first offset is also the offset table's size: two bytes a glyph.
    const size_t count = r.AtEnd() ? 0 : r.U16() / 2u;
    if (count > 0) offsets.push_back(uint32_t(count * 2));
    for (size_t i = 1; i < count; ++i) offsets.push_back(r.U16());
    font.Glyphs = ReadGlyphs(body, base, offsets, body.size(), maxRecords, "DefineFont");
    return font;
}

TDefineFont ReadFont2(TByteReader& r, std::span<const uint8_t> body, TDefineFont font, size_t maxRecords) {
    const std::string what = TagName(FontCode(font.Version));
    font.Flags = r.U8();
    font.Language = r.U8();
    font.Name = ReadName(r, r.U8());
    const uint16_t count = r.U16();
    const bool wideOffsets = font.Flags & FontFlag::WideOffsets;
    const bool wideCodes = font.Version == 3 || (font.Flags & FontFlag::WideCodes);
    const size_t base = r.Position();
    std::vector<uint32_t> offsets(count);
    for (auto& o : offsets) o = wideOffsets ? r.U32() : r.U16();
    // A font without glyphs may leave out the code table's offset and all that follows.
    if (count == 0 && r.AtEnd()) {
        font.Flags &= uint8_t(~FontFlag::HasLayout);  // nothing follows
        return font;
    }
    const uint32_t codeTable = wideOffsets ? r.U32() : r.U16();
    if (base + codeTable > body.size()) throw TSwfError(what + ": code table lies outside the tag");
    font.Glyphs = ReadGlyphs(body, base, offsets, base + codeTable, maxRecords, what);
    if (base + codeTable < r.Position()) throw TSwfError(what + ": code table overlaps the offset table");
    r.Skip(base + codeTable - r.Position());
    font.Codes.resize(count);
    for (auto& c : font.Codes) c = wideCodes ? r.U16() : r.U8();
    if (font.Flags & FontFlag::HasLayout) {
        TFontLayout layout;
        layout.Ascent = r.U16();
        layout.Descent = r.U16();
        layout.Leading = r.S16();
        layout.Advances.resize(count);
        for (auto& a : layout.Advances) a = r.S16();
        layout.Bounds.resize(count);
        for (auto& b : layout.Bounds) b = ReadRect(r);
        // Some writers end the tag before the kerning count of a font without kerning.
        const uint16_t kernings = r.AtEnd() ? 0 : r.U16();
        if (size_t(kernings) * (wideCodes ? 6 : 4) > r.Remaining())
            throw TSwfError(what + ": " + std::to_string(kernings) + " kerning records do not fit the tag");
        layout.Kerning.resize(kernings);
        for (auto& k : layout.Kerning) {
            k.Left = wideCodes ? r.U16() : r.U8();
            k.Right = wideCodes ? r.U16() : r.U8();
            k.Adjustment = r.S16();
        }
        font.Layout = std::move(layout);
    }
    font.Flags &= uint8_t(~FontFlag::HasLayout);  // Layout says it
    return font;
}

}  // namespace

TDefineFont ReadDefineFont(const TTag& tag, size_t maxRecords) {
    TDefineFont font;
    font.Version = FontVersion(tag.Code);
    const std::span<const uint8_t> body = tag.Body;
    TByteReader r(body, TagName(tag.Code));
    font.Id = r.U16();
    return font.Version == 1 ? ReadFont1(r, body, std::move(font), maxRecords)
                             : ReadFont2(r, body, std::move(font), maxRecords);
}

TTag WriteDefineFont(const TDefineFont& font) {
    const uint16_t code = FontCode(font.Version);
    const size_t count = font.Glyphs.size();
    std::vector<std::vector<uint8_t>> shapes;
    for (const auto& glyph : font.Glyphs) {
        TByteWriter g;
        WriteGlyphRecords(g, glyph);
        shapes.push_back(g.Take());
    }
    TByteWriter w;
    w.U16(font.Id);
    if (font.Version == 1) {
        if (count * 2 > 0xFFFF) throw TSwfError("DefineFont: too many glyphs");
        size_t offset = count * 2;
        for (const auto& s : shapes) {
            if (offset > 0xFFFF) throw TSwfError("DefineFont: glyphs too large for 16-bit offsets");
            w.U16(uint16_t(offset));
            offset += s.size();
        }
        for (const auto& s : shapes) w.Bytes(s);
        return {code, w.Take()};
    }
    if (count > 0xFFFF) throw TSwfError(TagName(code) + ": more than 65535 glyphs");
    if (font.Codes.size() != count) throw TSwfError(TagName(code) + ": the code table needs one code per glyph");
    if (font.Layout && (font.Layout->Advances.size() != count || font.Layout->Bounds.size() != count))
        throw TSwfError(TagName(code) + ": the layout needs an advance and bounds per glyph");
    size_t shapeBytes = 0;
    for (const auto& s : shapes) shapeBytes += s.size();
    // The wide forms as the flags ask for them, or as the data needs them.
    uint8_t flags = uint8_t(font.Flags & ~FontFlag::HasLayout);
    if (font.Layout) flags |= FontFlag::HasLayout;
    if ((count + 1) * 2 + shapeBytes > 0xFFFF) flags |= FontFlag::WideOffsets;
    for (uint16_t c : font.Codes)
        if (c > 0xFF && font.Version != 3) flags |= FontFlag::WideCodes;
    const bool wideOffsets = flags & FontFlag::WideOffsets;
    const bool wideCodes = font.Version == 3 || (flags & FontFlag::WideCodes);
    w.U8(flags);
    w.U8(font.Language);
    WriteName(w, font.Name);
    w.U16(uint16_t(count));
    const size_t entry = wideOffsets ? 4 : 2;
    size_t offset = (count + 1) * entry;
    auto put = [&](size_t v) { wideOffsets ? w.U32(uint32_t(v)) : w.U16(uint16_t(v)); };
    for (const auto& s : shapes) {
        put(offset);
        offset += s.size();
    }
    put(offset);
    for (const auto& s : shapes) w.Bytes(s);
    for (uint16_t c : font.Codes) wideCodes ? w.U16(c) : w.U8(uint8_t(c));
    if (font.Layout) {
        const TFontLayout& l = *font.Layout;
        w.U16(l.Ascent);
        w.U16(l.Descent);
        w.S16(l.Leading);
        for (int16_t a : l.Advances) w.S16(a);
        for (const TRect& b : l.Bounds) WriteRect(w, b);
        if (l.Kerning.size() > 0xFFFF) throw TSwfError(TagName(code) + ": more than 65535 kerning records");
        w.U16(uint16_t(l.Kerning.size()));
        for (const auto& k : l.Kerning) {
            if (!wideCodes && (k.Left > 0xFF || k.Right > 0xFF))
                throw TSwfError(TagName(code) + ": a kerning code needs wide codes");
            wideCodes ? w.U16(k.Left) : w.U8(uint8_t(k.Left));
            wideCodes ? w.U16(k.Right) : w.U8(uint8_t(k.Right));
            w.S16(k.Adjustment);
        }
    }
    return {code, w.Take()};
}

TDefineFontInfo ReadDefineFontInfo(const TTag& tag) {
    TDefineFontInfo info;
    if (tag.Kind() == TagCode::DefineFontInfo2) info.Version = 2;
    else if (tag.Kind() != TagCode::DefineFontInfo) throw TSwfError(TagName(tag.Code) + " is not a DefineFontInfo tag");
    TByteReader r(tag.Body, TagName(tag.Code));
    info.FontId = r.U16();
    info.Name = ReadName(r, r.U8());
    // Stored as reserved:2 SmallText ShiftJIS ANSI Italic Bold WideCodes.
    const uint8_t stored = r.U8();
    const bool wide = info.Version == 2 || (stored & 0x01);
    if (stored & 0x02) info.Flags |= FontFlag::Bold;
    if (stored & 0x04) info.Flags |= FontFlag::Italic;
    if (stored & 0x08) info.Flags |= FontFlag::Ansi;
    if (stored & 0x10) info.Flags |= FontFlag::ShiftJis;
    if (stored & 0x20) info.Flags |= FontFlag::SmallText;
    if (info.Version == 2) info.Language = r.U8();
    while (!r.AtEnd()) info.Codes.push_back(wide ? r.U16() : r.U8());
    return info;
}

TTag WriteDefineFontInfo(const TDefineFontInfo& info) {
    const uint16_t code = uint16_t(info.Version == 2 ? TagCode::DefineFontInfo2 : TagCode::DefineFontInfo);
    bool wide = info.Version == 2;
    for (uint16_t c : info.Codes) wide = wide || c > 0xFF;
    TByteWriter w;
    w.U16(info.FontId);
    WriteName(w, info.Name);
    uint8_t stored = wide ? 0x01 : 0x00;
    if (info.Flags & FontFlag::Bold) stored |= 0x02;
    if (info.Flags & FontFlag::Italic) stored |= 0x04;
    if (info.Flags & FontFlag::Ansi) stored |= 0x08;
    if (info.Flags & FontFlag::ShiftJis) stored |= 0x10;
    if (info.Flags & FontFlag::SmallText) stored |= 0x20;
    w.U8(stored);
    if (info.Version == 2) w.U8(info.Language);
    for (uint16_t c : info.Codes) wide ? w.U16(c) : w.U8(uint8_t(c));
    return {code, w.Take()};
}

}  // namespace quorlin::swf
