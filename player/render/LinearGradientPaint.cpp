#include <cmath>

#include "player/render/GradientPaint.h"
#include "player/render/Pixmap.h"
#include "player/render/SpanOps.h"

namespace quorlin::render {

geom::TMatrix GradientInverse(const geom::TMatrix& gradientToPixels) {
    auto inverse = gradientToPixels.Inverse();
    if (!inverse) throw RenderError("A gradient matrix has no inverse");
    return Concat(geom::TMatrix::Scale(1.0 / kGradientHalfSide, 1.0 / kGradientHalfSide), *inverse);
}

TLinearGradientPaint::TLinearGradientPaint(const TGradientRamp& ramp, const geom::TMatrix& gradientToPixels,
                                           TGradientSpread spread)
    : TShaderPaint(ramp.IsOpaque()), FRamp(ramp), FPixelsToGradient(GradientInverse(gradientToPixels)),
      FSpread(spread) {}

// The ratio runs along the square's x: -1 is ratio 0, +1 is ratio 255.
void TLinearGradientPaint::ShadeRun(int32_t y, int32_t x0, int32_t count, uint32_t* out) const {
    const geom::TMatrix& m = FPixelsToGradient;
    double px = x0 + 0.5, py = y + 0.5;
    if (FSpread == TGradientSpread::Pad) {
        // Given from the row's start, so that a pixel's colour is the same in any run.
        const double start = (0.5 * m.A + py * m.C + m.Tx + 1.0) * 127.5;
        SpanOps().ShadeLinear(start, m.A * 127.5, x0, FRamp.Data(), count, out);
        return;
    }
    double u = px * m.A + py * m.C + m.Tx;
    const uint32_t* ramp = FRamp.Data();
    for (int32_t i = 0; i < count; ++i) out[i] = ramp[SpreadIndex((u + m.A * i + 1.0) * 0.5, FSpread)];
}

}  // namespace quorlin::render
