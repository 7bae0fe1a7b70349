#pragma once
// The tables of span loops, each defined in the file built for its instruction set, and
// the one-pixel formulas that all of them share; the selection in SpanOps.cpp is their
// only other user.

#include <cmath>

#include "player/render/SpanOps.h"

namespace quorlin::render {

extern const TSpanOps kScalarSpanOps;
// The scalar table's bitmap sampling, for the tables that have none of their own.
void ScalarShadeBilinear(const uint32_t* pixels, int32_t width, int32_t height, double u, double v, double du,
                         double dv, int32_t x0, int32_t count, uint32_t* out);
// Null where the target is no x86 processor.
const TSpanOps* Sse2SpanOps();
// Null where the target is no x86 processor; the caller checks that the processor runs it.
const TSpanOps* Avx2SpanOps();

// A linear gradient's ramp index at position v: clamped to the ramp's ends first, a NaN
// to its start, so that the index is always valid. The vector loops clamp with min and
// max, which treat a NaN the same way.
inline int32_t LinearIndex(double v) {
    v = v > 0.0 ? v : 0.0;
    v = v < 255.0 ? v : 255.0;
    return int32_t(v + 0.5);
}

// A sample coordinate held where the integer conversion is defined: a NaN or an infinity
// to 0, the rest to +-1e9.
inline double TameCoordinate(double v) {
    if (!std::isfinite(v)) return 0.0;
    return v < -1e9 ? -1e9 : v > 1e9 ? 1e9 : v;
}

// std::floor of a tamed coordinate, without the library call that targets without a
// rounding instruction make of it.
inline int32_t FloorCoordinate(double v) {
    const int32_t truncated = int32_t(v);
    return truncated - (double(truncated) > v ? 1 : 0);
}

// Linear gradient positions and bitmap coordinates along a row are stepped in 16.16
// fixed point when the row's position at x = 0 and its step per pixel are this small (in
// ramp steps or bitmap pixels): an integer multiply-add a pixel in place of one in
// doubles, eight lanes wide in the vector loops. Pixel x gets start + step * x, whatever
// run it is drawn in, so that a region redrawn alone gets the pixels of a whole frame.
// The step's rounding drifts by at most 1/131072 a pixel, a few hundredths of a ramp
// step or bitmap pixel across the widest row. Other rows are stepped in doubles.
inline constexpr double kFixedReach = 8192.0;
inline constexpr double kFixedStepLimit = 2.0;
inline constexpr int32_t kFixedRowEnd = 8192;  // past the widest pixmap
inline constexpr int32_t kFixedOne = 1 << 16;

// A row's position at x = 0 and step in 16.16 fixed point, when they are within reach and
// the run x0 .. x0 + count lies within kFixedRowEnd; false otherwise, for a NaN or an
// infinity too. No position of such a run leaves the int range.
inline bool FixedRow(double start, double step, int32_t x0, int32_t count, int32_t& fixedStart, int32_t& fixedStep) {
    if (!(std::fabs(start) < kFixedReach && std::fabs(step) < kFixedStepLimit) || x0 < 0 || count > kFixedRowEnd - x0)
        return false;
    fixedStart = FloorCoordinate(start * kFixedOne + 0.5);
    fixedStep = FloorCoordinate(step * kFixedOne + 0.5);
    return true;
}

// The fixed position of pixel x of a row, in the wrapping arithmetic that the vector lanes use.
inline int32_t FixedAt(int32_t start, int32_t step, int32_t x) {
    return int32_t(uint32_t(start) + uint32_t(step) * uint32_t(x));
}

// A linear gradient's ramp index at a fixed position: clamped to the ramp, then rounded.
inline int32_t LinearFixedIndex(int32_t position) {
    position = position > 0 ? position : 0;
    position = position < 255 * kFixedOne ? position : 255 * kFixedOne;
    return (position + kFixedOne / 2) >> 16;
}

// A radial gradient's ramp index at pixel i of a run starting at (u, v) in the unit
// circle's terms: the squared distance is clamped to the circle (a NaN to it too) so
// that far-off pixels cannot overflow the index.
inline int32_t RadialIndex(float u, float v, float du, float dv, int32_t i) {
    float k = float(i);
    float uu = u + du * k, vv = v + dv * k;
    float squared = uu * uu + vv * vv;
    float position = std::sqrt(squared < 1.0f ? squared : 1.0f);
    return int32_t(position * 255.0f + 0.5f);
}

// a + (b - a) * w / 256 on every channel, w in 0..256.
inline uint32_t LerpPixel(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t iw = 256 - w;
    const uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

// The bilinear sample at (u, v): the four pixels around it, those past an edge taken from
// the edge, weighted in 256ths across and then down.
inline uint32_t BilinearClamped(const uint32_t* pixels, int32_t width, int32_t height, double u, double v) {
    u = TameCoordinate(u) - 0.5;
    v = TameCoordinate(v) - 0.5;
    const int32_t x = FloorCoordinate(u), y = FloorCoordinate(v);
    const uint32_t wx = uint32_t((u - double(x)) * 256.0 + 0.5), wy = uint32_t((v - double(y)) * 256.0 + 0.5);
    auto clamp = [](int32_t i, int32_t n) { return i < 0 ? 0 : i >= n ? n - 1 : i; };
    const int32_t x0 = clamp(x, width), x1 = clamp(x + 1, width);
    const uint32_t* above = pixels + size_t(clamp(y, height)) * size_t(width);
    const uint32_t* below = pixels + size_t(clamp(y + 1, height)) * size_t(width);
    return LerpPixel(LerpPixel(above[x0], above[x1], wx), LerpPixel(below[x0], below[x1], wx), wy);
}

// The bilinear sample at fixed coordinates already less half a pixel: the same weights
// in 256ths, taken from the fractions' top bits rounded.
inline uint32_t BilinearFixed(const uint32_t* pixels, int32_t width, int32_t height, int32_t u, int32_t v) {
    const int32_t x = u >> 16, y = v >> 16;
    const uint32_t wx = ((uint32_t(u) & 0xFFFFu) + 128u) >> 8, wy = ((uint32_t(v) & 0xFFFFu) + 128u) >> 8;
    auto clamp = [](int32_t i, int32_t n) { return i < 0 ? 0 : i >= n ? n - 1 : i; };
    const int32_t x0 = clamp(x, width), x1 = clamp(x + 1, width);
    const uint32_t* above = pixels + size_t(clamp(y, height)) * size_t(width);
    const uint32_t* below = pixels + size_t(clamp(y + 1, height)) * size_t(width);
    return LerpPixel(LerpPixel(above[x0], above[x1], wx), LerpPixel(below[x0], below[x1], wx), wy);
}

}  // namespace quorlin::render
