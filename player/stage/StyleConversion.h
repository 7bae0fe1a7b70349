#pragma once
// SWF line styles and gradients as the renderer draws them. A line style of DefineShape4
// (or a morph shape) brings its caps, joins, scaling and fill; earlier ones are round and
// scaled. Gradients keep their spread, interpolation and focal point.

#include <functional>

#include "player/render/Shape.h"
#include "player/swf/ShapeStyles.h"

namespace quorlin::render {

using TFillConverter = std::function<TFillStyle(const swf::TFillStyle&)>;

TLineStyle ConvertLineStyle(const swf::TLineStyle& line, const TFillConverter& fills);
// A gradient fill style (linear, radial or focal); one without stops is transparent.
TFillStyle ConvertGradient(const swf::TFillStyle& fill);

}  // namespace quorlin::render
