#include "player/render/BlendMode.h"

#include <algorithm>

#include "player/render/Blend.h"

namespace quorlin::render {

namespace {

// x / 255 rounded, for 0 <= x <= 3 * 255 * 255.
inline uint32_t Div255(uint32_t x) { return (x + 127) / 255; }

// as ab B(Cs, Cb) in units of 255 * 255, from premultiplied channels.
template <TBlend Mode>
inline int32_t Term(int32_t cs, int32_t cb, int32_t as, int32_t ab) {
    if constexpr (Mode == TBlend::Multiply) return cs * cb;
    if constexpr (Mode == TBlend::Screen) return cs * ab + cb * as - cs * cb;
    if constexpr (Mode == TBlend::Lighten) return std::max(cs * ab, cb * as);
    if constexpr (Mode == TBlend::Darken) return std::min(cs * ab, cb * as);
    if constexpr (Mode == TBlend::Difference) return std::abs(cs * ab - cb * as);
    if constexpr (Mode == TBlend::Add) return std::min(as * ab, cs * ab + cb * as);
    if constexpr (Mode == TBlend::Subtract) return std::max(0, cb * as - cs * ab);
    // Overlay is hard light with the two sides swapped: the background decides.
    if constexpr (Mode == TBlend::Overlay)
        return 2 * cb <= ab ? 2 * cs * cb : as * ab - 2 * (ab - cb) * (as - cs);
    if constexpr (Mode == TBlend::Hardlight)
        return 2 * cs <= as ? 2 * cs * cb : as * ab - 2 * (ab - cb) * (as - cs);
    return 0;
}

template <TBlend Mode>
uint32_t Separable(uint32_t s, uint32_t d) {
    const int32_t as = int32_t(s >> 24), ab = int32_t(d >> 24);
    if (as == 0) return d;
    const uint32_t ao = as + ab - Div255(uint32_t(as * ab));
    uint32_t out = ao << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t cs = int32_t((s >> shift) & 0xFF), cb = int32_t((d >> shift) & 0xFF);
        const int32_t t = cs * (255 - ab) + cb * (255 - as) + std::max(0, Term<Mode>(cs, cb, as, ab));
        out |= std::min(Div255(uint32_t(t)), ao) << shift;
    }
    return out;
}

uint32_t Invert(uint32_t s, uint32_t d) {
    const uint32_t as = s >> 24, ab = d >> 24;
    uint32_t out = ab << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t cb = std::min((d >> shift) & 0xFF, ab);
        out |= Div255(cb * (255 - as) + (ab - cb) * as) << shift;
    }
    return out;
}

uint32_t PixelIn(TBlend mode, uint32_t s, uint32_t d) {
    switch (mode) {
    case TBlend::Normal:
    case TBlend::Layer: return BlendOver(s, d);
    case TBlend::Multiply: return Separable<TBlend::Multiply>(s, d);
    case TBlend::Screen: return Separable<TBlend::Screen>(s, d);
    case TBlend::Lighten: return Separable<TBlend::Lighten>(s, d);
    case TBlend::Darken: return Separable<TBlend::Darken>(s, d);
    case TBlend::Difference: return Separable<TBlend::Difference>(s, d);
    case TBlend::Add: return Separable<TBlend::Add>(s, d);
    case TBlend::Subtract: return Separable<TBlend::Subtract>(s, d);
    case TBlend::Invert: return Invert(s, d);
    case TBlend::Alpha: return ScalePixel(d, s >> 24);
    case TBlend::Erase: return ScalePixel(d, 255 - (s >> 24));
    case TBlend::Overlay: return Separable<TBlend::Overlay>(s, d);
    case TBlend::Hardlight: return Separable<TBlend::Hardlight>(s, d);
    }
    return d;
}

template <TBlend Mode>
void Span(uint32_t* dst, const uint32_t* src, int32_t count) {
    for (int32_t i = 0; i < count; ++i) dst[i] = PixelIn(Mode, src[i], dst[i]);
}

}  // namespace

uint32_t BlendPixel(TBlend mode, uint32_t src, uint32_t dst) { return PixelIn(mode, src, dst); }

void BlendSpan(TBlend mode, uint32_t* dst, const uint32_t* src, int32_t count) {
    // One loop per mode, so that the mode's branch is chosen once a span.
    switch (mode) {
    case TBlend::Normal:
    case TBlend::Layer: Span<TBlend::Normal>(dst, src, count); break;
    case TBlend::Multiply: Span<TBlend::Multiply>(dst, src, count); break;
    case TBlend::Screen: Span<TBlend::Screen>(dst, src, count); break;
    case TBlend::Lighten: Span<TBlend::Lighten>(dst, src, count); break;
    case TBlend::Darken: Span<TBlend::Darken>(dst, src, count); break;
    case TBlend::Difference: Span<TBlend::Difference>(dst, src, count); break;
    case TBlend::Add: Span<TBlend::Add>(dst, src, count); break;
    case TBlend::Subtract: Span<TBlend::Subtract>(dst, src, count); break;
    case TBlend::Invert: Span<TBlend::Invert>(dst, src, count); break;
    case TBlend::Alpha: Span<TBlend::Alpha>(dst, src, count); break;
    case TBlend::Erase: Span<TBlend::Erase>(dst, src, count); break;
    case TBlend::Overlay: Span<TBlend::Overlay>(dst, src, count); break;
    case TBlend::Hardlight: Span<TBlend::Hardlight>(dst, src, count); break;
    }
}

}  // namespace quorlin::render
