#include "player/runtime/TransformParts.h"

#include <cmath>
#include <numbers>

namespace quorlin::runtime {

namespace {
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
}

geom::TMatrix MatrixFromSwf(const swf::TMatrix& m) {
    return {m.A(), m.B(), m.C(), m.D(), double(m.TranslateX), double(m.TranslateY)};
}

double NormalizeDegrees(double degrees) {
    if (!std::isfinite(degrees)) return degrees;
    double r = std::fmod(degrees, 360.0);
    if (r > 180.0) r -= 360.0;
    if (r <= -180.0) r += 360.0;
    return r;
}

TTransformParts Decompose(const geom::TMatrix& m) {
    TTransformParts p;
    p.ScaleX = std::hypot(m.A, m.B);
    p.ScaleY = std::hypot(m.C, m.D);
    // With a zero axis the angle of that axis is lost; the other one stands in for it.
    const double xAngle = p.ScaleX != 0 ? std::atan2(m.B, m.A) : std::atan2(-m.C, m.D);
    const double yAngle = p.ScaleY != 0 ? std::atan2(-m.C, m.D) : xAngle;
    p.Rotation = NormalizeDegrees(xAngle * kDegreesPerRadian);
    p.Skew = NormalizeDegrees((yAngle - xAngle) * kDegreesPerRadian);
    return p;
}

void Recompose(geom::TMatrix& m, const TTransformParts& p) {
    const double xAngle = p.Rotation / kDegreesPerRadian;
    const double yAngle = (p.Rotation + p.Skew) / kDegreesPerRadian;
    m.A = p.ScaleX * std::cos(xAngle);
    m.B = p.ScaleX * std::sin(xAngle);
    m.C = -p.ScaleY * std::sin(yAngle);
    m.D = p.ScaleY * std::cos(yAngle);
}

}  // namespace quorlin::runtime
