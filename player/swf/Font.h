#pragma once
// DefineFont, DefineFont2 and DefineFont3: a font's glyph outlines and, from version 2
// on, its name, flags, code table and layout. DefineFontInfo and DefineFontInfo2 give a
// version 1 font its name and code table. Glyph outlines are SHAPE records on an EM
// square of 1024 units, 20480 for DefineFont3, y down from the baseline.

#include "player/swf/Color.h"
#include "player/swf/Rect.h"
#include "player/swf/Shape.h"
#include "player/swf/Tag.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorlin::swf {

// The flag bits as DefineFont2 and DefineFont3 store them.
namespace FontFlag {
constexpr uint8_t Bold = 0x01;
constexpr uint8_t Italic = 0x02;
constexpr uint8_t WideCodes = 0x04;
constexpr uint8_t WideOffsets = 0x08;
constexpr uint8_t Ansi = 0x10;
constexpr uint8_t SmallText = 0x20;
constexpr uint8_t ShiftJis = 0x40;
constexpr uint8_t HasLayout = 0x80;
}  // namespace FontFlag

struct TKerningRecord {
    uint16_t Left = 0, Right = 0;  // character codes
    int16_t Adjustment = 0;        // EM units
    bool operator==(const TKerningRecord&) const = default;
};

struct TFontLayout {
    uint16_t Ascent = 0, Descent = 0;  // EM units
    int16_t Leading = 0;
    std::vector<int16_t> Advances;     // one per glyph
    std::vector<TRect> Bounds;         // one per glyph
    std::vector<TKerningRecord> Kerning;
    bool operator==(const TFontLayout&) const = default;
};

struct TDefineFont {
    int Version = 2;  // 1, 2 or 3
    uint16_t Id = 0;
    // FontFlag bits, but HasLayout: Layout is there or not. A writer sets the wide forms
    // where the data needs them.
    uint8_t Flags = 0;
    uint8_t Language = 0;
    std::string Name;
    std::vector<std::vector<TShapeRecord>> Glyphs;
    std::vector<uint16_t> Codes;  // one per glyph; empty for a version 1 font without its info
    std::optional<TFontLayout> Layout;

    double EmSquare() const { return Version == 3 ? 20480.0 : 1024.0; }
    bool Bold() const { return Flags & FontFlag::Bold; }
    bool Italic() const { return Flags & FontFlag::Italic; }
    bool operator==(const TDefineFont&) const = default;
};

// maxRecords bounds the shape records of all the glyphs together.
TDefineFont ReadDefineFont(const TTag& tag, size_t maxRecords = SIZE_MAX);
TTag WriteDefineFont(const TDefineFont& font);

struct TDefineFontInfo {
    int Version = 1;  // 1 or 2
    uint16_t FontId = 0;
    std::string Name;
    uint8_t Flags = 0;  // FontFlag's Bold, Italic, Ansi, SmallText, ShiftJis
    uint8_t Language = 0;  // version 2 only
    std::vector<uint16_t> Codes;
    bool operator==(const TDefineFontInfo&) const = default;
};

TDefineFontInfo ReadDefineFontInfo(const TTag& tag);
TTag WriteDefineFontInfo(const TDefineFontInfo& info);

}  // namespace quorlin::swf
