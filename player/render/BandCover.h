#pragma once
// Where outlines can touch pixels, band by band of rows: for each band, the columns from
// the leftmost to the rightmost point the outlines reach within its rows. A thin slanted
// shape, such as a turning hand, covers a small part of its bounding box, and a redraw
// of these rectangles instead of the box draws that much less.

#include <cstdint>
#include <utility>
#include <vector>

#include "player/render/Path.h"
#include "player/render/Rect.h"

namespace quorlin::render {

class TBandCover {
public:
    // Bands are bandRows rows high and start at multiples of that height, so that two
    // covers of the same rows line up; nothing outside bounds is ever covered.
    TBandCover(const TRect& bounds, int32_t bandRows);

    // The pixels a fill of the path can touch, its edges reaching margin pixels further
    // (anti-aliasing, rounding), as the rasterizer takes them: each contour closed.
    void AddPath(const TPath& path, float margin);

    // One rectangle for each band something reached, top to bottom.
    std::vector<TRect> Rects() const;

private:
    void AddSegment(geom::TPointF a, geom::TPointF b, float margin);
    void Reach(size_t band, float x0, float x1);

    TRect FBounds;
    int32_t FRows;
    int32_t FFirstRow;  // the top row of the first band
    std::vector<std::pair<float, float>> FSpans;  // per band, the columns reached; empty while x0 > x1
};

}  // namespace quorlin::render
