#pragma once
// The rasterizer's fixed-point area and how it becomes a pixel's coverage byte under
// each fill rule. Cells and running sums are unsigned: they wrap instead of overflowing,
// should some absurd shape stack up ten thousands of windings, and read back as signed.

#include <cstdint>

namespace quorlin::render {

// Full coverage of one pixel in the cells' fixed point.
inline constexpr int32_t kCoverageOne = 1 << 16;

inline uint32_t Magnitude(uint32_t s) { return int32_t(s) < 0 ? 0u - s : s; }

inline uint8_t ToCoverage(uint32_t c) {
    return c >= uint32_t(kCoverageOne) ? 255 : uint8_t((c * 255 + kCoverageOne / 2) >> 16);
}

inline uint8_t CoverageNonZero(uint32_t s) { return ToCoverage(Magnitude(s)); }

inline uint8_t CoverageEvenOdd(uint32_t s) {
    uint32_t c = Magnitude(s) & (2 * kCoverageOne - 1);
    return ToCoverage(c > uint32_t(kCoverageOne) ? 2 * kCoverageOne - c : c);
}

}  // namespace quorlin::render
