#include "player/render/BandCover.h"

#include <algorithm>
#include <cmath>

namespace quorlin::render {

namespace {

constexpr float kNothing = 1e30f;

int32_t BandStart(int32_t row, int32_t rows) { return (row >= 0 ? row : row - rows + 1) / rows * rows; }

}  // namespace

TBandCover::TBandCover(const TRect& bounds, int32_t bandRows)
    : FBounds(bounds), FRows(std::max(bandRows, 1)), FFirstRow(BandStart(bounds.Y0, FRows)) {
    if (bounds.IsEmpty()) return;
    const size_t bands = size_t((int64_t(bounds.Y1) - FFirstRow + FRows - 1) / FRows);
    FSpans.assign(bands, {kNothing, -kNothing});
}

void TBandCover::AddPath(const TPath& path, float margin) {
    if (FSpans.empty()) return;
    const auto& points = path.Points();
    for (const auto& c : path.Contours()) {
        if (c.Count == 0) continue;
        const geom::TPointF* p = points.data() + c.First;
        for (uint32_t i = 1; i < c.Count; ++i) AddSegment(p[i - 1], p[i], margin);
        // An open contour is closed too: the closing edge only ever widens the cover.
        if (c.Count > 2) AddSegment(p[c.Count - 1], p[0], margin);
    }
}

void TBandCover::AddSegment(geom::TPointF a, geom::TPointF b, float margin) {
    if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y)) {
        // Nowhere to place it: every band may be touched.
        for (size_t i = 0; i < FSpans.size(); ++i) Reach(i, float(FBounds.X0), float(FBounds.X1));
        return;
    }
    if (a.Y > b.Y) std::swap(a, b);
    // A point reaches the rows within margin of it: the segment reaches those from a.Y - margin
    // down to b.Y + margin, held to the bounds' rows.
    const float top = a.Y - margin, bottom = b.Y + margin;
    if (bottom < float(FBounds.Y0) || top >= float(FBounds.Y1)) return;
    const int64_t firstRow = std::max<int64_t>(FBounds.Y0, int64_t(std::floor(top)));
    const int64_t lastRow = std::min<int64_t>(int64_t(FBounds.Y1) - 1, int64_t(std::floor(bottom)));
    const int64_t firstBand = (firstRow - FFirstRow) / FRows, lastBand = (lastRow - FFirstRow) / FRows;
    const float dy = b.Y - a.Y;
    for (int64_t band = firstBand; band <= lastBand; ++band) {
        // The part of the segment within the band's rows grown by the margin.
        const float y0 = float(FFirstRow + band * FRows) - margin, y1 = float(FFirstRow + (band + 1) * FRows) + margin;
        float xa = a.X, xb = b.X;
        if (dy > 0) {
            const float t0 = std::clamp((y0 - a.Y) / dy, 0.0f, 1.0f), t1 = std::clamp((y1 - a.Y) / dy, 0.0f, 1.0f);
            xa = a.X + (b.X - a.X) * t0;
            xb = a.X + (b.X - a.X) * t1;
        } else if (a.Y < y0 || a.Y > y1) {
            continue;
        }
        Reach(size_t(band), std::min(xa, xb) - margin, std::max(xa, xb) + margin);
    }
}

void TBandCover::Reach(size_t band, float x0, float x1) {
    auto& span = FSpans[band];
    span.first = std::min(span.first, x0);
    span.second = std::max(span.second, x1);
}

std::vector<TRect> TBandCover::Rects() const {
    std::vector<TRect> rects;
    for (size_t i = 0; i < FSpans.size(); ++i) {
        const auto& [x0, x1] = FSpans[i];
        if (x0 > x1) continue;
        TBoundsF b;
        const int32_t row = FFirstRow + int32_t(i) * FRows;
        b.Add(x0, float(row));
        b.Add(x1, float(row));
        TRect r = PixelBounds(b);
        r.Y0 = row;
        r.Y1 = row + FRows;
        r = Intersect(r, FBounds);
        if (!r.IsEmpty()) rects.push_back(r);
    }
    return rects;
}

}  // namespace quorlin::render
