#pragma once
// A glyph's outline as the player draws it: closed contours of straight and quadratic
// segments in the font's units (its EM square is UnitsPerEm wide), y growing upwards
// from the baseline as fonts have it. Each contour begins with a move.

#include <cstddef>
#include <vector>

namespace quorlin::fonts {

struct TOutlineSegment {
    enum TKind : unsigned char { Move, Line, Quad };
    TKind Kind = Move;
    double X = 0, Y = 0;                // the end point
    double ControlX = 0, ControlY = 0;  // Quad only
};

struct TGlyphOutline {
    std::vector<TOutlineSegment> Segments;

    // What the outline holds in memory, for the cache's bound.
    size_t Bytes() const { return sizeof(TGlyphOutline) + Segments.capacity() * sizeof(TOutlineSegment); }
};

}  // namespace quorlin::fonts
