#pragma once
// Colours travel in two byte orders: 0x00RRGGBB, as movies and the control's properties
// write them, and the platform's COLORREF, 0x00BBGGRR with red in the lowest byte. Swapping
// red and blue turns either into the other; the top byte is dropped.

#include <cstdint>

namespace quorlin {

constexpr uint32_t SwapRedBlue(uint32_t color) {
    return (color & 0xFF) << 16 | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

constexpr uint32_t RgbToColorref(uint32_t rgb) { return SwapRedBlue(rgb); }
constexpr uint32_t ColorrefToRgb(uint32_t colorref) { return SwapRedBlue(colorref); }

}  // namespace quorlin
