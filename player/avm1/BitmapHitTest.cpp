#include "player/avm1/BitmapHitTest.h"

#include <algorithm>

namespace quorlin::avm1 {

bool SolidAt(const TBitmapSurface& surface, int x, int y, uint32_t alphaThreshold) {
    if (x < 0 || y < 0 || x >= surface.Width() || y >= surface.Height()) return false;
    return !surface.Transparent() || (surface.Row(y)[x] >> 24) >= alphaThreshold;
}

bool HitsRect(const TBitmapSurface& surface, TPixelRect rect, uint32_t alphaThreshold) {
    // The rectangle as a transfer from the surface onto itself, cut to the surface.
    const TPixelTransfer t = ClipTransfer(surface, surface, rect, rect.X, rect.Y);
    for (int y = t.FromY; y < t.FromY + t.Height; ++y)
        for (int x = t.FromX; x < t.FromX + t.Width; ++x)
            if (SolidAt(surface, x, y, alphaThreshold)) return true;
    return false;
}

bool HitsSurface(const TBitmapSurface& first, uint32_t firstThreshold, const TBitmapSurface& second, int dx, int dy,
                 uint32_t secondThreshold) {
    const TPixelTransfer t = ClipTransfer(second, first, {0, 0, second.Width(), second.Height()}, dx, dy);
    for (int j = 0; j < t.Height; ++j)
        for (int i = 0; i < t.Width; ++i)
            if (SolidAt(first, t.ToX + i, t.ToY + j, firstThreshold) &&
                SolidAt(second, t.FromX + i, t.FromY + j, secondThreshold))
                return true;
    return false;
}

}  // namespace quorlin::avm1
