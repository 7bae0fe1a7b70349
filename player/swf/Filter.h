#pragma once
// The surface filters of PlaceObject3 (SWF 8), one record each: blurs, shadows, glows,
// bevels, their gradient forms, convolution and the colour matrix. Distances are in
// pixels, angles in radians, as the file stores them (16.16 and 8.8 fixed point, floats).

#include "player/swf/ByteReader.h"
#include "player/swf/ByteWriter.h"
#include "player/swf/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace quorlin::swf {

enum class FilterType : uint8_t {
    DropShadow = 0,
    Blur = 1,
    Glow = 2,
    Bevel = 3,
    GradientGlow = 4,
    Convolution = 5,
    ColorMatrix = 6,
    GradientBevel = 7,
    // Only scripts make this one: no record has its number, as no record could hold its map.
    DisplacementMap = 0x80,
};

// What a script's DisplacementMapFilter takes from its map, a BitmapData: the pixels as it
// keeps them (premultiplied 0xAARRGGBB, a row after another) at the moment the filter was
// applied, and where and how they move the pixels of what is filtered.
struct TDisplacementMap {
    enum class TMode : uint8_t { Wrap, Clamp, Ignore, Color };
    int32_t Width = 0, Height = 0;
    std::shared_ptr<const std::vector<uint32_t>> Pixels;
    double PointX = 0, PointY = 0;     // the map's corner on the filtered image
    uint32_t ComponentX = 0, ComponentY = 0;  // 1 red, 2 green, 4 blue, 8 alpha
    double ScaleX = 0, ScaleY = 0;
    TMode Mode = TMode::Wrap;
    TRgba Color{0, 0, 0, 0};           // where the mode is Color and a pixel comes from outside

    bool operator==(const TDisplacementMap&) const = default;
};

struct TFilter {
    FilterType Type = FilterType::Blur;
    // The blur behind every filter but convolution and the colour matrix.
    double BlurX = 4, BlurY = 4;
    uint8_t Passes = 1;
    // Shadows, glows and bevels.
    double Angle = 0, Distance = 0, Strength = 1;
    bool Inner = false, Knockout = false, CompositeSource = true, OnTop = false;
    // A shadow's or glow's one colour; a bevel's shadow then highlight; a gradient's stops.
    std::vector<TRgba> Colors;
    std::vector<uint8_t> Ratios;  // the gradient's, one a colour
    // Convolution (MatrixX columns by MatrixY rows) and the colour matrix (4 rows of 5).
    uint8_t MatrixX = 0, MatrixY = 0;
    std::vector<float> Matrix;
    float Divisor = 1, Bias = 0;
    TRgba DefaultColor{0, 0, 0, 0};
    bool Clamp = true, PreserveAlpha = true;
    // The displacement map filter's all.
    std::optional<TDisplacementMap> Displacement;

    bool operator==(const TFilter&) const = default;
};

// A filter list with its count byte; a filter of unknown type or cut short is a TSwfError.
std::vector<TFilter> ReadFilterList(std::span<const uint8_t> bytes);
TFilter ReadFilter(TByteReader& r);
// The bytes ReadFilterList reads; raises TSwfError for a list or a record the format cannot hold.
std::vector<uint8_t> WriteFilterList(const std::vector<TFilter>& filters);
void WriteFilter(TByteWriter& w, const TFilter& f);

}  // namespace quorlin::swf
