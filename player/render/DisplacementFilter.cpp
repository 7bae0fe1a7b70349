// The displacement map filter: dst(x, y) = src(x + (cx - 128) * scaleX / 256,
// y + (cy - 128) * scaleY / 256), where cx and cy are the chosen channels of the map at
// (x - pointX, y - pointY), x and y counted from the image's corner. The map and the
// displacement are stretched as the stage is, as the rest of the picture is.

#include "player/render/Filter.h"

#include <algorithm>
#include <cmath>

namespace quorlin::render {

namespace {

using TMode = TDisplacement::TMode;

// The smallest rectangle around the pixels with any alpha; empty for a clear layer.
TRect PaintedBounds(const TPixmap& layer) {
    TRect r{layer.Width(), layer.Height(), 0, 0};
    for (int32_t y = 0; y < layer.Height(); ++y) {
        const uint32_t* row = layer.Row(y);
        for (int32_t x = 0; x < layer.Width(); ++x)
            if (row[x] >> 24) {
                r.X0 = std::min(r.X0, x);
                r.X1 = std::max(r.X1, x + 1);
                r.Y0 = std::min(r.Y0, y);
                r.Y1 = std::max(r.Y1, y + 1);
            }
    }
    return r.X1 > r.X0 ? r : TRect{};
}

// The channel's straight value in a premultiplied word; 128, which moves nothing, for a
// channel that is not one of the four. Where the documentation is silent: a value naming
// several channels, or none, leaves its axis as it is.
int32_t Component(uint32_t pixel, uint32_t channel) {
    const TColor c = UnpackPremultiplied(pixel);
    switch (channel) {
    case 1: return c.R;
    case 2: return c.G;
    case 4: return c.B;
    case 8: return c.A;
    default: return 128;
    }
}

int32_t Wrapped(int32_t v, int32_t lo, int32_t size) {
    const int32_t m = (v - lo) % size;
    return lo + (m < 0 ? m + size : m);
}

}  // namespace

void Displace(TPixmap& layer, const TFilterSpec& f) {
    if (!f.Displacement) return;
    const TDisplacement& d = *f.Displacement;
    const TRect box = d.WithinPainted ? PaintedBounds(layer) : layer.Bounds();
    if (box.IsEmpty()) return;
    const bool hasMap = d.Map && d.Width > 0 && d.Height > 0 && d.Map->size() >= size_t(d.Width) * size_t(d.Height);
    const float sx = f.StretchX > 0 ? f.StretchX : 1, sy = f.StretchY > 0 ? f.StretchY : 1;
    const TPixmap source = layer;
    const uint32_t outside = PackPremultiplied(d.Color);
    // The map's value at an image pixel; off the map nothing moves (the documentation is
    // silent; a map smaller than the image warps only the part it covers).
    auto mapAt = [&](int32_t x, int32_t y, uint32_t channel) {
        if (!hasMap) return 128;
        const double mx = std::floor((x - box.X0) / sx - d.PointX), my = std::floor((y - box.Y0) / sy - d.PointY);
        if (!(mx >= 0 && my >= 0 && mx < d.Width && my < d.Height)) return 128;
        return Component((*d.Map)[size_t(my) * size_t(d.Width) + size_t(mx)], channel);
    };
    // Whole pixels only, the nearest to the arithmetic's result.
    auto moved = [](int32_t at, int32_t component, float scale, float stretch) {
        const double by = double(component - 128) * scale * stretch / 256;
        return std::isfinite(by) ? int64_t(at) + int64_t(std::llround(std::clamp(by, -1e9, 1e9))) : int64_t(at);
    };
    for (int32_t y = box.Y0; y < box.Y1; ++y) {
        uint32_t* out = layer.Row(y);
        for (int32_t x = box.X0; x < box.X1; ++x) {
            int64_t fx = moved(x, mapAt(x, y, d.ComponentX), d.ScaleX, sx);
            int64_t fy = moved(y, mapAt(x, y, d.ComponentY), d.ScaleY, sy);
            const bool inside = fx >= box.X0 && fx < box.X1 && fy >= box.Y0 && fy < box.Y1;
            if (!inside) {
                switch (d.Mode) {
                case TMode::Wrap:
                    fx = Wrapped(int32_t(std::clamp<int64_t>(fx, INT32_MIN / 2, INT32_MAX / 2)), box.X0, box.Width());
                    fy = Wrapped(int32_t(std::clamp<int64_t>(fy, INT32_MIN / 2, INT32_MAX / 2)), box.Y0, box.Height());
                    break;
                case TMode::Clamp:
                    fx = std::clamp<int64_t>(fx, box.X0, box.X1 - 1);
                    fy = std::clamp<int64_t>(fy, box.Y0, box.Y1 - 1);
                    break;
                case TMode::Ignore:
                    fx = x;
                    fy = y;
                    break;
                case TMode::Color: out[x] = outside; continue;
                }
            }
            out[x] = source.Row(int32_t(fy))[fx];
        }
    }
}

}  // namespace quorlin::render
