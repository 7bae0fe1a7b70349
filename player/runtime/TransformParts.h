#pragma once
// Display objects' transforms as the file gives them and as scripts see them. A transform
// is a geom::TMatrix in doubles (scripts change it by fractions of a degree, so it is not
// kept in the file's fixed point); its translation is in twips, like the file's.

#include "player/geom/Matrix.h"
#include "player/swf/Matrix.h"

namespace quorlin::runtime {

// The file's fixed-point matrix in doubles.
geom::TMatrix MatrixFromSwf(const swf::TMatrix& m);

// The parts a Flash player shows to scripts: scales as factors (1 is 100 %), rotation
// and skew in degrees clockwise. The y axis's angle is the rotation plus the skew.
struct TTransformParts {
    double ScaleX = 1, ScaleY = 1, Rotation = 0, Skew = 0;
};

TTransformParts Decompose(const geom::TMatrix& m);
// The linear part of a matrix from its parts; the translation is left as it is.
void Recompose(geom::TMatrix& m, const TTransformParts& parts);

// An angle in degrees brought into (-180, 180], as _rotation reads back.
double NormalizeDegrees(double degrees);

}  // namespace quorlin::runtime
