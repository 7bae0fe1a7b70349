#pragma once
// How a display object is composited with what lies below it (SWF 8): its blend mode,
// its filters and whether it is cached as a bitmap. Any of them but the normal blend
// draws the object into a layer of its own first.

#include "player/swf/Filter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorlin::runtime {

// The blend modes by their number in PlaceObject3; 0 reads as normal too.
enum class TBlendMode : uint8_t {
    Normal = 1,
    Layer,
    Multiply,
    Screen,
    Lighten,
    Darken,
    Difference,
    Add,
    Subtract,
    Invert,
    Alpha,
    Erase,
    Overlay,
    Hardlight,
};

// A stored blend mode number as a mode: 0 and numbers past hardlight are normal.
TBlendMode BlendModeFromSwf(uint8_t value);

struct TSurface {
    TBlendMode Blend = TBlendMode::Normal;
    bool CacheAsBitmap = false;
    // Shared: a frame's render items point at the list the object holds.
    std::shared_ptr<const std::vector<swf::TFilter>> Filters;

    bool NeedsLayer() const { return Blend != TBlendMode::Normal || CacheAsBitmap || HasFilters(); }
    bool HasFilters() const { return Filters && !Filters->empty(); }
    bool operator==(const TSurface& o) const;
};

}  // namespace quorlin::runtime
