#pragma once
// BitmapData.draw with another BitmapData as its source: the source's pixels mapped onto a
// layer through a matrix, as the drawing of a bitmap symbol would place them.

#include "player/avm1/BitmapSurface.h"
#include "player/geom/Matrix.h"

namespace quorlin::avm1 {

// Each layer pixel whose centre the matrix (source pixels to layer pixels) reaches from
// inside the source takes the source's colour there: the nearest pixel, or with smooth the
// four around it weighed by distance. Pixels the source does not cover stay as they are;
// a matrix that cannot be inverted draws nothing.
void DrawSurface(const TBitmapSurface& source, TBitmapSurface& layer, const geom::TMatrix& matrix, bool smooth);

}  // namespace quorlin::avm1
