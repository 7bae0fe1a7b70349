#pragma once
// Strokes: the union of one rectangle per segment and one piece per point, a disc for
// round caps and joins, a square, bevel or miter for the others. Each piece is
// scan-converted on its own and the stroke takes the largest coverage of its pieces at
// every pixel, so that no seam or tangent is counted twice; then the stroke is painted once.

#include "player/render/CoverageMask.h"
#include "player/render/Path.h"
#include "player/render/Rasterizer.h"
#include "player/render/StrokeStyle.h"

namespace quorlin::render {

// Lines thinner than this draw this wide: a hairline is one pixel whatever the scale.
inline constexpr float kHairlineWidth = 1.0f;

class TStroker {
public:
    // Paints the stroke of every contour of path, for a pen of this width in pixels. With a
    // band, only the rows of clip inside it are painted, each as the draw without a band
    // paints it: how the pieces are joined is chosen over the whole clip either way.
    void Draw(TPixmap& target, const TPath& path, float width, const TPaint& paint, const TRect& clip,
              const TStrokeStyle& style = {}, const TRect* band = nullptr);

    // Strokes without anti-aliasing, as the rasterizer's SetAliased says.
    void SetAliased(bool aliased) { FRasterizer.SetAliased(aliased); }

    // The pixels a stroke of this width can touch.
    static TRect Bounds(const TPath& path, float width, const TStrokeStyle& style = {});

private:
    void AddDisc(geom::TPointF centre, float radius);
    void AddBar(geom::TPointF a, geom::TPointF b, float radius);
    // The cap at end, the line coming to it from neighbour.
    void AddCap(geom::TPointF end, geom::TPointF neighbour, float radius, TLineCap cap);
    // The join at corner between the segments from in and to out.
    void AddJoin(geom::TPointF in, geom::TPointF corner, geom::TPointF out, float radius, const TStrokeStyle& style);
    // A convex piece of n points, wound as every other piece.
    void AddPolygon(const geom::TPointF* points, int n);
    void BeginPiece();
    void EndPiece();
    // Whether a piece spanning rows y0..y1 (and a pen's radius beyond) misses the mask's rows,
    // which it then cannot change.
    bool MissesRows(float y0, float y1, float radius) const;

    TRasterizer FRasterizer;
    TCoverageMask FMask;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    bool FOnePass = false;  // all pieces into one outline, swept once
};

}  // namespace quorlin::render
