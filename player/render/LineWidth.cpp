#include <cmath>

#include "player/render/Renderer.h"
#include "player/render/Shape.h"

namespace quorlin::render {

float LineStyleWidthInPixels(const TLineStyle& line, const geom::TMatrix& m) {
    float width;
    if (line.ScaleX && line.ScaleY) {
        width = LineWidthInPixels(line.Width, m);
    } else {
        // A width kept on one axis follows the other axis's scale alone.
        const double sx = std::hypot(m.A, m.B), sy = std::hypot(m.C, m.D);
        const double scale = line.ScaleX ? sx : line.ScaleY ? sy : 1.0 / 20.0;
        width = float(line.Width * scale);
    }
    if (line.PixelHinting && std::isfinite(width)) width = std::max(1.0f, std::round(width));
    return width;
}

}  // namespace quorlin::render
