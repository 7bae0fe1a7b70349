#include "player/geom/Matrix.h"

#include <cmath>
#include <numbers>

namespace quorlin::geom {

TMatrix TMatrix::Rotate(double degrees) {
    double r = degrees * std::numbers::pi / 180.0;
    double c = std::cos(r), s = std::sin(r);
    return TMatrix{c, s, -s, c, 0, 0};
}

namespace {
constexpr double kMaxInverseTerm = 1e15;
}  // namespace

std::optional<TMatrix> TMatrix::Inverse() const {
    double det = Determinant();
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return std::nullopt;
    double inv = 1.0 / det;
    TMatrix m;
    m.A = D * inv;
    m.B = -B * inv;
    m.C = -C * inv;
    m.D = A * inv;
    m.Tx = -(m.A * Tx + m.C * Ty);
    m.Ty = -(m.B * Tx + m.D * Ty);
    for (double v : {m.A, m.B, m.C, m.D, m.Tx, m.Ty})
        if (!std::isfinite(v) || std::fabs(v) > kMaxInverseTerm) return std::nullopt;
    return m;
}

double TMatrix::MaxScale() const {
    // Largest singular value of the linear part.
    double a = A, b = B, c = C, d = D;
    double s1 = a * a + b * b + c * c + d * d;
    double s2 = std::sqrt(std::fmax(0.0, (a * a + b * b - c * c - d * d) * (a * a + b * b - c * c - d * d) +
                                             4 * (a * c + b * d) * (a * c + b * d)));
    return std::sqrt((s1 + s2) / 2);
}

TMatrix Concat(const TMatrix& o, const TMatrix& i) {
    TMatrix m;
    m.A = o.A * i.A + o.C * i.B;
    m.B = o.B * i.A + o.D * i.B;
    m.C = o.A * i.C + o.C * i.D;
    m.D = o.B * i.C + o.D * i.D;
    m.Tx = o.A * i.Tx + o.C * i.Ty + o.Tx;
    m.Ty = o.B * i.Tx + o.D * i.Ty + o.Ty;
    return m;
}

}  // namespace quorlin::geom
