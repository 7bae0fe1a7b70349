#include "player/render/BitmapPaint.h"

#include <algorithm>
#include <cmath>

#include "player/render/SpanOps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorlin::render {

namespace {

geom::TMatrix InverseOf(const geom::TMatrix& m) {
    auto inverse = m.Inverse();
    if (!inverse) throw RenderError("A bitmap fill matrix has no inverse");
    return *inverse;
}

// a + (b - a) * w / 256 on every channel, w in 0..256.
inline uint32_t LerpPixel(uint32_t a, uint32_t b, uint32_t w) {
    uint32_t iw = 256 - w;
    uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w)) & 0xFF00FF00u;
    return rb | ag;
}

// The four neighbours weighted: across by wx, then down by wy (0..256 each). SSE2 does
// both rows in one register, with the scalar formula's numbers in every channel.
inline uint32_t Bilerp(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight, uint32_t wx,
                       uint32_t wy) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i left = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(bottomLeft), int(topLeft)), zero);
    const __m128i right = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(bottomRight), int(topRight)), zero);
    const __m128i rows = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(int16_t(256 - wx))),
                                                      _mm_mullo_epi16(right, _mm_set1_epi16(int16_t(wx)))),
                                        8);
    const __m128i mixed = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(rows, _mm_set1_epi16(int16_t(256 - wy))),
                                                       _mm_mullo_epi16(_mm_srli_si128(rows, 8), _mm_set1_epi16(int16_t(wy)))),
                                         8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
#else
    return LerpPixel(LerpPixel(topLeft, topRight, wx), LerpPixel(bottomLeft, bottomRight, wx), wy);
#endif
}

// Keeps a sample coordinate in a range where the integer conversion is defined.
inline double Tame(double v) { return std::isfinite(v) ? std::clamp(v, -1e9, 1e9) : 0.0; }

// std::floor for a tamed coordinate, without the library call that targets without a
// rounding instruction make of it.
inline int32_t FloorToInt(double v) {
    const int32_t truncated = int32_t(v);
    return truncated - (double(truncated) > v ? 1 : 0);
}

}  // namespace

TBitmapPaint::TBitmapPaint(const TPixmap& bitmap, const geom::TMatrix& bitmapToPixels, bool repeat, bool smooth,
                           const TColorTransform& transform)
    : TShaderPaint(false),
      FBitmap(bitmap),
      FPixelsToBitmap(InverseOf(bitmapToPixels)),
      FRepeat(repeat),
      FSmooth(smooth),
      FTransform(transform),
      FTransformed(!transform.IsIdentity()) {}

int32_t TBitmapPaint::WrapX(int32_t x) const {
    int32_t w = FBitmap.Width();
    if (!FRepeat) return std::clamp(x, 0, w - 1);
    x %= w;
    return x < 0 ? x + w : x;
}

int32_t TBitmapPaint::WrapY(int32_t y) const {
    int32_t h = FBitmap.Height();
    if (!FRepeat) return std::clamp(y, 0, h - 1);
    y %= h;
    return y < 0 ? y + h : y;
}

uint32_t TBitmapPaint::Nearest(double u, double v) const {
    return FBitmap.Pixel(WrapX(FloorToInt(Tame(u))), WrapY(FloorToInt(Tame(v))));
}

uint32_t TBitmapPaint::Bilinear(double u, double v) const {
    u = Tame(u) - 0.5;
    v = Tame(v) - 0.5;
    int32_t x = FloorToInt(u), y = FloorToInt(v);
    double fu = double(x), fv = double(y);
    uint32_t wx = uint32_t((u - fu) * 256.0 + 0.5), wy = uint32_t((v - fv) * 256.0 + 0.5);
    // Inside the bitmap the neighbours need no wrapping or clamping.
    int32_t x0 = x, x1 = x + 1, y0 = y, y1 = y + 1;
    if (x < 0 || x1 >= FBitmap.Width()) x0 = WrapX(x), x1 = WrapX(x + 1);
    if (y < 0 || y1 >= FBitmap.Height()) y0 = WrapY(y), y1 = WrapY(y + 1);
    const uint32_t* above = FBitmap.Row(y0);
    const uint32_t* below = FBitmap.Row(y1);
    return Bilerp(above[x0], above[x1], below[x0], below[x1], wx, wy);
}

void TBitmapPaint::ShadeRun(int32_t y, int32_t x0, int32_t count, uint32_t* out) const {
    const geom::TMatrix& m = FPixelsToBitmap;
    double px = x0 + 0.5, py = y + 0.5;
    double u = px * m.A + py * m.C + m.Tx;
    double v = px * m.B + py * m.D + m.Ty;
    if (FSmooth && !FRepeat)  // from the row's start, so that a pixel's colour is the same in any run
        SpanOps().ShadeBilinear(FBitmap.Data(), FBitmap.Width(), FBitmap.Height(), 0.5 * m.A + py * m.C + m.Tx,
                                0.5 * m.B + py * m.D + m.Ty, m.A, m.B, x0, count, out);
    else if (FSmooth)
        for (int32_t i = 0; i < count; ++i) out[i] = Bilinear(u + m.A * i, v + m.B * i);
    else
        for (int32_t i = 0; i < count; ++i) out[i] = Nearest(u + m.A * i, v + m.B * i);
    if (FTransformed)
        for (int32_t i = 0; i < count; ++i) out[i] = FTransform.ApplyPremultiplied(out[i]);
}

}  // namespace quorlin::render
