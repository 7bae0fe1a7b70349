#include "player/render/GradientPaint.h"
#include "player/render/SpanOps.h"

namespace quorlin::render {

TRadialGradientPaint::TRadialGradientPaint(const TGradientRamp& ramp, const geom::TMatrix& gradientToPixels)
    : TShaderPaint(ramp.IsOpaque()), FRamp(ramp), FPixelsToGradient(GradientInverse(gradientToPixels)) {}

// The ratio is the distance from the centre: 0 at the centre, 255 on the square's inscribed circle.
void TRadialGradientPaint::ShadeRun(int32_t y, int32_t x0, int32_t count, uint32_t* out) const {
    const geom::TMatrix& m = FPixelsToGradient;
    double px = x0 + 0.5, py = y + 0.5;
    float u = float(px * m.A + py * m.C + m.Tx);
    float v = float(px * m.B + py * m.D + m.Ty);
    SpanOps().ShadeRadial(u, v, float(m.A), float(m.B), FRamp.Data(), count, out);
}

}  // namespace quorlin::render
