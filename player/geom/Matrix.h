#pragma once
// The one affine matrix of the player, in doubles: display objects' transforms (scripts
// change them by fractions of a degree, so they are not kept in the file's fixed point),
// and every mapping the renderer makes between shape, gradient, bitmap and pixel spaces.
//   x' = A x + C y + Tx
//   y' = B x + D y + Ty
// A, B, C, D are the SWF MATRIX record's ScaleX, RotateSkew0, RotateSkew1 and ScaleY. Units
// are whatever the two spaces use (twips, pixels, gradient or bitmap units).

#include <optional>

namespace quorlin::geom {

struct TPointF {
    float X = 0;
    float Y = 0;
    bool operator==(const TPointF&) const = default;
};

struct TMatrix {
    double A = 1, B = 0, C = 0, D = 1, Tx = 0, Ty = 0;

    static TMatrix Translate(double x, double y) { return TMatrix{1, 0, 0, 1, x, y}; }
    static TMatrix Scale(double sx, double sy) { return TMatrix{sx, 0, 0, sy, 0, 0}; }
    // Clockwise on screen (y down) for positive degrees, as _rotation turns a clip.
    static TMatrix Rotate(double degrees);

    // A point mapped, rounded to floats at the end, as the rasterizer takes it.
    TPointF Apply(double x, double y) const {
        return TPointF{float(x * A + y * C + Tx), float(x * B + y * D + Ty)};
    }
    TPointF Apply(TPointF p) const { return Apply(p.X, p.Y); }
    // The same in full precision, for coordinates that scripts read back.
    void Apply(double x, double y, double& outX, double& outY) const {
        outX = x * A + y * C + Tx;
        outY = x * B + y * D + Ty;
    }

    double Determinant() const { return A * D - B * C; }
    // No inverse for a singular matrix (a shape squeezed to a line draws nothing and
    // holds no point), nor for one so steep that it maps neighbouring points light years
    // apart: every coordinate computed through an inverse stays a finite number.
    std::optional<TMatrix> Inverse() const;

    // How far a unit length stretches at most, for line widths and flattening.
    double MaxScale() const;

    bool operator==(const TMatrix&) const = default;
};

// The matrix that applies inner first, then outer (a child's matrix inside its parent's).
TMatrix Concat(const TMatrix& outer, const TMatrix& inner);

}  // namespace quorlin::geom
