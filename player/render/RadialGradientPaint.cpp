#include <algorithm>
#include <cmath>

#include "player/render/GradientPaint.h"
#include "player/render/SpanOps.h"

namespace quorlin::render {

double FocalPosition(double u, double v, double f) {
    const double du = u - f, dv = v, length = std::sqrt(du * du + dv * dv);
    if (!(length > 0)) return 0;
    // Where the ray from the focal point through (u, v) leaves the circle: s along the
    // ray's unit direction, from s^2 + 2 s (F.d) + |F|^2 - 1 = 0; s > 0 inside the circle.
    const double along = f * du / length;
    const double s = -along + std::sqrt(std::max(0.0, along * along - f * f + 1.0));
    return s > 0 ? length / s : HUGE_VAL;
}

TRadialGradientPaint::TRadialGradientPaint(const TGradientRamp& ramp, const geom::TMatrix& gradientToPixels,
                                           TGradientSpread spread, float focal)
    : TShaderPaint(ramp.IsOpaque()), FRamp(ramp), FPixelsToGradient(GradientInverse(gradientToPixels)),
      FSpread(spread), FFocal(std::isfinite(focal) ? std::clamp(double(focal), -1.0, 1.0) : 0.0) {}

// The ratio is the distance from the centre: 0 at the centre, 255 on the square's inscribed circle.
void TRadialGradientPaint::ShadeRun(int32_t y, int32_t x0, int32_t count, uint32_t* out) const {
    const geom::TMatrix& m = FPixelsToGradient;
    double px = x0 + 0.5, py = y + 0.5;
    if (FSpread == TGradientSpread::Pad && FFocal == 0) {
        // Given from the row's start, so that a pixel's colour is the same in any run.
        const float u = float(0.5 * m.A + py * m.C + m.Tx), v = float(0.5 * m.B + py * m.D + m.Ty);
        SpanOps().ShadeRadial(u, v, float(m.A), float(m.B), x0, FRamp.Data(), count, out);
        return;
    }
    const double u = px * m.A + py * m.C + m.Tx, v = px * m.B + py * m.D + m.Ty;
    const uint32_t* ramp = FRamp.Data();
    for (int32_t i = 0; i < count; ++i) {
        const double uu = u + m.A * i, vv = v + m.B * i;
        const double t = FFocal == 0 ? std::sqrt(uu * uu + vv * vv) : FocalPosition(uu, vv, FFocal);
        out[i] = ramp[SpreadIndex(t, FSpread)];
    }
}

}  // namespace quorlin::render
