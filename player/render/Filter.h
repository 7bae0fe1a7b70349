#pragma once
// The surface filters, applied to a layer's pixels in place. Sizes are in output pixels
// (the caller has scaled them from the movie's); the layer must be large enough to hold
// what a filter spreads: FilterMargin pixels on every side of what it draws.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "player/render/Color.h"
#include "player/render/Pixmap.h"
#include "player/render/Rect.h"

namespace quorlin::render {

// A displacement map: each pixel of the image moved by the map's colour where it lies on
// the map. Map pixels are premultiplied 0xAARRGGBB, Width x Height of them; the image's
// map's corner lies at (PointX, PointY) on the image.
struct TDisplacement {
    enum class TMode : uint8_t { Wrap, Clamp, Ignore, Color };
    int32_t Width = 0, Height = 0;
    std::shared_ptr<const std::vector<uint32_t>> Map;
    float PointX = 0, PointY = 0;
    uint32_t ComponentX = 0, ComponentY = 0;  // 1 red, 2 green, 4 blue, 8 alpha
    float ScaleX = 0, ScaleY = 0;
    TMode Mode = TMode::Wrap;
    TColor Color{0, 0, 0, 0};
    // The image is what the layer draws, its corner the top left of its painted pixels
    // (a clip's filter); otherwise it is the whole layer (a bitmap's).
    bool WithinPainted = false;

    bool operator==(const TDisplacement&) const = default;
};

struct TFilterSpec {
    enum class TKind : uint8_t { Blur, DropShadow, Glow, Bevel, GradientGlow, GradientBevel, Convolution, ColorMatrix,
                                 DisplacementMap };
    TKind Kind = TKind::Blur;
    // Box blur of BlurX by BlurY pixels, Passes times (none at 0 passes).
    float BlurX = 0, BlurY = 0;
    int32_t Passes = 1;
    // Shadows, glows, bevels: the offset (radians, pixels) and the alpha's gain. The
    // offset's x and y are stretched as the stage is along each axis, as the rest of
    // the picture is.
    float Angle = 0, Distance = 0, Strength = 1;
    float StretchX = 1, StretchY = 1;
    bool Inner = false, Knockout = false, HideObject = false, OnTop = false;
    // A shadow's or glow's colour; a bevel's highlight then shadow; a gradient's stops.
    std::vector<TColor> Colors;
    std::vector<uint8_t> Ratios;
    // Convolution: Columns x Rows terms; the colour matrix: 20 terms, 4 rows of 5.
    int32_t Columns = 0, Rows = 0;
    std::vector<float> Matrix;
    float Divisor = 1, Bias = 0;
    TColor DefaultColor{0, 0, 0, 0};
    bool Clamp = true, PreserveAlpha = true;
    std::optional<TDisplacement> Displacement;

    bool operator==(const TFilterSpec&) const = default;
};

// The displacement map filter, over the layer in place.
void Displace(TPixmap& layer, const TFilterSpec& filter);

// The pixels the filter reaches past what it is given, on each side.
int32_t FilterMargin(const TFilterSpec& filter);
void ApplyFilter(TPixmap& layer, const TFilterSpec& filter);
// The pixels that filtering source gives colour to: the blur's reach on each axis, a
// shadow's or glow's moved to where it falls, a bevel's both ways; inner effects and the
// colour filters stay within the source. Empty for an empty source.
TRect FilterBounds(const TRect& source, const TFilterSpec& filter);

// A plane of w x h values box-blurred in place, passes times: a box sizeX by sizeY
// pixels, with nothing beyond the edges.
void BoxBlurPlane(uint8_t* plane, int32_t w, int32_t h, float sizeX, float sizeY, int32_t passes);
// How many pixels one pass of a blur of the size reaches on each side: none at 1 or less.
int32_t BlurReach(float size);

}  // namespace quorlin::render
