#include "player/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "player/render/BandCover.h"
#include "player/render/PaintFactory.h"
#include "player/render/SpanOps.h"
#include "player/render/Stroker.h"

namespace quorlin::render {

namespace {
// Antialiasing and rounding reach this far past the geometry's bounds.
constexpr float kBoundsMargin = 1.0f;
}  // namespace

float LineWidthInPixels(uint16_t widthTwips, const geom::TMatrix& m) {
    double sx = std::hypot(m.A, m.B), sy = std::hypot(m.C, m.D);
    return float(widthTwips * (sx + sy) / 2);
}

void TRenderer::SetAntialiased(bool on) {
    if (FAliased == !on) return;
    FAliased = !on;
    FRasterizer.SetAliased(FAliased);
    FStroker.SetAliased(FAliased);
    FCache.clear();
}

void TRenderer::SetBitmapSmoothing(bool on) {
    if (FUnsmoothed == !on) return;
    FUnsmoothed = !on;
    FCache.clear();
}

void TRenderer::Prepare(const TShape& shape, const geom::TMatrix& m, const TColorTransform& t, const TRect& cull,
                        std::vector<TPreparedPass>& passes, size_t& pointsLeft, bool smooth) {
    // Culled before anything is flattened: a shape out of sight costs one pass over its
    // edges for its bounds, whatever its curves.
    const TBoundsF twips = ShapeBounds(shape);
    if (twips.IsEmpty() || cull.IsEmpty()) return;
    float pen = 0;
    for (const TLineStyle& line : shape.Lines) {
        // A miter reaches its limit times the width from its corner, a square cap a corner's distance.
        const bool square = line.Stroke.Cap == TLineCap::Square || line.Stroke.LastCap() == TLineCap::Square;
        const float reach = std::max({1.0f, line.Stroke.Join == TLineJoin::Miter ? 2 * line.Stroke.MiterLimit + 1 : 1.0f,
                                      square ? 1.5f : 1.0f});
        pen = std::max(pen, std::max(LineStyleWidthInPixels(line, m), kHairlineWidth) * 0.5f * reach);
    }
    TBoundsF box;
    for (geom::TPointF corner : {geom::TPointF{twips.X0, twips.Y0}, geom::TPointF{twips.X1, twips.Y0}, geom::TPointF{twips.X0, twips.Y1},
                           geom::TPointF{twips.X1, twips.Y1}}) {
        geom::TPointF p = m.Apply(corner);
        box.Add(p.X, p.Y);
    }
    box.Grow(pen + 2 * kBoundsMargin);
    if (Intersect(PixelBounds(box), cull).IsEmpty()) return;
    TBoundsF visible;
    visible.Add(float(cull.X0), float(cull.Y0));
    visible.Add(float(cull.X1), float(cull.Y1));
    visible.Grow(pen + 2 * kBoundsMargin);

    const TFillRule rule = shape.EvenOdd ? TFillRule::EvenOdd : TFillRule::NonZero;
    auto add = [&](TPath path, std::unique_ptr<TPaint> paint, TFillRule passRule) {
        if (!paint || path.IsEmpty()) return;
        TBoundsF b = path.Bounds();
        b.Grow(kBoundsMargin);
        TRect bounds = Intersect(PixelBounds(b), cull);
        if (bounds.IsEmpty()) return;
        passes.push_back(TPreparedPass{std::move(path), std::move(paint), bounds, passRule});
    };
    std::vector<TPath> fills = FillPaths(shape, m, &visible, pointsLeft);
    for (size_t i = 0; i < fills.size(); ++i) add(std::move(fills[i]), MakeFillPaint(shape.Fills[i], m, t, smooth), rule);
    fills.clear();
    // A line is drawn as the fill of its stroke's outline.
    std::vector<TPath> lines = LinePaths(shape, m, &visible, pointsLeft);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].IsEmpty()) continue;
        const TLineStyle& line = shape.Lines[i];
        const float width = std::max(LineStyleWidthInPixels(line, m), kHairlineWidth);
        add(TStroker::Outline(lines[i], width, line.Stroke, pointsLeft),
            line.Fill ? MakeFillPaint(*line.Fill, m, t, smooth) : MakeLinePaint(line, t), TFillRule::NonZero);
    }
}

void TRenderer::Run(TPixmap& target, const TPreparedPass& pass, const TRect& clip, const TRect* band) {
    Run(TRowTarget::Of(target), target.Width(), target.Height(), pass, clip, band);
}

void TRenderer::Run(const TRowTarget& rows, int32_t width, int32_t height, const TPreparedPass& pass,
                    const TRect& clip, const TRect* band) {
    const TRect area = band ? Intersect(clip, *band) : clip;
    if (Intersect(pass.Bounds, area).IsEmpty()) return;
    // A pass's rows are independent of each other: its band is just a smaller clip.
    FRasterizer.Reset(width, height);
    FRasterizer.AddPath(pass.Path, band);
    FRasterizer.Fill(rows, *pass.Paint, pass.Rule, area);
}

void TRenderer::DrawShape(TPixmap& target, const TShape& shape, const geom::TMatrix& m,
                          const TColorTransform& t, const TRect& clip) {
    std::vector<TPreparedPass> passes;
    size_t unlimited = SIZE_MAX;
    Prepare(shape, m, t, Intersect(clip, target.Bounds()), passes, unlimited, !FAliased && !FUnsmoothed);
    for (const auto& pass : passes) Run(target, pass, clip);
}

void TRenderer::FillPath(TPixmap& target, const TPath& path, const TPaint& paint, TFillRule rule,
                         const TRect& clip) {
    FRasterizer.Reset(target.Width(), target.Height());
    FRasterizer.AddPath(path);
    FRasterizer.Fill(target, paint, rule, clip);
}

void TRenderer::StrokePath(TPixmap& target, const TPath& path, float width, const TPaint& paint,
                           const TRect& clip) {
    FStroker.Draw(target, path, width, paint, clip);
}

namespace {

// The parts of p outside o, added to out.
void Subtract(const TRect& p, const TRect& o, std::vector<TRect>& out) {
    const TRect i = Intersect(p, o);
    if (i.IsEmpty()) {
        out.push_back(p);
        return;
    }
    for (const TRect& part : {TRect{p.X0, p.Y0, p.X1, i.Y0}, TRect{p.X0, i.Y1, p.X1, p.Y1},
                              TRect{p.X0, i.Y0, i.X0, i.Y1}, TRect{i.X1, i.Y0, p.X1, i.Y1}})
        if (!part.IsEmpty()) out.push_back(part);
}

// The same pixels as rectangles that do not overlap, so that each item can be drawn
// into all of them in turn and no pixel is blended twice.
std::vector<TRect> Disjoint(const std::vector<TRect>& rects) {
    std::vector<TRect> out;
    for (const TRect& r : rects) {
        std::vector<TRect> pieces{r}, next;
        for (const TRect& o : out) {
            next.clear();
            for (const TRect& p : pieces) Subtract(p, o, next);
            pieces.swap(next);
        }
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return out;
}

// A mask's own colours do not matter, only where it covers: all of it opaque.
const TColorTransform kOpaque{0, 0, 0, 0, 255, 255, 255, 255};

// Batched passes are drawn in bands of about this many pixels (1 MB), a multiple of the
// rasterizer's sixteen rows high.
constexpr int32_t kBandPixels = 1 << 18;
// A batch is drawn once its passes hold this many points, so that it stays small.
constexpr size_t kBatchPoints = size_t(1) << 18;
constexpr size_t kBatchPasses = 4096;

// The pixels that a pass paints over completely with opaque colour: the inside of a fill
// of one rectangle along the pixel grid. Whatever lies below them is hidden.
TRect OpaqueCover(const TPath& path, const TPaint& paint) {
    if (!paint.IsOpaque() || path.Contours().size() != 1) return TRect{};
    const auto& c = path.Contours().front();
    const auto& pts = path.Points();
    uint32_t n = c.Count;
    if (n > 1 && pts[c.First] == pts[c.First + n - 1]) --n;
    else if (!c.Closed) return TRect{};
    if (n != 4) return TRect{};
    for (uint32_t i = 0; i < 4; ++i) {
        const geom::TPointF a = pts[c.First + i], b = pts[c.First + (i + 1) % 4];
        if (a.X != b.X && a.Y != b.Y) return TRect{};  // a side along neither axis
    }
    const TBoundsF b = path.Bounds();
    if (!std::isfinite(b.X0) || !std::isfinite(b.Y0) || !std::isfinite(b.X1) || !std::isfinite(b.Y1)) return TRect{};
    // Rows and columns wholly inside it, within what a pixmap can be.
    auto inner = [](float v, bool up) {
        const double limit = 1 << 20, r = up ? std::ceil(double(v)) : std::floor(double(v));
        return int32_t(std::clamp(r, -limit, limit));
    };
    const TRect r{inner(b.X0, true), inner(b.Y0, true), inner(b.X1, false), inner(b.Y1, false)};
    return r.IsEmpty() ? TRect{} : r;
}

int32_t BandRows(int32_t width) { return std::max(16, (kBandPixels / std::max(width, 1)) & ~15); }

// A flush that draws this many pixels or more (16 MB: a 4K frame, not a 1080p one) draws
// its bands that an opaque cover hides in pixels of their own and streams each out when
// done: pixels that many do not stay in the cache from one frame to the next, so painting
// the cover in place would first fetch every row from memory only to overwrite it.
// Smaller areas are drawn in place, where the last frame's rows are likely still cached
// and streaming them out would cost more.
constexpr int64_t kStreamedPixels = int64_t(4) << 20;
// Nor is a band narrower than this streamed: it would write part of a cache line at a time.
constexpr int32_t kStreamedBandWidth = 256;

TRect BoundsOf(const std::vector<TRect>& rects) {
    TRect b;
    for (const TRect& r : rects) b = Bounds(b, r);
    return b;
}

int64_t Area(const std::vector<TRect>& rects) {
    int64_t area = 0;
    for (const TRect& r : rects) area += int64_t(r.Width()) * r.Height();
    return area;
}

}  // namespace

void TRenderer::RenderFrame(TPixmap& target, TColor background, const std::vector<TDrawItem>& items,
                            const TDirtyRegion& region) {
    FCutShort = false;
    TDirtyRegion clipped = region.Intersect(target.Bounds());
    if (clipped.IsEmpty()) return;
    const std::vector<TRect> rects = Disjoint(clipped.Rects());
    const TRect cull = clipped.Bounds();
    // The background is filled band by band with the first batch, or as a whole before
    // anything else draws.
    FBackground = PackPremultiplied(background);
    FBackgroundPending = true;
    FBatch.clear();
    FBatchPoints = 0;

    // The items of each mask group, found once.
    std::unordered_map<uint64_t, std::vector<const TDrawItem*>> masks;
    for (const TDrawItem& item : items)
        if (item.Shape && item.IsMask && item.Mask != 0) masks[item.Mask].push_back(&item);
    FMasks = &masks;

    const bool layered = HasLayers(items);
    const std::vector<TLayerSpan> spans = layered ? LayerSpans(items, target.Bounds()) : std::vector<TLayerSpan>{};
    if (layered) DropUnusedCache(items);
    FLevels.clear();
    FOpened.clear();
    FLevelBytes = 0;
    TLevel output;
    output.Target = &target;
    output.Area = target.Bounds();
    output.Need = cull;
    output.Rects = rects;
    FLevels.push_back(std::move(output));

    // Each item is prepared and drawn before the next, so only one item's paths are held
    // at a time. A frame that would take more points or items than its budget is drawn
    // as far as it got.
    size_t pointsLeft = kMaxFramePoints, itemsLeft = kMaxFrameItems;
    std::vector<TPreparedPass> passes;
    for (size_t i = 0; i < items.size(); ++i) {
        const TDrawItem& item = items[i];
        if (item.Mark == TDrawMark::BeginLayer) {
            FlushBatch();
            i = OpenLayer(items, i, spans[i], pointsLeft);
            continue;
        }
        if (item.Mark == TDrawMark::EndLayer) {
            FlushBatch();
            CloseLayer(pointsLeft);
            continue;
        }
        if (!item.Shape || item.IsMask) continue;
        if (itemsLeft-- == 0 || !DrawItem(item, pointsLeft, passes)) {
            FCutShort = true;
            break;
        }
    }
    FlushBatch();
    // Layers the items left open, or that the budget cut short, are still blended.
    while (!FOpened.empty()) CloseLayer(pointsLeft);
    FLevels.clear();
    FMasks = nullptr;
}

bool TRenderer::DrawItem(const TDrawItem& original, size_t& pointsLeft, std::vector<TPreparedPass>& passes) {
    TLevel& level = FLevels.back();
    // Only a layer's items are moved to its pixels; the output's are drawn as they come.
    TDrawItem moved;
    const bool atOrigin = level.Area.X0 == 0 && level.Area.Y0 == 0;
    if (!atOrigin) moved = Shifted(original, level.Area);
    const TDrawItem& item = atOrigin ? original : moved;
    const TRect cull = Shift(level.Need, level.Area);
    if (item.Mask == 0 && item.MaskAlso == 0 && FLevels.size() == 1) {
        passes.clear();
        Prepare(*item.Shape, item.Matrix, item.ColorTransform, cull, passes, pointsLeft, !FAliased && !FUnsmoothed);
        if (pointsLeft == 0) return false;
        for (auto& pass : passes) {
            FBatchPoints += pass.Path.Points().size();
            FBatch.push_back(std::move(pass));
        }
        if (FBatchPoints >= kBatchPoints || FBatch.size() >= kBatchPasses) FlushBatch();
        return true;
    }
    FlushBatch();
    TRect maskBounds;
    if (item.Mask != 0) maskBounds = UseMask(level, item, pointsLeft);
    passes.clear();
    Prepare(*item.Shape, item.Matrix, item.ColorTransform, item.Mask ? Intersect(cull, maskBounds) : cull, passes,
            pointsLeft, !FAliased && !FUnsmoothed);
    if (pointsLeft == 0) return false;
    for (const TRect& r : level.Rects) {
        if (item.Mask == 0) {
            for (const auto& pass : passes) Run(*level.Target, pass, r);
        } else {
            DrawMasked(*level.Target, passes, Intersect(r, maskBounds));
        }
    }
    return true;
}

void TRenderer::FlushBatch() {
    if (FLevels.empty()) return;
    TLevel& output = FLevels.front();
    TPixmap& target = *output.Target;
    if (FBatch.empty()) {
        if (FBackgroundPending)
            for (const TRect& r : output.Rects) target.Fill(r, FBackground);
        FBackgroundPending = false;
        return;
    }
    std::vector<TRect> covers(FBatch.size());
    for (size_t i = 0; i < FBatch.size(); ++i)
        covers[i] = OpaqueCover(FBatch[i].Path, *FBatch[i].Paint);
    // Every pass is filled band after band: its lines are added and sorted once.
    if (FBatchEdges.size() < FBatch.size()) FBatchEdges.resize(FBatch.size());
    for (size_t i = 0; i < FBatch.size(); ++i) {
        FRasterizer.Reset(target.Width(), target.Height());
        FRasterizer.AddPath(FBatch[i].Path);
        FRasterizer.TakeEdges(FBatchEdges[i]);
    }
    // Bands start at multiples of their height, the same in every rectangle; the parts
    // of all rectangles within a band's rows are drawn together, each pass swept once.
    const int32_t rows = BandRows(target.Width());
    const bool large = Area(output.Rects) >= kStreamedPixels;
    const TRect all = BoundsOf(output.Rects);
    std::vector<TRect> parts;
    for (int32_t y = all.Y0; y < all.Y1;) {
        const int32_t next = std::min(all.Y1, (y / rows + 1) * rows);
        parts.clear();
        for (const TRect& r : output.Rects)
            if (const TRect part = Intersect(r, TRect{r.X0, y, r.X1, next}); !part.IsEmpty()) parts.push_back(part);
        y = next;
        if (parts.empty()) continue;
        const TRect band = BoundsOf(parts);
        // What the last pass that hides the whole band hides is left undrawn.
        size_t first = FBatch.size();
        while (first > 0 && !covers[first - 1].Contains(band)) --first;
        const size_t from = first == 0 ? 0 : first - 1;
        // A band that an opaque cover hides is drawn where it stays in the cache and
        // written to the target once, without the target's rows being fetched first.
        // One on the background is drawn in place: the fill that starts it writes the
        // rows without fetching them either, and nothing has to be copied afterwards.
        if (large && parts.size() == 1 && first > 0 && band.Width() >= kStreamedBandWidth) {
            DrawBandStreamed(target, band, from, first == 0);
        } else {
            if (first == 0 && FBackgroundPending)
                for (const TRect& part : parts) target.Fill(part, FBackground);
            for (size_t i = from; i < FBatch.size(); ++i) RunBatched(TRowTarget::Of(target), i, parts, band);
        }
    }
    FBackgroundPending = false;
    FBatch.clear();
    FBatchPoints = 0;
}

void TRenderer::RunBatched(const TRowTarget& rows, size_t i, std::span<const TRect> parts, const TRect& band) {
    const TPreparedPass& pass = FBatch[i];
    if (Intersect(pass.Bounds, band).IsEmpty()) return;
    if (parts.size() == 1) FRasterizer.Fill(FBatchEdges[i], rows, *pass.Paint, pass.Rule, parts[0]);
    else FRasterizer.Fill(FBatchEdges[i], rows, *pass.Paint, pass.Rule, parts);
}

void TRenderer::DrawBandStreamed(TPixmap& target, const TRect& band, size_t from, bool background) {
    const size_t stride = size_t(target.Width());
    const size_t size = stride * size_t(band.Height());
    if (FBandPixels.size() < size) FBandPixels.resize(size);
    const TRowTarget rows{FBandPixels.data(), stride, TRect{0, band.Y0, target.Width(), band.Y1}};
    const TSpanOps& ops = SpanOps();
    if (background)
        for (int32_t y = band.Y0; y < band.Y1; ++y) ops.FillSpan(rows.Row(y) + band.X0, FBackground, band.Width());
    for (size_t i = from; i < FBatch.size(); ++i) RunBatched(rows, i, std::span(&band, 1), band);
    // A band the output's full width is one run in memory, here and in the target: one
    // stream, which waits for its writes once rather than once a row.
    if (band.X0 == 0 && band.X1 == target.Width())
        ops.StreamSpan(target.Row(band.Y0), rows.Row(band.Y0), int32_t(size));
    else
        for (int32_t y = band.Y0; y < band.Y1; ++y)
            ops.StreamSpan(target.Row(y) + band.X0, rows.Row(y) + band.X0, band.Width());
}

std::vector<TDrawItem> TRenderer::MaskItemsOf(const TLevel& level, uint64_t mask) const {
    std::vector<TDrawItem> shifted;
    if (auto it = FMasks->find(mask); it != FMasks->end()) {
        shifted.reserve(it->second.size());
        for (const TDrawItem* m : it->second) shifted.push_back(Shifted(*m, level.Area));
    }
    return shifted;
}

TRect TRenderer::UseMask(TLevel& level, const TDrawItem& item, size_t& pointsLeft) {
    const uint64_t also = item.MaskAlso == item.Mask ? 0 : item.MaskAlso;
    if (level.MaskDrawn == item.Mask && level.MaskAlsoDrawn == also && FMaskLayer &&
        FMaskLayer->Width() == level.Target->Width() && FMaskLayer->Height() == level.Target->Height())
        return level.MaskBounds;
    SizeLayers(*level.Target);
    const TRect cull = Shift(level.Need, level.Area);
    level.MaskBounds = DrawMask(MaskItemsOf(level, item.Mask), cull, level.Rects, pointsLeft, *FMaskLayer);
    if (also != 0) {
        // The second group into the scratch layer, free until the item itself is drawn,
        // and the first one's coverage weighted by it.
        const TRect other =
            DrawMask(MaskItemsOf(level, also), Intersect(cull, level.MaskBounds), level.Rects, pointsLeft, *FLayer);
        level.MaskBounds = Intersect(level.MaskBounds, other);
        for (const TRect& r : level.Rects) {
            const TRect area = Intersect(level.MaskBounds, r);
            for (int32_t y = area.Y0; y < area.Y1; ++y) {
                uint32_t* mask = FMaskLayer->Row(y);
                const uint32_t* cover = FLayer->Row(y);
                for (int32_t x = area.X0; x < area.X1; ++x)
                    mask[x] = MulDiv255(PixelAlpha(mask[x]), PixelAlpha(cover[x])) * 0x01010101u;
            }
        }
    }
    level.MaskDrawn = item.Mask;
    level.MaskAlsoDrawn = also;
    // Another level's masks use the same pixels: theirs are gone once this one is drawn.
    for (TLevel& other : FLevels)
        if (&other != &level) other.MaskDrawn = 0;
    return level.MaskBounds;
}

void TRenderer::SizeLayers(const TPixmap& target) {
    if (!FLayer || FLayer->Width() != target.Width() || FLayer->Height() != target.Height()) {
        FLayer = std::make_unique<TPixmap>(target.Width(), target.Height());
        FMaskLayer = std::make_unique<TPixmap>(target.Width(), target.Height());
    }
}

TRect TRenderer::DrawMask(const std::vector<TDrawItem>& maskItems, const TRect& cull,
                          const std::vector<TRect>& rects, size_t& pointsLeft, TPixmap& into) {
    std::vector<TPreparedPass> passes;
    for (const TDrawItem& item : maskItems) Prepare(*item.Shape, item.Matrix, kOpaque, cull, passes, pointsLeft);
    TRect bounds;
    for (const auto& pass : passes) bounds = Bounds(bounds, pass.Bounds);
    // Only the mask's own bounds are cleared and drawn: outside them it covers nothing,
    // and the masked items are drawn only inside them.
    for (const TRect& r : rects) {
        const TRect area = Intersect(bounds, r);
        if (area.IsEmpty()) continue;
        into.Fill(area, 0);
        for (const auto& pass : passes) Run(into, pass, area);
    }
    return bounds;
}

void TRenderer::DrawMasked(TPixmap& target, const std::vector<TPreparedPass>& passes, const TRect& r) {
    TRect bounds;
    for (const auto& pass : passes) bounds = Bounds(bounds, pass.Bounds);
    const TRect area = Intersect(bounds, r);
    if (area.IsEmpty()) return;
    FLayer->Fill(area, 0);
    for (const auto& pass : passes) Run(*FLayer, pass, area);
    for (int32_t y = area.Y0; y < area.Y1; ++y) {
        const uint32_t* layer = FLayer->Row(y);
        const uint32_t* mask = FMaskLayer->Row(y);
        uint32_t* out = target.Row(y);
        for (int32_t x = area.X0; x < area.X1; ++x) {
            const uint32_t m = PixelAlpha(mask[x]);
            if (m == 0 || layer[x] == 0) continue;
            // The layer scaled by the mask's coverage, then over the target.
            const uint32_t l = layer[x];
            const uint32_t a = MulDiv255(PixelAlpha(l), m), rr = MulDiv255(PixelRed(l), m),
                           g = MulDiv255(PixelGreen(l), m), b = MulDiv255(PixelBlue(l), m);
            const uint32_t t = out[x], keep = 255 - a;
            out[x] = ((a + MulDiv255(PixelAlpha(t), keep)) << 24) | ((rr + MulDiv255(PixelRed(t), keep)) << 16) |
                     ((g + MulDiv255(PixelGreen(t), keep)) << 8) | (b + MulDiv255(PixelBlue(t), keep));
        }
    }
}

TRect TRenderer::ItemBounds(const TDrawItem& item, const TRect& output) {
    if (!item.Shape) return TRect{};
    std::vector<TPreparedPass> passes;
    size_t unlimited = SIZE_MAX;
    Prepare(*item.Shape, item.Matrix, item.IsMask ? kOpaque : item.ColorTransform, output, passes, unlimited);
    TRect b;
    for (const auto& pass : passes) b = Bounds(b, pass.Bounds);
    return b;
}

std::vector<TRect> TRenderer::ItemCover(const TDrawItem& item, const TRect& output) {
    if (!item.Shape) return {};
    std::vector<TPreparedPass> passes;
    size_t unlimited = SIZE_MAX;
    Prepare(*item.Shape, item.Matrix, item.IsMask ? kOpaque : item.ColorTransform, output, passes, unlimited);
    TRect bounds;
    for (const auto& pass : passes) bounds = Bounds(bounds, pass.Bounds);
    TBandCover cover(bounds, kCoverRows);
    for (const auto& pass : passes) cover.AddPath(pass.Path, kBoundsMargin);
    return cover.Rects();
}

TDirtyRegion ChangedRegion(const std::vector<TDrawItem>& before, const std::vector<TDrawItem>& after,
                           const TRect& output) {
    // Within layers an item reaches as far as their filters spread it; without any, its
    // bounds are found only for what changed.
    std::vector<TRect> reachBefore, reachAfter;
    const bool layered = HasLayers(before) || HasLayers(after);
    if (layered) {
        LayerSpans(before, output, &reachBefore);
        LayerSpans(after, output, &reachAfter);
    }
    // Outside layers an item is redrawn where it reaches, band by band.
    auto reach = [&](const std::vector<TDrawItem>& items, std::vector<TRect>& reaches, size_t i) {
        return layered ? std::vector<TRect>{reaches[i]} : TRenderer::ItemCover(items[i], output);
    };
    TDirtyRegion region;
    auto add = [&region](const std::vector<TRect>& rects) {
        for (const TRect& r : rects) region.Add(r);
    };
    std::unordered_map<uint64_t, size_t> old;
    for (size_t i = 0; i < before.size(); ++i) old[before[i].Key] = i;
    std::vector<bool> matched(before.size(), false);
    for (size_t i = 0; i < after.size(); ++i) {
        const TDrawItem& now = after[i];
        auto it = old.find(now.Key);
        if (it != old.end()) {
            const TDrawItem& was = before[it->second];
            matched[it->second] = true;
            if (it->second == i && SameDrawing(was, now)) continue;
            add(reach(before, reachBefore, it->second));
        }
        add(reach(after, reachAfter, i));
    }
    for (size_t i = 0; i < before.size(); ++i)
        if (!matched[i]) add(reach(before, reachBefore, i));
    return region;
}

}  // namespace quorlin::render
