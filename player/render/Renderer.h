#pragma once
// Draws shapes into a pixmap: the seam between the display list and the pixels. The
// caller resolves its display objects into draw items (shape, matrix to pixels, colour
// transform, all nesting already concatenated, invisible objects left out).

#include <cstddef>
#include <memory>
#include <vector>

#include "player/render/ColorTransform.h"
#include "player/render/DirtyRegion.h"
#include "player/render/Paint.h"
#include "player/render/Rasterizer.h"
#include "player/render/Shape.h"
#include "player/render/Stroker.h"

namespace quorlin::render {

struct TDrawItem {
    const TShape* Shape = nullptr;
    geom::TMatrix Matrix;  // shape twips to output pixels
    TColorTransform ColorTransform;
    // Identifies the item from frame to frame (the display list's depth path, say).
    uint64_t Key = 0;
    // Masks: an item with IsMask draws no pixels; its shape is coverage for the items
    // whose Mask names the same group (0 for an item no mask clips).
    uint64_t Mask = 0;
    bool IsMask = false;
    // Keeps a shape made for this frame alive while the item is, when no cache does.
    std::shared_ptr<const void> Holds = nullptr;
};

// How a line style's width in twips turns into pixels under a matrix: the mean of the
// two axis scales, so that a rotation keeps the width and a squeeze thins it.
float LineWidthInPixels(uint16_t widthTwips, const geom::TMatrix& shapeToPixels);

class TRenderer {
public:
    // Fills, in style order, then lines, in style order, each clipped.
    void DrawShape(TPixmap& target, const TShape& shape, const geom::TMatrix& shapeToPixels,
                   const TColorTransform& transform, const TRect& clip);
    void FillPath(TPixmap& target, const TPath& path, const TPaint& paint, TFillRule rule,
                  const TRect& clip);
    void StrokePath(TPixmap& target, const TPath& path, float width, const TPaint& paint,
                    const TRect& clip);

    // The background and then every item, inside the region's rectangles only. A pixel
    // inside the region ends as a full redraw would make it; others are left alone.
    void RenderFrame(TPixmap& target, TColor background, const std::vector<TDrawItem>& items,
                     const TDirtyRegion& region);

    // The pixels an item can touch, in output bounds.
    static TRect ItemBounds(const TDrawItem& item, const TRect& output);

    // The points and items one RenderFrame may prepare; a frame that would take more is
    // drawn up to the item that passed them.
    static constexpr size_t kMaxFramePoints = size_t(4) << 20;
    static constexpr size_t kMaxFrameItems = 200000;
    // Whether the last RenderFrame stopped at its budget.
    bool LastFrameCutShort() const { return FCutShort; }

private:
    struct TPreparedPass {
        TPath Path;
        std::unique_ptr<TPaint> Paint;
        float StrokeWidth = -1;  // below zero for a fill
        TRect Bounds;
        TFillRule Rule = TFillRule::NonZero;
        TStrokeStyle Stroke = {};
    };
    // The passes of a shape that can touch cull; its points are taken from pointsLeft.
    static void Prepare(const TShape& shape, const geom::TMatrix& m, const TColorTransform& t, const TRect& cull,
                        std::vector<TPreparedPass>& passes, size_t& pointsLeft);
    void Run(TPixmap& target, const TPreparedPass& pass, const TRect& clip);
    // A mask group's coverage into FMaskLayer's alpha, inside the rectangles; gives the
    // bounds it covers.
    TRect DrawMask(const std::vector<const TDrawItem*>& maskItems, const TRect& cull, const std::vector<TRect>& rects,
                   size_t& pointsLeft);
    // One masked item's passes over the target inside the rectangle, through FMaskLayer.
    void DrawMasked(TPixmap& target, const std::vector<TPreparedPass>& passes, const TRect& r);
    void SizeLayers(const TPixmap& target);

    TRasterizer FRasterizer;
    TStroker FStroker;
    std::unique_ptr<TPixmap> FLayer, FMaskLayer;  // made for the first masked item
    bool FCutShort = false;
};

// The rectangles that differ between two frames' items: an item that appeared,
// disappeared, changed or moved in the stacking order marks both its old and new bounds.
TDirtyRegion ChangedRegion(const std::vector<TDrawItem>& before, const std::vector<TDrawItem>& after,
                           const TRect& output);

}  // namespace quorlin::render
