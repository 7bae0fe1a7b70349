#pragma once
// Colour comparison for pictures that went through lossy coding: each of red, green and blue
// (0xRRGGBB or COLORREF alike, the channels are compared in place) within the tolerance.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace quorlin::testing {

inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace quorlin::testing
