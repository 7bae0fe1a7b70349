#pragma once
// Whether a point lies inside one of a shape's fills, the test behind hitTest with its
// shape flag. Curves are followed as short chords; strokes do not count.

#include "player/swf/Shape.h"

namespace quorlin::runtime {

// x and y in the shape's own space, in twips.
bool ShapeContains(const swf::TDefineShape& shape, double x, double y);

}  // namespace quorlin::runtime
