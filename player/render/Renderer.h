#pragma once
// Draws shapes into a pixmap: the seam between the display list and the pixels. The
// caller resolves its display objects into draw items (shape, matrix to pixels, colour
// transform, all nesting already concatenated, invisible objects left out).

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "player/render/ColorTransform.h"
#include "player/render/DirtyRegion.h"
#include "player/render/Layer.h"
#include "player/render/Paint.h"
#include "player/render/Rasterizer.h"
#include "player/render/Shape.h"
#include "player/render/Stroker.h"

namespace quorlin::render {

// A layer: the items between a BeginLayer and its EndLayer are drawn into pixels of
// their own, which are filtered and blended onto what lies below as the look says. The
// BeginLayer's Mask clips the layer as a whole and its ColorTransform colours it, after
// its filters; it has no shape.
enum class TDrawMark : uint8_t { Draw, BeginLayer, EndLayer };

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
    TDrawMark Mark = TDrawMark::Draw;
    std::shared_ptr<const TLayerLook> Layer = nullptr;  // a BeginLayer's
    // A second mask group that clips the item too: it shows where both cover.
    uint64_t MaskAlso = 0;
};

// How a line style's width in twips turns into pixels under a matrix: the mean of the
// two axis scales, so that a rotation keeps the width and a squeeze thins it.
float LineWidthInPixels(uint16_t widthTwips, const geom::TMatrix& shapeToPixels);

// Where each layer of a frame's items ends and what its content covers before its
// filters, in output pixels; indexed as the items, set at BeginLayer items.
struct TLayerSpan {
    size_t End = 0;
    TRect Content;
};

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
    // The same as rectangles of kCoverRows rows, each as wide as the item reaches in them.
    static constexpr int32_t kCoverRows = 64;
    static std::vector<TRect> ItemCover(const TDrawItem& item, const TRect& output);

    // The points and items one RenderFrame may prepare; a frame that would take more is
    // drawn up to the item that passed them.
    static constexpr size_t kMaxFramePoints = size_t(4) << 20;
    static constexpr size_t kMaxFrameItems = 200000;
    // Off: edges are not anti-aliased and bitmaps not smoothed, as at a movie's low
    // quality. On by default; a change drops the cached layers drawn the other way.
    void SetAntialiased(bool on);
    bool Antialiased() const { return !FAliased; }
    // Off: bitmaps are drawn unsmoothed even where their fills ask for smoothing, as at a
    // movie's medium quality, while edges stay anti-aliased. On by default.
    void SetBitmapSmoothing(bool on);

    // Whether the last RenderFrame stopped at its budget.
    bool LastFrameCutShort() const { return FCutShort; }

private:
    struct TPreparedPass {
        TPath Path;
        std::unique_ptr<TPaint> Paint;
        TRect Bounds;
        TFillRule Rule = TFillRule::NonZero;
    };
    // The passes of a shape that can touch cull, its lines as the fills of their outlines;
    // its points are taken from pointsLeft.
    static void Prepare(const TShape& shape, const geom::TMatrix& m, const TColorTransform& t, const TRect& cull,
                        std::vector<TPreparedPass>& passes, size_t& pointsLeft, bool smooth = true);
    // A band limits the pass to its rows, with the pixels of the pass clipped to clip alone.
    void Run(TPixmap& target, const TPreparedPass& pass, const TRect& clip, const TRect* band = nullptr);
    // The same into rows of a width x height output held anywhere.
    void Run(const TRowTarget& rows, int32_t width, int32_t height, const TPreparedPass& pass, const TRect& clip,
             const TRect* band);
    // Batched pass i over one band's parts of the redrawn rectangles (band bounds them),
    // from its edges taken out once per flush, swept once for all the parts.
    void RunBatched(const TRowTarget& rows, size_t i, std::span<const TRect> parts, const TRect& band);
    // The batch's passes from the first given over one band of the output, drawn into
    // FBandPixels (on the background, when asked) and then written to the target.
    void DrawBandStreamed(TPixmap& target, const TRect& band, size_t from, bool background);
    // The output's pending background and batched passes, drawn band by band.
    void FlushBatch();
    // A mask group's coverage into the alpha of into (FMaskLayer, or FLayer while two
    // groups are multiplied), inside the rectangles; gives the bounds it covers.
    TRect DrawMask(const std::vector<TDrawItem>& maskItems, const TRect& cull, const std::vector<TRect>& rects,
                   size_t& pointsLeft, TPixmap& into);
    // One masked item's passes over the target inside the rectangle, through FMaskLayer.
    void DrawMasked(TPixmap& target, const std::vector<TPreparedPass>& passes, const TRect& r);
    void SizeLayers(const TPixmap& target);

    // One pixmap being drawn into: the output, or a layer's pixels over Area (in output
    // pixels). Need is the part of the output whose pixels this level must get right,
    // Rects where its items may draw (in its own pixels).
    struct TLevel {
        TPixmap* Target = nullptr;
        std::unique_ptr<TPixmap> Own;
        TRect Area;
        TRect Need;
        std::vector<TRect> Rects;
        const TDrawItem* Begin = nullptr;  // the layer's
        uint64_t MaskDrawn = 0, MaskAlsoDrawn = 0;
        TRect MaskBounds;
        std::vector<TDrawItem> Signature;  // what a cached layer was drawn from, when it is kept
        bool Filtered = false;
    };
    struct TCachedLayer {
        std::vector<TDrawItem> Signature;
        TRect Area;
        std::shared_ptr<const TPixmap> Pixels;  // filtered
    };
    // Draws one item into the innermost level; false when the frame's budget ran out.
    bool DrawItem(const TDrawItem& item, size_t& pointsLeft, std::vector<TPreparedPass>& passes);
    // The item's mask groups drawn into FMaskLayer for the level (where both cover, for
    // two), unless they are there already; their bounds.
    TRect UseMask(TLevel& level, const TDrawItem& item, size_t& pointsLeft);
    // A group's mask items moved to the level's pixels.
    std::vector<TDrawItem> MaskItemsOf(const TLevel& level, uint64_t mask) const;
    // Opens the layer of items[begin]; returns the index to go on from (its end when it is
    // drawn from the cache or has nothing to draw).
    size_t OpenLayer(const std::vector<TDrawItem>& items, size_t begin, const TLayerSpan& span, size_t& pointsLeft);
    // Filters the innermost layer and blends it onto the level below.
    void CloseLayer(size_t& pointsLeft);
    // Cached layers whose items are gone from the frame are let go.
    void DropUnusedCache(const std::vector<TDrawItem>& items);
    void Composite(TLevel& parent, const TPixmap& pixels, const TRect& area, const TDrawItem& begin,
                   size_t& pointsLeft);

    TRasterizer FRasterizer;
    TStroker FStroker;
    // Passes of plain items on the output, drawn together a band of rows at a time so that
    // the band's pixels stay in the cache while every pass blends into them; the background
    // is filled band by band just before them.
    std::vector<TPreparedPass> FBatch;
    std::vector<TRasterizer::TEdges> FBatchEdges;  // each batched pass's lines, added once per flush
    size_t FBatchPoints = 0;
    uint32_t FBackground = 0;
    std::vector<uint32_t> FBandPixels;  // one band of the output, full width
    bool FBackgroundPending = false;
    std::unique_ptr<TPixmap> FLayer, FMaskLayer;  // made for the first masked item
    bool FCutShort = false;
    bool FAliased = false;
    bool FUnsmoothed = false;  // bitmaps drawn unsmoothed whatever their fills say
    std::vector<TLevel> FLevels;
    std::vector<bool> FOpened;  // per BeginLayer met and not yet ended: whether it made a level
    std::unordered_map<uint64_t, TCachedLayer> FCache;  // by the layer's key
    size_t FLevelBytes = 0;
    const std::unordered_map<uint64_t, std::vector<const TDrawItem*>>* FMasks = nullptr;
};

// With reaches, also the output pixels each item can change: its bounds grown by the
// margins of the layers it lies in (a BeginLayer's, its whole layer's).
std::vector<TLayerSpan> LayerSpans(const std::vector<TDrawItem>& items, const TRect& output,
                                   std::vector<TRect>* reaches = nullptr);
bool HasLayers(const std::vector<TDrawItem>& items);
// A rectangle grown by margin pixels on every side, without overflow.
TRect Grow(const TRect& r, int32_t margin);
// r, and an item, in the pixels of a layer whose top left corner lies at origin's.
TRect Shift(const TRect& r, const TRect& origin);
TDrawItem Shifted(const TDrawItem& item, const TRect& origin);
// Whether two items draw the same pixels wherever they are drawn.
bool SameDrawing(const TDrawItem& a, const TDrawItem& b);

// The rectangles that differ between two frames' items: an item that appeared,
// disappeared, changed or moved in the stacking order marks both its old and new bounds.
TDirtyRegion ChangedRegion(const std::vector<TDrawItem>& before, const std::vector<TDrawItem>& after,
                           const TRect& output);

}  // namespace quorlin::render
