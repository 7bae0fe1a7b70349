#include "player/render/Rasterizer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "player/render/CoverageMath.h"
#include "player/render/SpanOps.h"

namespace quorlin::render {

namespace {

// Rows accumulated before they are swept; small enough to stay in the cache.
constexpr int32_t kBandRows = 16;

constexpr int32_t kOne = kCoverageOne;

// Empty cells between two touched stretches of a row past which the coverage between
// them goes to the paint as one span rather than as bytes.
constexpr int32_t kSpanCells = 16;


// int32_t(std::floor(v)) for v within the int range, without the library call that some
// targets make of floor (a change of the x87 control word each time on 32-bit Windows).
inline int32_t FloorToInt(double v) {
    const int32_t truncated = int32_t(v);
    return truncated - (double(truncated) > v ? 1 : 0);
}

inline uint32_t ToFixed(double v) { return uint32_t(FloorToInt(v * kOne + 0.5)); }

bool Finite(geom::TPointF p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

}  // namespace

void TRasterizer::Reset(int32_t width, int32_t height) {
    FWidth = width;
    FHeight = height;
    FSegments.clear();
    FSorted = true;
    FBounds = TBoundsF{};
}

void TRasterizer::AddPath(const TPath& path, const TRect* rows) {
    if (rows) FKeepY0 = rows->Y0, FKeepY1 = rows->Y1;
    const auto& pts = path.Points();
    for (const auto& c : path.Contours()) {
        for (uint32_t i = 1; i < c.Count; ++i) AddLine(pts[c.First + i - 1], pts[c.First + i]);
        if (c.Closed && c.Count > 1) AddLine(pts[c.First + c.Count - 1], pts[c.First]);
    }
    FKeepY0 = -HUGE_VAL;
    FKeepY1 = HUGE_VAL;
}

// A line's part left of the output is moved onto its left edge: for every pixel inside
// the output it adds the same winding, and the cells stay within the output's width.
void TRasterizer::AddLine(geom::TPointF a, geom::TPointF b) {
    if (!Finite(a) || !Finite(b) || a.Y == b.Y) return;
    if ((a.Y <= 0 && b.Y <= 0) || (a.Y >= FHeight && b.Y >= FHeight)) return;
    if (a.X >= 0 && b.X >= 0) return AddClippedRight(a, b);
    if (a.X <= 0 && b.X <= 0) return PushSegment(geom::TPointF{0, a.Y}, geom::TPointF{0, b.Y});
    float yi = float(a.Y + (0.0 - a.X) * (double(b.Y) - a.Y) / (double(b.X) - a.X));
    geom::TPointF m{0, yi};
    if (a.X < 0) {
        PushSegment(geom::TPointF{0, a.Y}, m);
        AddClippedRight(m, b);
    } else {
        AddClippedRight(a, m);
        PushSegment(m, geom::TPointF{0, b.Y});
    }
}

// Past the right edge a line is moved onto that edge too: it then closes the winding of
// the pixels left of it, which a shape reaching beyond the output still needs.
void TRasterizer::AddClippedRight(geom::TPointF a, geom::TPointF b) {
    float w = float(FWidth);
    if (a.X >= w && b.X >= w) return PushSegment(geom::TPointF{w, a.Y}, geom::TPointF{w, b.Y});
    if (a.X <= w && b.X <= w) return PushSegment(a, b);
    float yi = float(a.Y + (double(w) - a.X) * (double(b.Y) - a.Y) / (double(b.X) - a.X));
    geom::TPointF m{w, yi};
    if (a.X > w) {
        PushSegment(geom::TPointF{w, a.Y}, m);
        PushSegment(m, b);
    } else {
        PushSegment(a, m);
        PushSegment(m, geom::TPointF{w, b.Y});
    }
}

void TRasterizer::PushSegment(geom::TPointF a, geom::TPointF b) {
    if (a.Y == b.Y) return;
    float dir = b.Y > a.Y ? 1.0f : -1.0f;
    if (dir < 0) std::swap(a, b);
    FBounds.Add(a.X, a.Y);
    FBounds.Add(b.X, b.Y);
    if (b.Y <= FKeepY0 || a.Y >= FKeepY1) return;
    TSegment s{a.X, a.Y, b.X, b.Y, (double(b.X) - a.X) / (double(b.Y) - a.Y), dir};
    if (!FSegments.empty() && s.YTop < FSegments.back().YTop) FSorted = false;
    FSegments.push_back(s);
}

TRect TRasterizer::Bounds() const {
    return Intersect(PixelBounds(FBounds), TRect{0, 0, FWidth, FHeight});
}

// Cells hold fixed-point area: integer sums are exact in any order, which is what lets
// a clipped fill fold everything left of the clip into its first column and still end
// with the very pixels of the unclipped fill.
void TRasterizer::AccumulateRows(const TSegment& s, int32_t first, int32_t last, int32_t bandY, size_t stride,
                                 int32_t x0, int32_t width) {
    double ya = std::max(s.YTop, double(first));
    double xa = ya == s.YTop ? s.XTop : s.XTop + (ya - s.YTop) * s.DxDy;
    for (int32_t row = first; row < last; ++row) {
        const double yb = std::min(s.YBottom, double(row + 1));
        if (yb <= ya) return;
        // Where the line leaves this row is where it enters the next: found once for both.
        const double xb = yb == s.YBottom ? s.XBottom : s.XTop + (yb - s.YTop) * s.DxDy;
        const size_t r = size_t(row - bandY);
        AccumulateCells(xa, xb, (yb - ya) * s.Dir, FCells.data() + r * stride, FRanges[r], x0, width);
        ya = yb;
        xa = xb;
    }
}

// The line's part within one row, from xa at its top to xb at its bottom, covering
// height d of it (negative going up).
inline void TRasterizer::AccumulateCells(double xa, double xb, double d, uint32_t* cells,
                                         std::vector<TCellRange>& ranges, int32_t x0, int32_t width) {
    const uint32_t whole = ToFixed(d);
    const double lo = std::min(xa, xb), hi = std::max(xa, xb);
    if (lo >= double(x0 + width)) return;  // only columns right of the clip see it
    if (hi <= double(x0)) {
        cells[0] += whole;
        ranges.push_back(TCellRange{0, 0});
        return;
    }
    // Positions stay absolute, so the numbers do not depend on where the clip starts.
    const int32_t i0 = FloorToInt(lo);
    const int32_t i1 = FloorToInt(hi);
    if (i0 == i1 || hi == double(i0 + 1)) {
        // Within one column: the cell holds the part right of the line's mean x.
        const uint32_t inCell = ToFixed(d * (double(i0 + 1) - 0.5 * (lo + hi)));
        const int32_t index = i0 - x0;
        cells[index] += inCell;
        if (index + 1 < width) cells[index + 1] += whole - inCell;
        ranges.push_back(TCellRange{index, std::min(index + 1, width - 1)});
        return;
    }
    // The line's x runs evenly over [lo, hi] while y runs over its height, so the covered
    // part of cell i is d times the mean of clamp(i + 1 - x, 0, 1) over that range: with
    // R(t) the integral of clamp(t, 0, 1), R(i + 1 - lo) - R(i + 1 - hi). In the first cell
    // the first term is still the square t * t / 2, past it the line t - 1/2; the second
    // is nothing but in the last cell. Each cell gets the step of the rounded running
    // total, so rounding never accumulates.
    const double scale = d / (hi - lo);
    const int32_t first = std::max(i0, x0), last = std::min(i1, x0 + width - 1);
    uint32_t previous = 0;
    for (int32_t i = first; i <= last; ++i) {
        const double a = double(i + 1) - lo;
        double area = i == i0 ? 0.5 * a * a : a - 0.5;
        if (i == i1) {
            const double b = double(i + 1) - hi;
            area -= 0.5 * b * b;
        }
        const uint32_t total = ToFixed(scale * area);
        cells[i - x0] += total - previous;
        previous = total;
    }
    if (i1 + 1 - x0 < width) cells[i1 + 1 - x0] += whole - previous;
    ranges.push_back(TCellRange{first - x0, std::min(i1 + 1 - x0, width - 1)});
}

void TRasterizer::SortSegments() {
    if (FSorted) return;
    std::stable_sort(FSegments.begin(), FSegments.end(),
                     [](const TSegment& a, const TSegment& b) { return a.YTop < b.YTop; });
    FSorted = true;
}

template <class TRowSink>
void TRasterizer::Sweep(const std::vector<TSegment>& segments, const TRect& bounds, TFillRule rule,
                        const TRect& clip, TRowSink&& sink) {
    if (segments.empty()) return;
    TRect area = Intersect(clip, bounds);
    if (area.IsEmpty()) return;

    const int32_t width = area.Width();
    const size_t stride = size_t(width) + 1;
    // The sweep empties every cell it was given, so the cells are all zero again after a
    // fill; only a fill that did not finish leaves any to clear.
    if (FCellsDirty || FCells.size() < stride * kBandRows) FCells.assign(std::max(FCells.size(), stride * kBandRows), 0);
    FCellsDirty = true;
    FRanges.resize(kBandRows);
    for (auto& ranges : FRanges) ranges.clear();
    FCoverage.resize(stride);
    FActive.clear();

    const TSpanOps& ops = SpanOps();
    size_t next = 0;
    while (next < segments.size() && segments[next].YBottom <= area.Y0) ++next;
    for (int32_t bandY = area.Y0; bandY < area.Y1; bandY += kBandRows) {
        int32_t bandEnd = std::min(area.Y1, bandY + kBandRows);
        while (next < segments.size() && segments[next].YTop < bandEnd) {
            if (segments[next].YBottom > bandY) FActive.push_back(uint32_t(next));
            ++next;
        }
        std::erase_if(FActive, [&](uint32_t i) { return segments[i].YBottom <= bandY; });

        for (uint32_t index : FActive) {
            const TSegment& s = segments[index];
            // Compared as doubles first: a line may reach far beyond any int.
            int32_t first = s.YTop <= bandY ? bandY : int32_t(std::floor(s.YTop));
            int32_t last = s.YBottom >= bandEnd ? bandEnd : int32_t(std::ceil(s.YBottom));
            AccumulateRows(s, first, last, bandY, stride, area.X0, width);
        }

        for (int32_t row = bandY; row < bandEnd; ++row) {
            size_t r = size_t(row - bandY);
            if (FRanges[r].empty()) continue;
            SweepRow(rule, ops, FCells.data() + r * stride, FRanges[r], width,
                     [&](int32_t x0, int32_t x1, const uint8_t* cov) { sink.Row(row, area.X0 + x0, area.X0 + x1, cov); },
                     [&](int32_t x0, int32_t x1, uint8_t value) { sink.Span(row, area.X0 + x0, area.X0 + x1, value); });
        }
    }
    FCellsDirty = false;
}

// Between a row's edges the cells are empty and the coverage stays what it was: each
// stretch of them goes to the paint as one span of one coverage, and only the cells the
// lines touched become coverage bytes. The pixels are those of a sweep of every cell.
template <class TRowOut, class TSpanOut>
void TRasterizer::SweepRow(TFillRule rule, const TSpanOps& ops, uint32_t* cells, std::vector<TCellRange>& ranges,
                           int32_t width, TRowOut&& rowOut, TSpanOut&& spanOut) {
    const bool nonZero = rule == TFillRule::NonZero;
    auto convert = [&](uint32_t sum) {
        const uint8_t c = nonZero ? CoverageNonZero(sum) : CoverageEvenOdd(sum);
        return FAliased ? uint8_t(c >= 128 ? 255 : 0) : c;
    };
    uint8_t* cov = FCoverage.data();
    int32_t pending = -1;  // where the coverage bytes not yet handed on start
    auto flush = [&](int32_t end) {
        if (pending >= 0 && end > pending) {
            if (FAliased)
                for (int32_t x = pending; x < end; ++x) cov[x] = cov[x] >= 128 ? 255 : 0;
            rowOut(pending, end, cov + pending);
        }
        pending = -1;
    };
    // Mostly a few ranges a row, often in order already.
    auto byFirst = [](const TCellRange& a, const TCellRange& b) { return a.First < b.First; };
    if (!std::is_sorted(ranges.begin(), ranges.end(), byFirst)) std::sort(ranges.begin(), ranges.end(), byFirst);
    uint32_t sum = 0;
    int32_t done = -1;  // cells before this are swept
    for (size_t i = 0; i < ranges.size();) {
        // Ranges that overlap or lie a short gap apart are swept as one.
        const int32_t first = std::max(ranges[i].First, done);
        int32_t last = ranges[i].Last;
        for (++i; i < ranges.size() && ranges[i].First <= last + kSpanCells; ++i) last = std::max(last, ranges[i].Last);
        if (last < first) continue;
        if (done >= 0 && first > done) {
            flush(done);
            const uint8_t value = convert(sum);
            if (value != 0) spanOut(done, first, value);
        }
        if (pending < 0) pending = first;
        cells[first] += sum;  // the running sum carried into the stretch
        sum = nonZero ? ops.SweepNonZero(cells, cov, first, last) : ops.SweepEvenOdd(cells, cov, first, last);
        done = last + 1;
    }
    flush(done);
    ranges.clear();
    // Lines right of the clip were left out: what winding remains runs to its edge.
    if (sum != 0 && done < width) {
        const uint8_t rest = convert(sum);
        if (rest != 0) spanOut(done, width, rest);
    }
}

namespace {

// Hands a fill's coverage to its paint, over the target's rows.
struct TPaintSink {
    const TRowTarget& Target;
    const TPaint& Paint;
    void Row(int32_t y, int32_t x0, int32_t x1, const uint8_t* cov) { Paint.BlendRow(y, x0, x1, cov, Target.Row(y)); }
    void Span(int32_t y, int32_t x0, int32_t x1, uint8_t value) { Paint.BlendSpan(y, x0, x1, value, Target.Row(y)); }
};

}  // namespace

void TRasterizer::Fill(const TRowTarget& target, const TPaint& paint, TFillRule rule, const TRect& clip) {
    SortSegments();
    Sweep(FSegments, Bounds(), rule, Intersect(clip, target.Bounds), TPaintSink{target, paint});
}

void TRasterizer::TakeEdges(TEdges& edges) {
    SortSegments();
    edges.Bounds = Bounds();
    edges.Segments.swap(FSegments);
    Reset(FWidth, FHeight);
}

void TRasterizer::Fill(const TEdges& edges, const TRowTarget& target, const TPaint& paint, TFillRule rule,
                       const TRect& clip) {
    Sweep(edges.Segments, edges.Bounds, rule, Intersect(clip, target.Bounds), TPaintSink{target, paint});
}

void TRasterizer::Fill(const TEdges& edges, const TRowTarget& target, const TPaint& paint, TFillRule rule,
                       std::span<const TRect> clips) {
    // Each run of coverage is cut to the rectangles that hold its row.
    struct TSink {
        const TRowTarget& Target;
        const TPaint& Paint;
        std::span<const TRect> Clips;
        void Row(int32_t y, int32_t x0, int32_t x1, const uint8_t* cov) {
            for (const TRect& c : Clips) {
                if (y < c.Y0 || y >= c.Y1) continue;
                const int32_t from = std::max(x0, c.X0), to = std::min(x1, c.X1);
                if (from < to) Paint.BlendRow(y, from, to, cov + (from - x0), Target.Row(y));
            }
        }
        void Span(int32_t y, int32_t x0, int32_t x1, uint8_t value) {
            for (const TRect& c : Clips) {
                if (y < c.Y0 || y >= c.Y1) continue;
                const int32_t from = std::max(x0, c.X0), to = std::min(x1, c.X1);
                if (from < to) Paint.BlendSpan(y, from, to, value, Target.Row(y));
            }
        }
    };
    TRect bounds;
    for (const TRect& c : clips) bounds = render::Bounds(bounds, c);
    Sweep(edges.Segments, edges.Bounds, rule, Intersect(bounds, target.Bounds), TSink{target, paint, clips});
}

}  // namespace quorlin::render
