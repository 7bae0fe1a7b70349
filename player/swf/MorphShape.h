#pragma once
// DefineMorphShape and DefineMorphShape2: a shape given twice, as it starts (ratio 0) and
// as it ends (ratio 65535), with styles that hold both ends of every colour, width,
// matrix and gradient stop. The two outlines are SHAPE record lists that must pair up
// edge for edge; the start one carries the style changes.

#include "player/swf/Rect.h"
#include "player/swf/Shape.h"
#include "player/swf/ShapeEdges.h"
#include "player/swf/ShapeStyles.h"
#include "player/swf/Tag.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorlin::swf {

struct TMorphGradientRecord {
    uint8_t StartRatio = 0, EndRatio = 0;
    TRgba StartColor, EndColor;
    bool operator==(const TMorphGradientRecord&) const = default;
};

struct TMorphFillStyle {
    uint8_t Type = FillType::Solid;  // the fill types of DefineShape
    TRgba StartColor, EndColor;       // solid fills
    TMatrix StartMatrix, EndMatrix;   // gradient and bitmap fills
    uint8_t SpreadMode = 0, InterpolationMode = 0;  // gradients, as in TGradient
    std::vector<TMorphGradientRecord> Gradient;
    // Focal gradients: where the focus lies at each end, 8.8 fixed point as in TGradient.
    int16_t StartFocalPoint = 0, EndFocalPoint = 0;
    uint16_t BitmapId = 0;
    bool operator==(const TMorphFillStyle&) const = default;
};

struct TMorphLineStyle {
    uint16_t StartWidth = 0, EndWidth = 0;
    TRgba StartColor, EndColor;
    // DefineMorphShape2's caps, joins, scaling and closing, as a DefineShape4 line's
    // (its width, colour and fill unused), and a fill in place of the colours.
    TLineStyle Look;
    std::optional<TMorphFillStyle> Fill;
    bool operator==(const TMorphLineStyle&) const = default;
};

struct TDefineMorphShape {
    int Version = 1;  // 1 or 2
    uint16_t Id = 0;
    TRect StartBounds, EndBounds;
    TRect StartEdgeBounds, EndEdgeBounds;  // version 2
    bool UsesNonScalingStrokes = false, UsesScalingStrokes = false;  // version 2
    std::vector<TMorphFillStyle> Fills;
    std::vector<TMorphLineStyle> Lines;
    std::vector<TShapeRecord> StartRecords, EndRecords;  // without their end records
    bool operator==(const TDefineMorphShape&) const = default;
};

// maxRecords bounds the records of both outlines together; past it, or where an outline
// brings new styles (a morph shape cannot), the tag is a TSwfError.
TDefineMorphShape ReadDefineMorphShape(const TTag& tag, size_t maxRecords = SIZE_MAX);
TTag WriteDefineMorphShape(const TDefineMorphShape& shape);

// The morph at a ratio (0 the start, 65535 the end): its styles as a shape's, and its
// edges, each the blend of a start edge and the end edge of the same place in the
// outlines (a straight one paired with a curve taken as the curve through its middle).
// Outlines without as many edges as each other are a TSwfError.
TShapeStyles MorphStyles(const TDefineMorphShape& shape, uint16_t ratio);
TShapeGeometry MorphEdges(const TDefineMorphShape& shape, uint16_t ratio);

}  // namespace quorlin::swf
