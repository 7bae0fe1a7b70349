#pragma once
// The tables of span loops, each defined in the file built for its instruction set, and
// the one-pixel formulas that all of them share; the selection in SpanOps.cpp is their
// only other user.

#include <cmath>

#include "player/render/SpanOps.h"

namespace quorlin::render {

extern const TSpanOps kScalarSpanOps;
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

}  // namespace quorlin::render
