#pragma once
// Gradient colours as SWF defines them: up to 15 stops at ratios 0..255 across the
// gradient square (-16384..16384 in gradient units), mapped into place by a matrix, and
// what lies beyond the ramp's ends (the spread).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "player/render/Color.h"
#include "player/render/ColorTransform.h"

namespace quorlin::render {

struct TGradientStop {
    uint8_t Ratio = 0;
    TColor Color;
    bool operator==(const TGradientStop&) const = default;
};

// Past the ramp's ends: its end colours (pad), the ramp mirrored back and forth
// (reflect) or started over (repeat).
enum class TGradientSpread : uint8_t { Pad, Reflect, Repeat };

inline constexpr size_t kMaxGradientStops = 15;
// Half the side of the gradient square, in gradient units.
inline constexpr double kGradientHalfSide = 16384.0;

// 256 premultiplied colours, one per ratio: the colour transform applied to the stops,
// stops interpolated channel by channel on their straight colours (in linear light when
// asked, alpha always as it is), pad beyond the end stops. Stops are taken in the order
// given: a ratio below the one before it counts as that one, so that stops listed
// backwards or at one ratio make a hard step there instead of a ramp that runs back.
class TGradientRamp {
public:
    // Raises RenderError without stops or with more than kMaxGradientStops.
    TGradientRamp(const std::vector<TGradientStop>& stops, const TColorTransform& transform, bool linearRgb = false);

    uint32_t At(int32_t index) const { return FColors[size_t(std::clamp(index, 0, 255))]; }
    const uint32_t* Data() const { return FColors.data(); }
    bool IsOpaque() const;

private:
    std::array<uint32_t, 256> FColors;
};

// The ramp index of a gradient position t (0 at the ramp's start, 1 at its end) under a
// spread: any t gives an index in 0..255, a NaN the start.
inline int32_t SpreadIndex(double t, TGradientSpread spread) {
    if (!(t == t)) return 0;
    if (spread == TGradientSpread::Repeat) {
        t = std::isfinite(t) ? t - std::floor(t) : 0.0;
    } else if (spread == TGradientSpread::Reflect) {
        t = std::isfinite(t) ? std::fmod(std::fabs(t), 2.0) : 0.0;
        if (t > 1.0) t = 2.0 - t;
    }
    t = std::clamp(t, 0.0, 1.0);
    return int32_t(t * 255.0 + 0.5);
}

}  // namespace quorlin::render
