#include "player/runtime/Surface.h"

namespace quorlin::runtime {

TBlendMode BlendModeFromSwf(uint8_t value) {
    if (value < uint8_t(TBlendMode::Normal) || value > uint8_t(TBlendMode::Hardlight)) return TBlendMode::Normal;
    return TBlendMode(value);
}

bool TSurface::operator==(const TSurface& o) const {
    if (Blend != o.Blend || CacheAsBitmap != o.CacheAsBitmap || HasFilters() != o.HasFilters()) return false;
    return !HasFilters() || Filters == o.Filters || *Filters == *o.Filters;
}

}  // namespace quorlin::runtime
