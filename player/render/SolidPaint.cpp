#include "player/render/SolidPaint.h"

#include "player/render/Blend.h"
#include "player/render/SpanOps.h"

namespace quorlin::render {

namespace {
// An edge a few pixels wide is blended here: shorter than a vector, it would cost the
// vector loops a call and their scalar tail.
constexpr int32_t kShortRun = 8;
}  // namespace

void TSolidPaint::BlendRow(int32_t y, int32_t x0, int32_t x1, const uint8_t* coverage,
                           uint32_t* dst) const {
    if (FPixel == 0) return;
    const uint8_t* cov = coverage - x0;
    const bool opaque = (FPixel >> 24) == 255;
    const TSpanOps& ops = SpanOps();
    int32_t x = x0;
    while (x < x1) {
        x = SkipUncovered(cov, x, x1);
        // The edge: partly covered pixels up to the next run of full or no coverage.
        int32_t start = x;
        while (x < x1 && cov[x] != 0 && cov[x] != 255) ++x;
        if (x - start >= kShortRun)
            ops.BlendSolid(dst + start, FPixel, cov + start, x - start);
        else
            for (int32_t i = start; i < x; ++i) dst[i] = BlendOverCoverage(FPixel, dst[i], cov[i]);
        // The inside of a shape: a run of full coverage, one colour over it; an opaque
        // colour replaces what is there without reading it.
        start = x;
        x = SkipCoverage(cov, x, x1, 255);
        if (x == start) continue;
        if (opaque)
            ops.FillSpan(dst + start, FPixel, x - start);
        else
            ops.BlendSolidFull(dst + start, FPixel, x - start);
    }
}

void TSolidPaint::BlendSpan(int32_t, int32_t x0, int32_t x1, uint8_t coverage, uint32_t* dst) const {
    if (FPixel == 0 || x1 <= x0) return;
    const TSpanOps& ops = SpanOps();
    if (coverage != 255)
        ops.BlendSolid(dst + x0, FPixel, SpanCoverage(FSpanCoverage, coverage, x1 - x0), x1 - x0);
    else if ((FPixel >> 24) == 255)
        ops.FillSpan(dst + x0, FPixel, x1 - x0);
    else
        ops.BlendSolidFull(dst + x0, FPixel, x1 - x0);
}

}  // namespace quorlin::render
