#include "player/render/Gradient.h"

#include <cmath>
#include <string>

#include "player/render/Pixmap.h"

namespace quorlin::render {

namespace {

uint8_t Mix(uint8_t a, uint8_t b, int32_t num, int32_t den) {
    return uint8_t((int32_t(a) * (den - num) + int32_t(b) * num + den / 2) / den);
}

// The sRGB transfer curve, both ways: a channel 0..255 to linear light 0..1 and back.
double ToLinear(uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

uint8_t FromLinear(double l) {
    l = std::clamp(l, 0.0, 1.0);
    const double v = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
    return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

uint8_t MixLinear(uint8_t a, uint8_t b, int32_t num, int32_t den) {
    const double f = double(num) / den;
    return FromLinear(ToLinear(a) * (1.0 - f) + ToLinear(b) * f);
}

}  // namespace

TGradientRamp::TGradientRamp(const std::vector<TGradientStop>& stops, const TColorTransform& transform,
                             bool linearRgb) {
    if (stops.empty() || stops.size() > kMaxGradientStops)
        throw RenderError("A gradient has " + std::to_string(stops.size()) + " stops, not 1 to " +
                          std::to_string(kMaxGradientStops));
    std::vector<TGradientStop> s = stops;
    for (size_t i = 1; i < s.size(); ++i) s[i].Ratio = std::max(s[i].Ratio, s[i - 1].Ratio);
    for (auto& stop : s) stop.Color = transform.Apply(stop.Color);

    size_t k = 0;
    for (int32_t i = 0; i < 256; ++i) {
        // The last stop at or below i, so that of stops sharing a ratio the last one
        // colours it and everything up to the next.
        while (k + 1 < s.size() && s[k + 1].Ratio <= i) ++k;
        TColor c;
        if (i < s.front().Ratio) {
            c = s.front().Color;
        } else if (k + 1 == s.size()) {
            c = s.back().Color;
        } else {
            const TGradientStop& a = s[k];
            const TGradientStop& b = s[k + 1];
            const int32_t den = b.Ratio - a.Ratio, num = i - a.Ratio;  // den > 0: b lies above i
            const auto mix = linearRgb ? MixLinear : Mix;
            c = TColor{mix(a.Color.R, b.Color.R, num, den), mix(a.Color.G, b.Color.G, num, den),
                       mix(a.Color.B, b.Color.B, num, den), Mix(a.Color.A, b.Color.A, num, den)};
        }
        FColors[size_t(i)] = PackPremultiplied(c);
    }
}

bool TGradientRamp::IsOpaque() const {
    return std::all_of(FColors.begin(), FColors.end(), [](uint32_t c) { return (c >> 24) == 255; });
}

}  // namespace quorlin::render
