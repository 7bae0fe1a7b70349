#pragma once
// BitmapData's pixel-level hit tests. A pixel counts as solid when its alpha is at least
// the threshold; every pixel of an opaque surface is solid, whatever the threshold.
// Coordinates are the surface's own: the caller has taken off where it is placed.

#include "player/avm1/BitmapChannels.h"

namespace quorlin::avm1 {

bool SolidAt(const TBitmapSurface& surface, int x, int y, uint32_t alphaThreshold);
// Any solid pixel inside the rectangle.
bool HitsRect(const TBitmapSurface& surface, TPixelRect rect, uint32_t alphaThreshold);
// A solid pixel of first over a solid pixel of second, second's corner at (dx, dy) of first.
bool HitsSurface(const TBitmapSurface& first, uint32_t firstThreshold, const TBitmapSurface& second, int dx, int dy,
                 uint32_t secondThreshold);

}  // namespace quorlin::avm1
