// The span loops one pixel at a time: the reference that every other table matches.

#include <algorithm>
#include <cstring>

#include "player/render/Blend.h"
#include "player/render/CoverageMath.h"
#include "player/render/SpanOpsTables.h"

namespace quorlin::render {

namespace {

void BlendShaded(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int32_t count) {
    for (int32_t i = 0; i < count; ++i) dst[i] = BlendOverCoverage(src[i], dst[i], coverage[i]);
}

void BlendShadedFull(uint32_t* dst, const uint32_t* src, int32_t count) {
    for (int32_t i = 0; i < count; ++i) dst[i] = BlendOver(src[i], dst[i]);
}

void BlendSolid(uint32_t* dst, uint32_t pixel, const uint8_t* coverage, int32_t count) {
    for (int32_t i = 0; i < count; ++i) dst[i] = BlendOverCoverage(pixel, dst[i], coverage[i]);
}

void BlendSolidFull(uint32_t* dst, uint32_t pixel, int32_t count) {
    const uint32_t inverse = 255u - (pixel >> 24);
    for (int32_t i = 0; i < count; ++i) dst[i] = pixel + ScalePixel(dst[i], inverse);
}

void FillSpan(uint32_t* dst, uint32_t pixel, int32_t count) { std::fill(dst, dst + count, pixel); }

void StreamSpan(uint32_t* dst, const uint32_t* src, int32_t count) {
    std::memcpy(dst, src, size_t(count) * sizeof *dst);
}

// Between a shape's edges the cells are empty and the coverage stays what it was, so
// those stretches are found and filled a run at a time.
template <uint8_t (*Convert)(uint32_t)>
uint32_t Sweep(uint32_t* cells, uint8_t* cov, int32_t lo, int32_t hi) {
    uint32_t sum = 0;
    uint8_t current = 0;
    int32_t i = lo;
    while (i <= hi) {
        uint32_t c = cells[i];
        if (c == 0) {
            int32_t j = i + 1;
            for (uint64_t pair; j + 1 <= hi; j += 2) {  // two cells at a time
                std::memcpy(&pair, cells + j, sizeof pair);
                if (pair != 0) break;
            }
            while (j <= hi && cells[j] == 0) ++j;
            if (j - i > 32)
                std::memset(cov + i, current, size_t(j - i));
            else
                for (int32_t k = i; k < j; ++k) cov[k] = current;
            i = j;
            continue;
        }
        sum += c;
        cells[i] = 0;
        current = Convert(sum);
        cov[i++] = current;
    }
    return sum;
}

void ShadeLinear(double t, double dt, int32_t x0, const uint32_t* ramp, int32_t count, uint32_t* out) {
    int32_t start, step;
    if (FixedRow(t, dt, x0, count, start, step)) {
        for (int32_t i = 0; i < count; ++i) out[i] = ramp[LinearFixedIndex(FixedAt(start, step, x0 + i))];
        return;
    }
    for (int32_t i = 0; i < count; ++i) out[i] = ramp[LinearIndex(t + dt * double(x0 + i))];
}

void ShadeRadial(float u, float v, float du, float dv, int32_t x0, const uint32_t* ramp, int32_t count,
                 uint32_t* out) {
    for (int32_t i = 0; i < count; ++i) out[i] = ramp[RadialIndex(u, v, du, dv, x0 + i)];
}

void ShadeBilinear(const uint32_t* pixels, int32_t width, int32_t height, double u, double v, double du, double dv,
                   int32_t x0, int32_t count, uint32_t* out) {
    int32_t fu, fdu, fv, fdv;
    if (FixedRow(u - 0.5, du, x0, count, fu, fdu) && FixedRow(v - 0.5, dv, x0, count, fv, fdv)) {
        for (int32_t i = 0; i < count; ++i)
            out[i] = BilinearFixed(pixels, width, height, FixedAt(fu, fdu, x0 + i), FixedAt(fv, fdv, x0 + i));
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const double x = double(x0 + i);
        out[i] = BilinearClamped(pixels, width, height, u + du * x, v + dv * x);
    }
}

}  // namespace

// The other tables without a loop of their own for a look-up share this one's.
void ScalarShadeBilinear(const uint32_t* pixels, int32_t width, int32_t height, double u, double v, double du,
                         double dv, int32_t x0, int32_t count, uint32_t* out) {
    ShadeBilinear(pixels, width, height, u, v, du, dv, x0, count, out);
}

const TSpanOps kScalarSpanOps{TSpanIsa::Scalar, "scalar",        BlendShaded,     BlendShadedFull,
                              BlendSolid,       BlendSolidFull,  FillSpan,         StreamSpan,
                              Sweep<CoverageNonZero>, Sweep<CoverageEvenOdd>, ShadeLinear,
                              ShadeRadial,      ShadeBilinear};

}  // namespace quorlin::render
