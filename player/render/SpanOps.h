#pragma once
// The per-pixel inner loops of the renderer (span compositing, the coverage sweep and the
// gradient look-ups), one table of them per instruction set. The best table that the
// processor runs is chosen once, on first use. Every table gives the pixels of the scalar
// one, bit for bit: they differ in speed only.

#include <cstdint>

namespace quorlin::render {

enum class TSpanIsa { Scalar, Sse2, Avx2 };

struct TSpanOps {
    TSpanIsa Isa;
    const char* Name;

    // dst[i] = src[i] source-over dst[i], src weighted by coverage[i] (0..255).
    void (*BlendShaded)(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int32_t count);
    // dst[i] = src[i] source-over dst[i] at full coverage: the inside of a shape.
    void (*BlendShadedFull)(uint32_t* dst, const uint32_t* src, int32_t count);
    // The same with one premultiplied colour for every pixel.
    void (*BlendSolid)(uint32_t* dst, uint32_t pixel, const uint8_t* coverage, int32_t count);
    // pixel source-over every dst[i] at full coverage.
    void (*BlendSolidFull)(uint32_t* dst, uint32_t pixel, int32_t count);
    // dst[i] = pixel: the destination is written, never read.
    void (*FillSpan)(uint32_t* dst, uint32_t pixel, int32_t count);
    // dst[i] = src[i], written past the caches where the processor can: for pixels that
    // are finished and will not be read again soon, so that they do not first have to be
    // fetched into the cache only to be overwritten. Ordered before whatever follows.
    void (*StreamSpan)(uint32_t* dst, const uint32_t* src, int32_t count);

    // The running sum of cells[lo..hi] into coverage[lo..hi] under the non-zero or the
    // even-odd rule, clearing those cells; returns the sum after cell hi.
    uint32_t (*SweepNonZero)(uint32_t* cells, uint8_t* coverage, int32_t lo, int32_t hi);
    uint32_t (*SweepEvenOdd)(uint32_t* cells, uint8_t* coverage, int32_t lo, int32_t hi);

    // out[i] = ramp[index] for the pixels i = 0..count-1 of a run, where a linear gradient's
    // position at pixel x0 + i of the row is t + dt * (x0 + i) (0..255 across the ramp) ...
    void (*ShadeLinear)(double t, double dt, int32_t x0, const uint32_t* ramp, int32_t count, uint32_t* out);
    // ... and a radial one's is 255 times the distance of (u + du * x, v + dv * x) from the
    // centre at pixel x = x0 + i of the row.
    void (*ShadeRadial)(float u, float v, float du, float dv, int32_t x0, const uint32_t* ramp, int32_t count,
                        uint32_t* out);

    // out[i] = the bilinear sample of a bitmap (width x height pixels, rows without padding)
    // at (u + du * x, v + dv * x) in its pixels for pixel x = x0 + i of the row, its edge
    // pixels stretched outwards. A pixel's colour does not depend on where its run starts.
    void (*ShadeBilinear)(const uint32_t* pixels, int32_t width, int32_t height, double u, double v, double du,
                          double dv, int32_t x0, int32_t count, uint32_t* out);
};

// The loops in use: the best the processor runs, unless UseSpanIsa chose others.
const TSpanOps& SpanOps();

// The table for an instruction set, or null when this build or this processor lacks it.
const TSpanOps* SpanOpsFor(TSpanIsa isa);

// Makes isa's loops the ones in use, for tests and benchmarks that compare them; false,
// and nothing changes, when SpanOpsFor(isa) is null. Not to be called while drawing.
bool UseSpanIsa(TSpanIsa isa);

}  // namespace quorlin::render
