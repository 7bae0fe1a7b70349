// The affine matrix that the runtime places display objects with and the renderer maps
// shapes, gradients and bitmaps with.

#include "player/geom/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorlin::geom;

namespace {

void ExpectPoint(const TMatrix& m, double x, double y, double ex, double ey) {
    double ox, oy;
    m.Apply(x, y, ox, oy);
    EXPECT_NEAR(ox, ex, 1e-9) << "x of (" << x << ", " << y << ")";
    EXPECT_NEAR(oy, ey, 1e-9) << "y of (" << x << ", " << y << ")";
}

}  // namespace

TEST(Matrix, ConcatAppliesTheInnerMatrixFirst) {
    // Scale by 2, then move by (10, 0): (1, 1) goes to (2, 2), then to (12, 2).
    const TMatrix m = Concat(TMatrix::Translate(10, 0), TMatrix::Scale(2, 2));
    ExpectPoint(m, 1, 1, 12, 2);
    ExpectPoint(Concat(TMatrix::Scale(2, 2), TMatrix::Translate(10, 0)), 1, 1, 22, 2);
    // The float form is the same point rounded.
    EXPECT_EQ(m.Apply(1, 1), (TPointF{12, 2}));
}

TEST(Matrix, RotatesClockwiseOnAScreenWhoseYAxisPointsDown) {
    ExpectPoint(TMatrix::Rotate(90), 1, 0, 0, 1);
    ExpectPoint(TMatrix::Rotate(-90), 1, 0, 0, -1);
}

TEST(Matrix, InverseUndoesTheMatrix) {
    const TMatrix m = Concat(TMatrix::Translate(300, -40), Concat(TMatrix::Rotate(30), TMatrix{1.5, 0.2, -0.7, 0.5, 0, 0}));
    const auto inverse = m.Inverse();
    ASSERT_TRUE(inverse);
    double x, y;
    m.Apply(17, -5, x, y);
    ExpectPoint(*inverse, x, y, 17, -5);
    const TMatrix identity = Concat(*inverse, m);
    EXPECT_NEAR(identity.A, 1, 1e-12);
    EXPECT_NEAR(identity.B, 0, 1e-12);
    EXPECT_NEAR(identity.Tx, 0, 1e-9);
}

TEST(Matrix, HasNoInverseWhenItFlattensOrExplodesThePlane) {
    const struct {
        const char* Name;
        TMatrix M;
    } cases[] = {
        {"squeezed to a line", TMatrix{1, 2, 2, 4, 0, 0}},
        {"scaled to nothing", TMatrix::Scale(0, 1)},
        {"not a number", TMatrix{NAN, 0, 0, 1, 0, 0}},
        {"infinite", TMatrix{INFINITY, 0, 0, 1, 0, 0}},
        {"inverse too steep", TMatrix{1e-7, 0, 0, 1e-7, 1e10, 0}},
    };
    for (const auto& c : cases) EXPECT_FALSE(c.M.Inverse()) << c.Name;
}

TEST(Matrix, MaxScaleIsTheLongestStretchOfAUnitLength) {
    EXPECT_NEAR(TMatrix::Scale(3, -0.5).MaxScale(), 3, 1e-12);
    EXPECT_NEAR(Concat(TMatrix::Rotate(37), TMatrix::Scale(0.25, 2)).MaxScale(), 2, 1e-12);
    EXPECT_NEAR((TMatrix{1, 0, 1, 1, 0, 0}).MaxScale(), (1 + std::sqrt(5.0)) / 2, 1e-12);  // a shear
}
