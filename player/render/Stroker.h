#pragma once
// Strokes as fills: a pen swept along a polyline covers the union of one bar per segment,
// a pie slice on the outer side of every turn (round, mitred or bevelled) and a cap at
// each open end. Outline traces those pieces as closed contours, each piece's boundary
// wound the same way round, so that the winding at any point counts the pieces over it
// and the non-zero fill of the outline is exactly their union. The stroke is then
// scan-converted once, like any fill: a translucent pen paints every pixel once, however
// its pieces overlap.

#include <cstddef>

#include "player/render/Path.h"
#include "player/render/Rasterizer.h"
#include "player/render/StrokeStyle.h"

namespace quorlin::render {

// Lines thinner than this draw this wide: a hairline is one pixel whatever the scale.
inline constexpr float kHairlineWidth = 1.0f;

class TStroker {
public:
    // The outline of the stroke of every contour of path for a pen of this width in pixels,
    // to be filled with the non-zero rule. Its points are taken from pointsLeft; when they
    // run out the outline stops there and pointsLeft is zero.
    static TPath Outline(const TPath& path, float width, const TStrokeStyle& style, size_t& pointsLeft);

    // Paints the stroke of every contour of path, for a pen of this width in pixels.
    void Draw(TPixmap& target, const TPath& path, float width, const TPaint& paint, const TRect& clip,
              const TStrokeStyle& style = {});

    // Strokes without anti-aliasing, as the rasterizer's SetAliased says.
    void SetAliased(bool aliased) { FRasterizer.SetAliased(aliased); }

    // The pixels a stroke of this width can touch.
    static TRect Bounds(const TPath& path, float width, const TStrokeStyle& style = {});

private:
    TRasterizer FRasterizer;
};

}  // namespace quorlin::render
