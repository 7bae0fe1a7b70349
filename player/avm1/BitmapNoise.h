#pragma once
// BitmapData's seeded pictures: noise, Perlin noise and the pixel dissolve. The pixels
// that another player makes for a seed are not known; ours come from a fixed hash of the
// seed, so that one seed always gives one picture, and stay within the ranges and the
// channels the script asks for. Channels are the bits 1 red, 2 green, 4 blue, 8 alpha; a
// colour channel left out is 0 and a left-out alpha is 255.

#include "player/avm1/BitmapChannels.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quorlin::avm1 {

// Every pixel a random value from low to high in each chosen channel; with gray, one
// value for red, green and blue alike.
void Noise(TBitmapSurface& target, int32_t seed, int low, int high, uint32_t channels, bool gray);

struct TPerlinOptions {
    double BaseX = 0;  // the size, in pixels, of the first octave's features
    double BaseY = 0;
    int Octaves = 0;
    int32_t Seed = 0;
    bool Stitch = false;   // the picture tiles seamlessly across its edges
    bool Fractal = false;  // a signed sum (soft clouds), else a sum of magnitudes (turbulence)
    uint32_t Channels = 7;
    bool Gray = false;
    std::vector<std::array<double, 2>> Offsets;  // per octave, moves its features
};
void PerlinNoise(TBitmapSurface& target, const TPerlinOptions& options);

// Some of the transfer's pixels (count, or a thirtieth of them when count is negative)
// copied from the source, or, when the source is the target, set to fill. The pixels come
// in an order fixed by the seed that visits each once before any comes again; the seed
// returned continues it where this call stopped.
uint32_t PixelDissolve(TBitmapSurface& target, const TBitmapSurface& source, TPixelRect rect, int toX, int toY,
                       uint32_t seed, int64_t count, uint32_t fill);

}  // namespace quorlin::avm1
