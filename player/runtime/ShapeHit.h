#pragma once
// Whether a point lies inside one of a shape's fills, the test behind hitTest with its
// shape flag. Curves are followed as short chords; strokes do not count.

#include "player/swf/Shape.h"
#include "player/swf/ShapeEdges.h"

#include <vector>

namespace quorlin::runtime {

// x and y in the shape's own space, in twips.
bool ShapeContains(const swf::TDefineShape& shape, double x, double y);
// The same for edges already walked: a fill holds the point when its outline winds
// around it, or with evenOdd when the outline crosses a ray from it an odd number of times.
bool EdgesContain(const std::vector<swf::TShapeEdge>& edges, double x, double y, bool evenOdd);

}  // namespace quorlin::runtime
