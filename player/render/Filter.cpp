#include "player/render/Filter.h"

#include <algorithm>
#include <cmath>

#include "player/render/Blend.h"

namespace quorlin::render {

namespace {

using TKind = TFilterSpec::TKind;

// Blur sizes above this are held to it.
constexpr float kMaxBlur = 255;

// The taps of a box blur: the box is size pixels wide, centred on the pixel, and each
// neighbour counts by how much of it the box covers. A size of 5 averages 5 pixels
// evenly; 4 takes the 3 middle ones whole and the two beyond them by half, so that the
// sum is divided by the size itself (a shift for the powers of two that the filters'
// reference calls the fast ones); a size of 1 or less covers the pixel alone and
// copies it.
struct TBoxTaps {
    int32_t Reach = 0;   // taps on each side of the centre; the outermost ones are partial
    uint32_t Edge = 0;   // the outermost taps' weight, in 256ths
    uint32_t Total = 1;  // the weights together, in 256ths: the size times 256
};

TBoxTaps BoxTaps(float size) {
    TBoxTaps t;
    if (!(size > 1)) return t;
    size = std::min(size, kMaxBlur);
    const float half = size / 2;
    t.Reach = int32_t(std::ceil(half - 0.5f));
    t.Edge = uint32_t(std::lround((half + 0.5f - float(t.Reach)) * 256));
    t.Total = uint32_t(2 * t.Reach - 1) * 256 + 2 * t.Edge;
    return t;
}

// One line of n values, stride apart, through the box of the taps.
void BoxLine(uint8_t* p, int32_t n, ptrdiff_t stride, const TBoxTaps& t, std::vector<uint8_t>& scratch) {
    const int32_t r = t.Reach;
    // The line with r zeros on each side, so that no index needs a test.
    scratch.assign(size_t(n) + 2 * size_t(r) + 1, 0);
    uint8_t* s = scratch.data() + r;
    for (int32_t i = 0; i < n; ++i) s[i] = p[i * stride];
    uint32_t inner = 0;  // the whole taps, r - 1 on each side of i
    for (int32_t i = -(r - 1); i <= r - 1; ++i) inner += s[i];
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t sum = inner * 256 + t.Edge * (uint32_t(s[i - r]) + s[i + r]);
        p[i * stride] = uint8_t((sum + t.Total / 2) / t.Total);
        inner += uint32_t(s[i + r]) - s[i - r + 1];
    }
}

struct TPlanes {
    int32_t W = 0, H = 0;
    std::vector<uint8_t> A, R, G, B;
};

TPlanes Split(const TPixmap& p) {
    TPlanes s{p.Width(), p.Height(), {}, {}, {}, {}};
    const size_t n = size_t(s.W) * size_t(s.H);
    s.A.resize(n);
    s.R.resize(n);
    s.G.resize(n);
    s.B.resize(n);
    const uint32_t* d = p.Data();
    for (size_t i = 0; i < n; ++i) {
        s.A[i] = PixelAlpha(d[i]);
        s.R[i] = PixelRed(d[i]);
        s.G[i] = PixelGreen(d[i]);
        s.B[i] = PixelBlue(d[i]);
    }
    return s;
}

std::vector<uint8_t> AlphaPlane(const TPixmap& p) {
    const size_t n = size_t(p.Width()) * size_t(p.Height());
    std::vector<uint8_t> a(n);
    for (size_t i = 0; i < n; ++i) a[i] = PixelAlpha(p.Data()[i]);
    return a;
}

void Blur(const TFilterSpec& f, uint8_t* plane, int32_t w, int32_t h) {
    BoxBlurPlane(plane, w, h, f.BlurX, f.BlurY, f.Passes);
}

// The plane's value at (x, y), outside if it lies beyond the plane.
inline uint32_t At(const std::vector<uint8_t>& plane, int32_t w, int32_t h, int32_t x, int32_t y, uint32_t outside) {
    return x < 0 || y < 0 || x >= w || y >= h ? outside : plane[size_t(y) * size_t(w) + size_t(x)];
}

// Where a shadow falls from its object, in whole pixels cut toward zero; y runs down. A
// bevel's light and shade sit half its distance either way of the object, so that
// distance parts them. (The reference's example of a bevel 5 pixels at 45 degrees,
// blurred 20 by 20 three times, reaches 31 pixels: 30 of blur and 1 of offset.)
float OffsetLength(const TFilterSpec& f) {
    const bool bevel = f.Kind == TKind::Bevel || f.Kind == TKind::GradientBevel;
    return bevel ? f.Distance / 2 : f.Distance;
}
// Cut toward zero once the angle's rounding in the file (16.16 radians) is taken off:
// 4 pixels at 180 degrees are 4 to the left, not 3.99.
int32_t WholePixels(double v) { return int32_t(std::trunc(std::round(v * 1024) / 1024)); }
int32_t OffsetX(const TFilterSpec& f) {
    return WholePixels(std::cos(double(f.Angle)) * OffsetLength(f) * f.StretchX);
}
int32_t OffsetY(const TFilterSpec& f) {
    return WholePixels(std::sin(double(f.Angle)) * OffsetLength(f) * f.StretchY);
}

// A value times the strength, held to 0..255.
inline uint32_t Strengthen(float v, float strength) {
    return uint32_t(std::clamp(std::lround(v * strength), 0L, 255L));
}

// A colour at coverage a, premultiplied.
inline uint32_t Tint(TColor c, uint32_t a) { return PackPremultiplied(TColor{c.R, c.G, c.B, uint8_t(MulDiv255(c.A, a))}); }

// The shadow-like effect (colour pixels, one per layer pixel) put together with the
// object as the flags ask: outer ones below the object, inner ones on it, knocked out
// or with the object hidden.
void Combine(TPixmap& layer, const std::vector<uint32_t>& effect, const TFilterSpec& f, bool inner) {
    uint32_t* d = layer.Data();
    const size_t n = effect.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t object = d[i], e = effect[i], a = PixelAlpha(object);
        if (f.Knockout)
            // The object's own fill goes: an inner effect is left within the object, an
            // outer one outside it, and a full one, which covers both, whole.
            d[i] = inner ? ScalePixel(e, a) : f.OnTop ? e : ScalePixel(e, 255 - a);
        else if (inner)
            d[i] = f.HideObject ? ScalePixel(e, a) : BlendOver(ScalePixel(e, a), object);
        else if (f.HideObject)
            d[i] = e;
        else
            d[i] = f.OnTop ? BlendOver(e, object) : BlendOver(object, e);
    }
}

// Drop shadow, glow and gradient glow: the blurred alpha moved by the offset (for an
// inner one, of the object's complement), made a colour.
void Shadow(TPixmap& layer, const TFilterSpec& f, const std::vector<uint32_t>& ramp) {
    const int32_t w = layer.Width(), h = layer.Height();
    std::vector<uint8_t> a = AlphaPlane(layer);
    if (f.Inner)
        for (uint8_t& v : a) v = uint8_t(255 - v);
    Blur(f, a.data(), w, h);
    const int32_t dx = OffsetX(f), dy = OffsetY(f);
    std::vector<uint32_t> effect(a.size());
    const TColor color = f.Colors.empty() ? TColor{0, 0, 0, 255} : f.Colors.front();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = Strengthen(float(At(a, w, h, x - dx, y - dy, f.Inner ? 255 : 0)), f.Strength);
            effect[size_t(y) * size_t(w) + size_t(x)] = ramp.empty() ? Tint(color, v) : ramp[v];
        }
    Combine(layer, effect, f, f.Inner);
}

// Bevel and gradient bevel: the blurred alpha seen from the light's side less that seen
// from the other, lit on one side and shaded on the other.
void Bevel(TPixmap& layer, const TFilterSpec& f, const std::vector<uint32_t>& ramp) {
    const int32_t w = layer.Width(), h = layer.Height();
    std::vector<uint8_t> a = AlphaPlane(layer);
    Blur(f, a.data(), w, h);
    const int32_t dx = OffsetX(f), dy = OffsetY(f);
    const TColor highlight = f.Colors.size() > 0 ? f.Colors[0] : TColor{255, 255, 255, 255};
    const TColor shadow = f.Colors.size() > 1 ? f.Colors[1] : TColor{0, 0, 0, 255};
    std::vector<uint32_t> effect(a.size());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const float lit = float(At(a, w, h, x + dx, y + dy, 0)) - float(At(a, w, h, x - dx, y - dy, 0));
            uint32_t e;
            if (!ramp.empty()) {
                // The ramp's middle is flat; its start the highlight, its end the shadow.
                const float v = std::clamp(lit * f.Strength, -255.0f, 255.0f);
                e = ramp[size_t(std::lround(127.5f - v / 2))];
            } else {
                e = lit >= 0 ? Tint(highlight, Strengthen(lit, f.Strength)) : Tint(shadow, Strengthen(-lit, f.Strength));
            }
            effect[size_t(y) * size_t(w) + size_t(x)] = e;
        }
    // Inner bevels show within the object, outer ones around it, full ones (on top) over both.
    Combine(layer, effect, f, f.Inner);
}

// The 256 colours of a gradient's stops, premultiplied, from index 0 to 255.
std::vector<uint32_t> Ramp(const TFilterSpec& f) {
    std::vector<uint32_t> ramp(256, 0);
    if (f.Colors.empty()) return ramp;
    const size_t n = std::min(f.Colors.size(), f.Ratios.size());
    if (n == 0) return ramp;
    for (int32_t i = 0; i < 256; ++i) {
        size_t k = 0;
        while (k < n && f.Ratios[k] < i) ++k;
        TColor c;
        if (k == 0)
            c = f.Colors[0];
        else if (k == n)
            c = f.Colors[n - 1];
        else {
            const float r0 = f.Ratios[k - 1], r1 = f.Ratios[k];
            const float t = r1 > r0 ? (float(i) - r0) / (r1 - r0) : 1;
            auto mix = [t](uint8_t a, uint8_t b) { return uint8_t(std::lround(a + (b - a) * t)); };
            const TColor& a = f.Colors[k - 1];
            const TColor& b = f.Colors[k];
            c = TColor{mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B), mix(a.A, b.A)};
        }
        ramp[size_t(i)] = PackPremultiplied(c);
    }
    return ramp;
}

void ColorMatrix(TPixmap& layer, const TFilterSpec& f) {
    if (f.Matrix.size() != 20) return;
    const float* m = f.Matrix.data();
    uint32_t* d = layer.Data();
    const size_t n = size_t(layer.Width()) * size_t(layer.Height());
    for (size_t i = 0; i < n; ++i) {
        const TColor c = UnpackPremultiplied(d[i]);
        const float in[4] = {float(c.R), float(c.G), float(c.B), float(c.A)};
        uint8_t out[4];
        for (int row = 0; row < 4; ++row) {
            const float* r = m + row * 5;
            const float v = r[0] * in[0] + r[1] * in[1] + r[2] * in[2] + r[3] * in[3] + r[4];
            out[row] = uint8_t(std::clamp(std::lround(v), 0L, 255L));
        }
        d[i] = PackPremultiplied(TColor{out[0], out[1], out[2], out[3]});
    }
}

void Convolution(TPixmap& layer, const TFilterSpec& f) {
    const int32_t cols = f.Columns, rows = f.Rows;
    if (cols <= 0 || rows <= 0 || f.Matrix.size() != size_t(cols) * size_t(rows)) return;
    const int32_t w = layer.Width(), h = layer.Height();
    std::vector<TColor> src(size_t(w) * size_t(h));
    for (size_t i = 0; i < src.size(); ++i) src[i] = UnpackPremultiplied(layer.Data()[i]);
    const float divisor = f.Divisor == 0 ? 1 : f.Divisor;
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* out = layer.Row(y);
        for (int32_t x = 0; x < w; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int32_t j = 0; j < rows; ++j)
                for (int32_t i = 0; i < cols; ++i) {
                    int32_t sx = x + i - cols / 2, sy = y + j - rows / 2;
                    TColor c = f.DefaultColor;
                    if (f.Clamp) {
                        sx = std::clamp(sx, 0, w - 1);
                        sy = std::clamp(sy, 0, h - 1);
                    }
                    if (sx >= 0 && sy >= 0 && sx < w && sy < h) c = src[size_t(sy) * size_t(w) + size_t(sx)];
                    const float k = f.Matrix[size_t(j) * size_t(cols) + size_t(i)];
                    sum[0] += k * c.R;
                    sum[1] += k * c.G;
                    sum[2] += k * c.B;
                    sum[3] += k * c.A;
                }
            auto channel = [&](float s) { return uint8_t(std::clamp(std::lround(s / divisor + f.Bias), 0L, 255L)); };
            const TColor& own = src[size_t(y) * size_t(w) + size_t(x)];
            out[x] = PackPremultiplied(
                TColor{channel(sum[0]), channel(sum[1]), channel(sum[2]), f.PreserveAlpha ? own.A : channel(sum[3])});
        }
    }
}

}  // namespace

int32_t BlurReach(float size) { return BoxTaps(size).Reach; }

void BoxBlurPlane(uint8_t* plane, int32_t w, int32_t h, float sizeX, float sizeY, int32_t passes) {
    const TBoxTaps x = BoxTaps(sizeX), y = BoxTaps(sizeY);
    std::vector<uint8_t> scratch;
    for (int32_t pass = 0; pass < passes; ++pass) {
        if (x.Reach > 0)
            for (int32_t row = 0; row < h; ++row) BoxLine(plane + size_t(row) * size_t(w), w, 1, x, scratch);
        if (y.Reach > 0)
            for (int32_t col = 0; col < w; ++col) BoxLine(plane + col, h, w, y, scratch);
    }
}

int32_t FilterMargin(const TFilterSpec& f) {
    switch (f.Kind) {
    case TKind::ColorMatrix:
    case TKind::DisplacementMap: return 0;
    case TKind::Convolution: return std::max(f.Columns, f.Rows) / 2;
    default: break;
    }
    const int32_t blur = std::max(BlurReach(f.BlurX), BlurReach(f.BlurY)) * std::max(f.Passes, 0);
    const float stretch = std::max(std::fabs(f.StretchX), std::fabs(f.StretchY));
    const float distance = std::isfinite(f.Distance * stretch) ? std::min(std::fabs(f.Distance * stretch), 4096.0f) : 0.0f;
    return blur + int32_t(std::ceil(distance)) + 1;
}

TRect FilterBounds(const TRect& source, const TFilterSpec& f) {
    if (source.IsEmpty()) return source;
    switch (f.Kind) {
    case TKind::ColorMatrix:
    case TKind::Convolution:
    case TKind::DisplacementMap: return source;
    default: break;
    }
    if (f.Inner) return source;
    const int32_t passes = std::max(f.Passes, 0);
    const int32_t rx = BlurReach(f.BlurX) * passes, ry = BlurReach(f.BlurY) * passes;
    const TRect blurred{source.X0 - rx, source.Y0 - ry, source.X1 + rx, source.Y1 + ry};
    if (f.Kind == TKind::Blur || f.Kind == TKind::Glow) return blurred;
    const int32_t dx = OffsetX(f), dy = OffsetY(f);
    const TRect moved{blurred.X0 + dx, blurred.Y0 + dy, blurred.X1 + dx, blurred.Y1 + dy};
    if (f.Kind == TKind::DropShadow || f.Kind == TKind::GradientGlow) return Bounds(source, moved);
    // Bevels light one side and shade the other: the offset both ways.
    const TRect back{blurred.X0 - dx, blurred.Y0 - dy, blurred.X1 - dx, blurred.Y1 - dy};
    return Bounds(source, Bounds(moved, back));
}

void ApplyFilter(TPixmap& layer, const TFilterSpec& f) {
    switch (f.Kind) {
    case TKind::Blur: {
        TPlanes p = Split(layer);
        for (auto* plane : {&p.A, &p.R, &p.G, &p.B}) Blur(f, plane->data(), p.W, p.H);
        uint32_t* d = layer.Data();
        for (size_t i = 0; i < p.A.size(); ++i)
            d[i] = (uint32_t(p.A[i]) << 24) | (uint32_t(p.R[i]) << 16) | (uint32_t(p.G[i]) << 8) | p.B[i];
        break;
    }
    case TKind::DropShadow:
    case TKind::Glow: Shadow(layer, f, {}); break;
    case TKind::GradientGlow: Shadow(layer, f, Ramp(f)); break;
    case TKind::Bevel: Bevel(layer, f, {}); break;
    case TKind::GradientBevel: Bevel(layer, f, Ramp(f)); break;
    case TKind::Convolution: Convolution(layer, f); break;
    case TKind::ColorMatrix: ColorMatrix(layer, f); break;
    case TKind::DisplacementMap: Displace(layer, f); break;
    }
}

}  // namespace quorlin::render
