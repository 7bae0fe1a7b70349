#include "player/avm1/BitmapDraw.h"

#include <algorithm>
#include <cmath>

namespace quorlin::avm1 {

namespace {

// Four premultiplied words weighed (fx across, fy down) into one.
uint32_t Bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, double fx, double fy) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto c = [shift](uint32_t p) { return double(p >> shift & 0xFF); };
        const double top = c(p00) + (c(p10) - c(p00)) * fx, bottom = c(p01) + (c(p11) - c(p01)) * fx;
        out |= uint32_t(std::clamp(std::lround(top + (bottom - top) * fy), 0L, 255L)) << shift;
    }
    return out;
}

uint32_t SmoothSample(const TBitmapSurface& source, double u, double v) {
    // Centres of pixels sit at half coordinates; beyond the edge the edge pixel repeats.
    const double x = u - 0.5, y = v - 0.5;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    auto at = [&](int px, int py) {
        return source.Row(std::clamp(py, 0, source.Height() - 1))[std::clamp(px, 0, source.Width() - 1)];
    };
    return Bilinear(at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1), x - x0, y - y0);
}

}  // namespace

void DrawSurface(const TBitmapSurface& source, TBitmapSurface& layer, const geom::TMatrix& matrix, bool smooth) {
    if (source.Disposed() || layer.Disposed()) return;
    const std::optional<geom::TMatrix> inverse = matrix.Inverse();
    if (!inverse) return;
    // A whole-pixel move, the common case, copies without rounding anywhere.
    const bool shiftOnly = matrix.A == 1 && matrix.B == 0 && matrix.C == 0 && matrix.D == 1 &&
                           matrix.Tx == std::floor(matrix.Tx) && matrix.Ty == std::floor(matrix.Ty);
    for (int y = 0; y < layer.Height(); ++y) {
        uint32_t* out = layer.Row(y);
        for (int x = 0; x < layer.Width(); ++x) {
            double u, v;
            inverse->Apply(x + 0.5, y + 0.5, u, v);
            if (!(u >= 0 && v >= 0 && u < source.Width() && v < source.Height())) continue;
            const uint32_t p = smooth && !shiftOnly ? SmoothSample(source, u, v) : source.Row(int(v))[int(u)];
            out[x] = layer.Transparent() ? p : (p | 0xFF000000u);
        }
    }
    layer.Touch();
}

}  // namespace quorlin::avm1
