/*
 * Checks the swap between 0xRRGGBB values and 0x00BBGGRR color references: red and blue trade
 * bytes, the top byte is dropped, and a round trip keeps any 24-bit color.
 */
#include "common/text/ColorOrder.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

TEST(ColorOrder, RedAndBlueTradePlacesAndTheTopByteIsDropped) {
    static_assert(RgbToColorref(0x112233) == 0x332211);
    static_assert(ColorrefToRgb(0x332211) == 0x112233);
    EXPECT_EQ(RgbToColorref(0xFF0000u), 0x0000FFu);
    EXPECT_EQ(ColorrefToRgb(0x7F00FF00u), 0x00FF00u);
    for (uint32_t color : {0x000000u, 0xFFFFFFu, 0x123456u, 0xA0B0C0u}) {
        EXPECT_EQ(ColorrefToRgb(RgbToColorref(color)), color);
    }
}

}  // namespace
}  // namespace quorlin
