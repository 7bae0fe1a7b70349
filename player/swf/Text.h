#pragma once
// DefineText and DefineText2: static text as runs of glyphs. Each record may change the
// font and its height, the colour (with alpha in DefineText2) and the pen's position;
// its glyphs follow, each an index into the font's glyphs and the advance to the next.

#include "player/swf/Color.h"
#include "player/swf/Matrix.h"
#include "player/swf/Rect.h"
#include "player/swf/Tag.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorlin::swf {

struct TGlyphEntry {
    uint32_t Index = 0;
    int32_t Advance = 0;  // twips
    bool operator==(const TGlyphEntry&) const = default;
};

struct TTextRecord {
    std::optional<uint16_t> FontId;  // given together with Height
    uint16_t Height = 0;             // twips
    std::optional<TRgba> Color;
    std::optional<int16_t> XOffset, YOffset;  // twips, absolute in the text's space
    std::vector<TGlyphEntry> Glyphs;
    bool operator==(const TTextRecord&) const = default;
};

struct TDefineText {
    int Version = 1;  // 1 or 2
    uint16_t Id = 0;
    TRect Bounds;
    TMatrix Matrix;
    std::vector<TTextRecord> Records;
    bool operator==(const TDefineText&) const = default;
};

TDefineText ReadDefineText(const TTag& tag);
TTag WriteDefineText(const TDefineText& text);

}  // namespace quorlin::swf
