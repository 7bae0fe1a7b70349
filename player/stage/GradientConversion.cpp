#include "player/stage/StyleConversion.h"

#include <algorithm>

#include "player/runtime/TransformParts.h"

namespace quorlin::render {

TFillStyle ConvertGradient(const swf::TFillStyle& f) {
    TGradientFill g;
    g.Kind = f.Type == swf::FillType::LinearGradient ? TGradientFill::TKind::Linear : TGradientFill::TKind::Radial;
    g.Matrix = runtime::MatrixFromSwf(f.Matrix);
    for (const auto& r : f.Gradient.Records) {
        if (g.Stops.size() == kMaxGradientStops) break;
        g.Stops.push_back(TGradientStop{r.Ratio, TColor{r.Color.R, r.Color.G, r.Color.B, r.Color.A}});
    }
    // A gradient without stops has no colour to show.
    if (g.Stops.empty()) return TSolidFill{TColor{0, 0, 0, 0}};
    // The fourth spread value is reserved: padded, as the first.
    g.Spread = f.Gradient.SpreadMode == 1   ? TGradientSpread::Reflect
               : f.Gradient.SpreadMode == 2 ? TGradientSpread::Repeat
                                            : TGradientSpread::Pad;
    g.LinearRgb = f.Gradient.InterpolationMode == 1;
    // 8.8 fixed point, -1..1 of the radius.
    if (f.Type == swf::FillType::FocalGradient)
        g.Focal = std::clamp(float(f.Gradient.FocalPoint) / 256.0f, -1.0f, 1.0f);
    return g;
}

}  // namespace quorlin::render
