#pragma once
// DefineShape, DefineShape2, DefineShape3 and DefineShape4: bounds, styles and the shape
// records as stored, edges as deltas in twips and style indices as the file numbers them
// (0 is no style, 1 the first of the styles in effect).

#include "player/swf/Rect.h"
#include "player/swf/ShapeStyles.h"
#include "player/swf/Tag.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace quorlin::swf {

struct TStyleChange {
    std::optional<std::pair<int32_t, int32_t>> MoveTo;  // absolute, in the shape's space
    std::optional<uint32_t> FillStyle0, FillStyle1, LineStyle;
    std::optional<TShapeStyles> NewStyles;  // replaces the styles in effect
    bool operator==(const TStyleChange&) const = default;
};

struct TStraightEdge {
    int32_t DeltaX = 0, DeltaY = 0;
    bool operator==(const TStraightEdge&) const = default;
};

struct TCurvedEdge {
    int32_t ControlDeltaX = 0, ControlDeltaY = 0, AnchorDeltaX = 0, AnchorDeltaY = 0;
    bool operator==(const TCurvedEdge&) const = default;
};

using TShapeRecord = std::variant<TStyleChange, TStraightEdge, TCurvedEdge>;

struct TDefineShape {
    int Version = 3;  // 1 to 4
    uint16_t Id = 0;
    TRect Bounds;
    // DefineShape4 only: the bounds without the strokes, and what its strokes and fills use.
    TRect EdgeBounds;
    bool UsesFillWindingRule = false;
    bool UsesNonScalingStrokes = false;
    bool UsesScalingStrokes = false;
    TShapeStyles Styles;
    std::vector<TShapeRecord> Records;  // without the end record
    bool operator==(const TDefineShape&) const = default;
};

// maxRecords bounds the records a shape may hold (a record of a few bits costs a hundred
// bytes decoded); past it the shape is a TSwfError.
TDefineShape ReadDefineShape(const TTag& tag, size_t maxRecords = SIZE_MAX);
TTag WriteDefineShape(const TDefineShape& shape);

// The SHAPE record list alone, from its style bit counts to the end record, as a shape
// and the two outlines of a morph shape store it; styles brought part way are read as
// the shape version's styles.
std::vector<TShapeRecord> ReadShapeRecords(TByteReader& r, int version, size_t maxRecords);
// Its counterpart: fillCount and lineCount are the styles in effect at the start.
void WriteShapeRecords(TByteWriter& w, const std::vector<TShapeRecord>& records, int version, size_t fillCount,
                       size_t lineCount);
// A SHAPE without style arrays, as a font's glyph stores it: the style bit counts, then
// the records up to the end record. Glyphs are read as DefineShape records (version 1);
// the writer takes one fill and no line.
std::vector<TShapeRecord> ReadGlyphRecords(TByteReader& r, size_t maxRecords = SIZE_MAX);
void WriteGlyphRecords(TByteWriter& w, const std::vector<TShapeRecord>& records);

}  // namespace quorlin::swf
