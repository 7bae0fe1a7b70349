#pragma once
// What a layer is composited with: its blend mode, the filters run over its pixels first
// (sizes in output pixels), and whether its pixels are kept from frame to frame while
// nothing in it changes.

#include <cstdint>
#include <vector>

#include "player/render/BlendMode.h"
#include "player/render/Filter.h"

namespace quorlin::render {

struct TLayerLook {
    TBlend Blend = TBlend::Normal;
    std::vector<TFilterSpec> Filters;
    bool Cached = false;

    // How far past its content the layer's filters reach, on each side.
    int32_t Margin() const;
    bool operator==(const TLayerLook&) const = default;
};

}  // namespace quorlin::render
