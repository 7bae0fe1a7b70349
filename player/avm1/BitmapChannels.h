#pragma once
// Pixel arithmetic of BitmapData's channel methods, on surfaces and plain numbers (no
// script values). Every method works on straight colours, as scripts see them, and stores
// its results as the target keeps them (premultiplied, or opaque). Channels are named
// by the bits scripts use for them: 1 red, 2 green, 4 blue, 8 alpha.

#include "player/avm1/BitmapSurface.h"

#include <array>
#include <cstdint>

namespace quorlin::avm1 {

// A rectangle of a surface's pixels.
struct TPixelRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TPixelRect&) const = default;
};

// A source rectangle placed with its corner at a point of a target, cut to the part that
// lies inside both surfaces.
struct TPixelTransfer {
    int FromX = 0, FromY = 0, ToX = 0, ToY = 0, Width = 0, Height = 0;
    bool Empty() const { return Width <= 0 || Height <= 0; }
};
TPixelTransfer ClipTransfer(const TBitmapSurface& source, const TBitmapSurface& target, TPixelRect rect, int toX,
                            int toY);

// The bit shift of a channel's byte in 0xAARRGGBB, or -1 when channel is not one channel.
int ChannelShift(uint32_t channel);

// Each channel of the rectangle's pixels (red, green, blue, alpha) times its multiplier in
// 8.8 fixed point, plus its offset, kept within 0 to 255.
struct TChannelTerms {
    std::array<int, 4> Multiply{256, 256, 256, 256};
    std::array<int, 4> Add{0, 0, 0, 0};
};
void TransformColours(TBitmapSurface& target, TPixelRect rect, const TChannelTerms& terms);

// One channel of the source's rectangle written into another (or the same) channel of the
// target at the point; the target's other channels stay as they were.
void CopyChannel(TBitmapSurface& target, const TBitmapSurface& source, TPixelRect rect, int toX, int toY,
                 uint32_t sourceChannel, uint32_t targetChannel);

// Each channel blended as (source * m + target * (256 - m)) / 256, multipliers (red,
// green, blue, alpha) taken within 0 to 256.
void Merge(TBitmapSurface& target, const TBitmapSurface& source, TPixelRect rect, int toX, int toY,
           std::array<int, 4> multipliers);

// Each source pixel's red, green, blue and alpha looked up in their tables, the four
// results added together as 32-bit integers and the sum stored as the target's colour.
using TPaletteTables = std::array<std::array<uint32_t, 256>, 4>;
void PaletteMap(TBitmapSurface& target, const TBitmapSurface& source, TPixelRect rect, int toX, int toY,
                const TPaletteTables& tables);

enum class TThresholdTest { Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual };
// Source pixels whose value under mask passes the test against threshold under mask turn
// color in the target; the others are copied from the source when copySource is set, else
// left alone. Returns how many passed.
uint32_t Threshold(TBitmapSurface& target, const TBitmapSurface& source, TPixelRect rect, int toX, int toY,
                   TThresholdTest test, uint32_t threshold, uint32_t color, uint32_t mask, bool copySource);

// The picture moved by (dx, dy); what nothing moves onto keeps its old pixels.
void Scroll(TBitmapSurface& target, int dx, int dy);

}  // namespace quorlin::avm1
