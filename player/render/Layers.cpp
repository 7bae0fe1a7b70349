// Layers: the pixels of a blend mode's, filter's or cached object, drawn apart from what
// lies below, filtered, and blended down a level. Only the part of a layer that the
// frame's redrawn region needs is drawn, grown by how far its filters spread pixels;
// a cached layer is drawn whole and kept while the items it was drawn from stay the same.

#include <algorithm>
#include <unordered_set>

#include "player/render/Blend.h"
#include "player/render/Renderer.h"

namespace quorlin::render {

namespace {

// Layers nest at most this deep, and the levels open at once take at most this many
// bytes; a layer past either is drawn straight into the one below, unfiltered.
constexpr size_t kMaxLayerDepth = 32;
constexpr size_t kMaxLayerBytes = size_t(256) << 20;
// The pixels kept for cached layers.
constexpr size_t kMaxCacheBytes = size_t(64) << 20;
// A layer wider or taller than this, filters and all, is neither filtered nor cached
// (as a Flash player's bitmaps of SWF 8 cannot be); its blend mode still applies.
constexpr int32_t kMaxFilteredSide = 2880;
// No filter chain reaches farther than this.
constexpr int64_t kMaxMargin = int64_t(1) << 16;

size_t BytesOf(const TRect& r) { return size_t(r.Area()) * 4; }

// Held to the largest pixmap there is, from its top left corner.
TRect Fit(TRect r) {
    if (r.IsEmpty()) return TRect{};
    r.X1 = std::min(r.X1, r.X0 + TPixmap::kMaxWidth);
    r.Y1 = std::min(r.Y1, r.Y0 + TPixmap::kMaxHeight);
    return r;
}

bool SameSignature(const std::vector<TDrawItem>& a, const std::vector<TDrawItem>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Key != b[i].Key || !SameDrawing(a[i], b[i])) return false;
    return true;
}

}  // namespace

int32_t TLayerLook::Margin() const {
    int64_t m = 0;
    for (const TFilterSpec& f : Filters) m += FilterMargin(f);
    return int32_t(std::min(m, kMaxMargin));
}

TRect Grow(const TRect& r, int32_t margin) {
    if (r.IsEmpty()) return r;
    auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, -(int64_t(1) << 30), int64_t(1) << 30)); };
    return TRect{clamp(int64_t(r.X0) - margin), clamp(int64_t(r.Y0) - margin), clamp(int64_t(r.X1) + margin),
                 clamp(int64_t(r.Y1) + margin)};
}

TRect Shift(const TRect& r, const TRect& origin) {
    if (r.IsEmpty()) return r;
    return TRect{r.X0 - origin.X0, r.Y0 - origin.Y0, r.X1 - origin.X0, r.Y1 - origin.Y0};
}

TDrawItem Shifted(const TDrawItem& item, const TRect& origin) {
    TDrawItem moved = item;
    moved.Matrix.Tx -= origin.X0;
    moved.Matrix.Ty -= origin.Y0;
    return moved;
}

bool SameDrawing(const TDrawItem& a, const TDrawItem& b) {
    const bool sameLook = a.Layer == b.Layer || (a.Layer && b.Layer && *a.Layer == *b.Layer);
    return a.Shape == b.Shape && a.Matrix == b.Matrix && a.ColorTransform == b.ColorTransform && a.Mask == b.Mask &&
           a.MaskAlso == b.MaskAlso && a.IsMask == b.IsMask && a.Mark == b.Mark && sameLook;
}

bool HasLayers(const std::vector<TDrawItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const TDrawItem& i) { return i.Mark != TDrawMark::Draw; });
}

std::vector<TLayerSpan> LayerSpans(const std::vector<TDrawItem>& items, const TRect& output,
                                   std::vector<TRect>* reaches) {
    std::vector<TLayerSpan> spans(items.size());
    if (reaches) reaches->assign(items.size(), TRect{});
    struct TOpen {
        size_t Index;
        TRect Content;
        int32_t Margin;
    };
    std::vector<TOpen> open;
    int64_t outer = 0;  // the margins of the open layers, together
    auto close = [&](size_t end) {
        const TOpen o = open.back();
        open.pop_back();
        outer -= o.Margin;
        spans[o.Index] = TLayerSpan{end, o.Content};
        const TRect whole = Grow(o.Content, o.Margin);
        if (reaches) (*reaches)[o.Index] = Grow(whole, int32_t(outer));
        if (!open.empty()) open.back().Content = Bounds(open.back().Content, whole);
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const TDrawItem& item = items[i];
        if (item.Mark == TDrawMark::BeginLayer) {
            const int32_t m = item.Layer ? item.Layer->Margin() : 0;
            open.push_back(TOpen{i, TRect{}, m});
            outer = std::min(outer + m, kMaxMargin);
            continue;
        }
        if (item.Mark == TDrawMark::EndLayer) {
            if (!open.empty()) close(i);
            continue;
        }
        if (!item.Shape || (open.empty() && !reaches)) continue;
        const TRect b = TRenderer::ItemBounds(item, Grow(output, int32_t(outer)));
        if (reaches) (*reaches)[i] = Grow(b, int32_t(outer));
        if (!item.IsMask && !open.empty()) open.back().Content = Bounds(open.back().Content, b);
    }
    while (!open.empty()) close(items.size());
    return spans;
}

size_t TRenderer::OpenLayer(const std::vector<TDrawItem>& items, size_t begin, const TLayerSpan& span,
                            size_t& pointsLeft) {
    const TDrawItem& b = items[begin];
    TLevel& parent = FLevels.back();
    const TLayerLook* look = b.Layer.get();
    const size_t end = std::min(span.End, items.size());
    if (!look || FLevels.size() > kMaxLayerDepth) {
        FOpened.push_back(false);  // its items are drawn straight into the level below
        return begin;
    }
    const TRect whole = Grow(span.Content, look->Margin());
    const bool fits = whole.Width() <= kMaxFilteredSide && whole.Height() <= kMaxFilteredSide;
    const bool filtered = fits && !look->Filters.empty(), cached = fits && look->Cached;
    const int32_t m = filtered ? look->Margin() : 0;
    // A cached layer is drawn whole, as far as the output can show it; another only
    // where the level below needs it, grown by its reach.
    const TRect reach = cached ? FLevels.front().Area : parent.Need;
    const TRect area = Fit(Intersect(Grow(span.Content, m), Grow(reach, m)));
    if (area.IsEmpty() || Intersect(area, parent.Need).IsEmpty()) return end;
    std::vector<TDrawItem> signature;
    if (cached) {
        signature.assign(items.begin() + std::ptrdiff_t(begin), items.begin() + std::ptrdiff_t(end));
        auto it = FCache.find(b.Key);
        if (it != FCache.end() && it->second.Area == area && SameSignature(it->second.Signature, signature)) {
            Composite(parent, *it->second.Pixels, area, b, pointsLeft);
            return end;
        }
        if (it != FCache.end()) FCache.erase(it);
    }
    if (FLevelBytes + BytesOf(area) > kMaxLayerBytes) {
        FOpened.push_back(false);
        return begin;
    }
    TLevel level;
    level.Own = std::make_unique<TPixmap>(area.Width(), area.Height());
    level.Target = level.Own.get();
    level.Area = area;
    level.Need = area;
    level.Rects = {TRect{0, 0, area.Width(), area.Height()}};
    level.Begin = &b;
    level.Signature = std::move(signature);
    level.Filtered = filtered;
    FLevelBytes += BytesOf(area);
    FLevels.push_back(std::move(level));
    FOpened.push_back(true);
    return begin;
}

void TRenderer::CloseLayer(size_t& pointsLeft) {
    if (FOpened.empty()) return;
    const bool opened = FOpened.back();
    FOpened.pop_back();
    if (!opened || FLevels.size() < 2) return;
    TLevel level = std::move(FLevels.back());
    FLevels.pop_back();
    FLevelBytes -= BytesOf(level.Area);
    if (level.Filtered)
        for (const TFilterSpec& f : level.Begin->Layer->Filters) ApplyFilter(*level.Own, f);
    std::shared_ptr<const TPixmap> pixels(std::move(level.Own));
    if (!level.Signature.empty()) {
        size_t cached = 0;
        for (const auto& [key, entry] : FCache) cached += BytesOf(entry.Area);
        if (cached + BytesOf(level.Area) <= kMaxCacheBytes)
            FCache[level.Begin->Key] = TCachedLayer{std::move(level.Signature), level.Area, pixels};
    }
    Composite(FLevels.back(), *pixels, level.Area, *level.Begin, pointsLeft);
}

void TRenderer::Composite(TLevel& parent, const TPixmap& pixels, const TRect& area, const TDrawItem& begin,
                          size_t& pointsLeft) {
    TRect maskBounds;
    if (begin.Mask != 0) maskBounds = UseMask(parent, begin, pointsLeft);
    const TBlend blend = begin.Layer ? begin.Layer->Blend : TBlend::Normal;
    const TRect within = Intersect(Shift(area, parent.Area), Shift(parent.Need, parent.Area));
    std::vector<uint32_t> row;
    for (const TRect& r : parent.Rects) {
        TRect a = Intersect(r, within);
        if (begin.Mask != 0) a = Intersect(a, maskBounds);
        if (a.IsEmpty()) continue;
        const int32_t n = a.Width();
        row.resize(size_t(n));
        for (int32_t y = a.Y0; y < a.Y1; ++y) {
            uint32_t* dst = parent.Target->Row(y) + a.X0;
            const uint32_t* src =
                pixels.Row(y + parent.Area.Y0 - area.Y0) + (a.X0 + parent.Area.X0 - area.X0);
            if (!begin.ColorTransform.IsIdentity()) {
                for (int32_t x = 0; x < n; ++x) row[size_t(x)] = begin.ColorTransform.ApplyPremultiplied(src[x]);
                src = row.data();
            }
            if (begin.Mask != 0) {
                // The layer weighted by the mask's coverage.
                const uint32_t* cover = FMaskLayer->Row(y) + a.X0;
                for (int32_t x = 0; x < n; ++x) row[size_t(x)] = ScalePixel(src[x], PixelAlpha(cover[x]));
                src = row.data();
            }
            BlendSpan(blend, dst, src, n);
        }
    }
}

void TRenderer::DropUnusedCache(const std::vector<TDrawItem>& items) {
    if (FCache.empty()) return;
    std::unordered_set<uint64_t> keys;
    for (const TDrawItem& item : items)
        if (item.Mark == TDrawMark::BeginLayer && item.Layer && item.Layer->Cached) keys.insert(item.Key);
    std::erase_if(FCache, [&](const auto& entry) { return !keys.count(entry.first); });
}

}  // namespace quorlin::render
