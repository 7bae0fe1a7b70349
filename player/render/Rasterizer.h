#pragma once
// Anti-aliased scan conversion by exact area: every line adds, to the pixel cells it
// crosses, the signed area it sweeps; a running sum along each row then gives every
// pixel its exact covered fraction. No supersampling grid is involved.
//
// Rows are independent and computed from the lines as added, so a fill clipped to any
// rectangle gives the same pixels as the unclipped fill inside that rectangle.

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "player/render/Paint.h"
#include "player/render/Path.h"
#include "player/render/Pixmap.h"
#include "player/render/SpanOps.h"

namespace quorlin::render {

enum class TFillRule { NonZero, EvenOdd };

// Rows of output pixels to paint: a pixmap's, or a band of them held elsewhere. Row y
// (within Bounds' rows) starts at Origin + (y - Bounds.Y0) * Stride, and indexed by the
// output's x; only pixels inside Bounds are written.
struct TRowTarget {
    uint32_t* Origin;
    size_t Stride;
    TRect Bounds;

    static TRowTarget Of(TPixmap& pixmap) { return TRowTarget{pixmap.Data(), size_t(pixmap.Width()), pixmap.Bounds()}; }
    uint32_t* Row(int32_t y) const { return Origin + size_t(y - Bounds.Y0) * Stride; }
};

class TRasterizer {
    struct TSegment {
        double XTop, YTop, XBottom, YBottom;
        double DxDy;
        float Dir;  // +1 for a line going down the screen, -1 going up
    };

public:
    // Lines taken out of the rasterizer, sorted, to be filled again and again (a band of
    // rows at a time, say) without being added anew.
    class TEdges {
        friend class TRasterizer;
        std::vector<TSegment> Segments;
        TRect Bounds;
    };

    // Forgets all lines; the next ones are meant for an output of this size.
    void Reset(int32_t width, int32_t height);

    // Lines are taken with their direction: the winding they add depends on it.
    void AddLine(geom::TPointF a, geom::TPointF b);
    // The segments of every contour, closing those marked closed. With rows, the lines
    // wholly above or below them are left out, which changes nothing inside those rows;
    // they still count towards the bounds.
    void AddPath(const TPath& path, const TRect* rows = nullptr);

    bool IsEmpty() const { return FSegments.empty(); }
    // The pixels the added lines can cover (within the output).
    TRect Bounds() const;

    // Paints the covered pixels of target inside clip; the lines stay for another fill.
    void Fill(TPixmap& target, const TPaint& paint, TFillRule rule, const TRect& clip) {
        Fill(TRowTarget::Of(target), paint, rule, clip);
    }
    void Fill(const TRowTarget& target, const TPaint& paint, TFillRule rule, const TRect& clip);
    // The lines added since the last Reset moved into edges (whose old storage the
    // rasterizer keeps for the next lines); the rasterizer is left without lines.
    void TakeEdges(TEdges& edges);
    // The same fill from lines taken out before, with the output size they were added for.
    void Fill(const TEdges& edges, const TRowTarget& target, const TPaint& paint, TFillRule rule, const TRect& clip);
    // The same inside any of a few rectangles at once: the lines are swept once over their
    // bounds, and only the pixels inside one of them are painted (each pixel as a fill
    // clipped to that rectangle alone would paint it). The rectangles must not overlap.
    void Fill(const TEdges& edges, const TRowTarget& target, const TPaint& paint, TFillRule rule,
              std::span<const TRect> clips);
    // Aliased, a pixel is covered wholly when the lines cover at least half of it and
    // not at all otherwise, as a player at low quality draws.
    void SetAliased(bool aliased) { FAliased = aliased; }

private:
    // The sink takes a row's coverage as Row(y, x0, x1, coverage bytes) and, where one
    // coverage holds over many pixels, as Span(y, x0, x1, coverage). The segments are
    // sorted by their tops and bounds are the pixels they can cover.
    template <class TRowSink>
    void Sweep(const std::vector<TSegment>& segments, const TRect& bounds, TFillRule rule, const TRect& clip,
               TRowSink&& sink);
    void SortSegments();
    // The cells of a row that a line touched, first to last.
    struct TCellRange {
        int32_t First, Last;
    };
    template <class TRowOut, class TSpanOut>
    void SweepRow(TFillRule rule, const TSpanOps& ops, uint32_t* cells, std::vector<TCellRange>& ranges,
                  int32_t width, TRowOut&& rowOut, TSpanOut&& spanOut);
    void AddClippedRight(geom::TPointF a, geom::TPointF b);
    void PushSegment(geom::TPointF a, geom::TPointF b);
    // The segment's rows first..last-1 of the band from bandY into the band's cells.
    void AccumulateRows(const TSegment& s, int32_t first, int32_t last, int32_t bandY, size_t stride, int32_t x0,
                        int32_t width);
    void AccumulateCells(double xa, double xb, double d, uint32_t* cells, std::vector<TCellRange>& ranges, int32_t x0,
                         int32_t width);

    int32_t FWidth = 0;
    int32_t FHeight = 0;
    std::vector<TSegment> FSegments;
    bool FSorted = true;
    TBoundsF FBounds;
    // The rows whose segments are kept, while AddPath is given some.
    double FKeepY0 = -HUGE_VAL, FKeepY1 = HUGE_VAL;
    bool FAliased = false;

    // Working storage, kept between fills.
    std::vector<uint32_t> FCells;  // all zero between fills, unless FCellsDirty
    bool FCellsDirty = false;
    std::vector<std::vector<TCellRange>> FRanges;  // per row of a band
    std::vector<uint8_t> FCoverage;
    std::vector<uint32_t> FActive;
};

}  // namespace quorlin::render
