// The span loops eight pixels at a time in AVX2, for processors that have it; the same
// arithmetic as the SSE2 loops in registers twice as wide. Only the functions of this
// file are built for AVX2 (the headers' inline functions stay plain), so nothing of it
// runs unless the processor was found to have AVX2. No FMA: a fused multiply-add would
// round differently from the scalar gradient arithmetic.

#include "player/render/SpanOpsTables.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

#include <immintrin.h>

#include <cstring>

#include "player/render/CoverageMath.h"

#pragma GCC push_options
#pragma GCC target("avx2")

namespace quorlin::render {

namespace {

inline __m256i Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
inline void Store(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }

inline uint64_t Load8Bytes(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline __m128i Load8(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

// As in the SSE2 loops: x * a / 255 rounded is ((x * a + 128) * 257) >> 16.
inline __m256i Scale16(__m256i channels, __m256i weights) {
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(channels, weights), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

inline __m256i SpreadAlpha(__m256i channels) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(channels, 0xFF), 0xFF);
}

// Eight coverage bytes as the weights of the pixels that the byte unpacks put in each
// half: pixels 0, 1, 4, 5 in low, 2, 3, 6, 7 in high (each 128-bit lane on its own).
inline void SpreadCoverage(const uint8_t* eight, __m256i& low, __m256i& high) {
    __m256i c = _mm256_cvtepu8_epi32(Load8(eight));
    c = _mm256_or_si256(c, _mm256_slli_epi32(c, 16));
    low = _mm256_unpacklo_epi32(c, c);
    high = _mm256_unpackhi_epi32(c, c);
}

inline __m256i Over(__m256i srcLow, __m256i srcHigh, __m256i dst) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    __m256i dLow = Scale16(_mm256_unpacklo_epi8(dst, zero), _mm256_sub_epi16(full, SpreadAlpha(srcLow)));
    __m256i dHigh = Scale16(_mm256_unpackhi_epi8(dst, zero), _mm256_sub_epi16(full, SpreadAlpha(srcHigh)));
    return _mm256_add_epi32(_mm256_packus_epi16(srcLow, srcHigh), _mm256_packus_epi16(dLow, dHigh));
}

void BlendShaded(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int32_t count) {
    const __m256i zero = _mm256_setzero_si256();
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t eight = Load8Bytes(coverage + i);
        if (eight == 0) continue;
        __m256i s = Load(src + i);
        if (eight == ~uint64_t(0) &&
            _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), _mm256_set1_epi32(255))) == -1) {
            Store(dst + i, s);
            continue;
        }
        __m256i sLow = _mm256_unpacklo_epi8(s, zero), sHigh = _mm256_unpackhi_epi8(s, zero);
        if (eight != ~uint64_t(0)) {  // full coverage leaves the source as it is: x * 255 / 255
            __m256i cLow, cHigh;
            SpreadCoverage(coverage + i, cLow, cHigh);
            sLow = Scale16(sLow, cLow);
            sHigh = Scale16(sHigh, cHigh);
        }
        Store(dst + i, Over(sLow, sHigh, Load(dst + i)));
    }
    if (i < count) Sse2SpanOps()->BlendShaded(dst + i, src + i, coverage + i, count - i);
}

// Each pixel's 255 - alpha in the 16-bit lanes of its channels, for the pixels that the
// byte unpacks put in the low and the high half.
inline void InverseAlphas(__m256i s, __m256i& low, __m256i& high) {
    const __m256i alphaLow = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3, -1,
                                              3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i alphaHigh = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1,
                                               11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    const __m256i full = _mm256_set1_epi16(255);
    low = _mm256_sub_epi16(full, _mm256_shuffle_epi8(s, alphaLow));
    high = _mm256_sub_epi16(full, _mm256_shuffle_epi8(s, alphaHigh));
}

void BlendShadedFull(uint32_t* dst, const uint32_t* src, int32_t count) {
    const __m256i zero = _mm256_setzero_si256();
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = Load(src + i), d = Load(dst + i);
        __m256i keepLow, keepHigh;
        InverseAlphas(s, keepLow, keepHigh);
        const __m256i dLow = Scale16(_mm256_unpacklo_epi8(d, zero), keepLow);
        const __m256i dHigh = Scale16(_mm256_unpackhi_epi8(d, zero), keepHigh);
        Store(dst + i, _mm256_add_epi32(s, _mm256_packus_epi16(dLow, dHigh)));
    }
    if (i < count) Sse2SpanOps()->BlendShadedFull(dst + i, src + i, count - i);
}

void BlendSolid(uint32_t* dst, uint32_t pixel, const uint8_t* coverage, int32_t count) {
    const __m256i s = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(pixel)), _mm256_setzero_si256());
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t eight = Load8Bytes(coverage + i);
        if (eight == 0) continue;
        __m256i cLow, cHigh;
        SpreadCoverage(coverage + i, cLow, cHigh);
        Store(dst + i, Over(Scale16(s, cLow), Scale16(s, cHigh), Load(dst + i)));
    }
    if (i < count) Sse2SpanOps()->BlendSolid(dst + i, pixel, coverage + i, count - i);
}

void BlendSolidFull(uint32_t* dst, uint32_t pixel, int32_t count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i inverse = _mm256_set1_epi16(int16_t(255 - (pixel >> 24)));
    const __m256i p = _mm256_set1_epi32(int(pixel));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i d = Load(dst + i);
        __m256i low = Scale16(_mm256_unpacklo_epi8(d, zero), inverse);
        __m256i high = Scale16(_mm256_unpackhi_epi8(d, zero), inverse);
        Store(dst + i, _mm256_add_epi32(p, _mm256_packus_epi16(low, high)));
    }
    if (i < count) Sse2SpanOps()->BlendSolidFull(dst + i, pixel, count - i);
}

void FillSpan(uint32_t* dst, uint32_t pixel, int32_t count) {
    const __m256i p = _mm256_set1_epi32(int(pixel));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) Store(dst + i, p);
    if (i < count) Sse2SpanOps()->FillSpan(dst + i, pixel, count - i);
}

void StreamSpan(uint32_t* dst, const uint32_t* src, int32_t count) {
    int32_t i = 0;
    // Streaming stores want whole aligned vectors: the pixels before the first go as usual.
    for (; i < count && (reinterpret_cast<uintptr_t>(dst + i) & 31) != 0; ++i) dst[i] = src[i];
    for (; i + 16 <= count; i += 16) {
        _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + i), Load(src + i));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + i + 8), Load(src + i + 8));
    }
    for (; i < count; ++i) dst[i] = src[i];
    _mm_sfence();
}

// The fixed positions of pixels x .. x + 7 of a row: start + step * (x + lane).
inline __m256i FixedLanes(int32_t start, int32_t step, int32_t x) {
    return _mm256_add_epi32(_mm256_set1_epi32(FixedAt(start, step, x)),
                            _mm256_mullo_epi32(_mm256_set1_epi32(step), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
}

void ShadeLinearFixed(int32_t start, int32_t step, int32_t x0, const uint32_t* ramp, int32_t count, uint32_t* out) {
    const int* table = reinterpret_cast<const int*>(ramp);
    const __m256i eightSteps = _mm256_set1_epi32(int32_t(uint32_t(step) * 8u));
    const __m256i zero = _mm256_setzero_si256(), last = _mm256_set1_epi32(255 * kFixedOne);
    const __m256i half = _mm256_set1_epi32(kFixedOne / 2);
    __m256i position = FixedLanes(start, step, x0);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8, position = _mm256_add_epi32(position, eightSteps)) {
        const __m256i clamped = _mm256_min_epi32(_mm256_max_epi32(position, zero), last);
        const __m256i index = _mm256_srai_epi32(_mm256_add_epi32(clamped, half), 16);
        Store(out + i, _mm256_i32gather_epi32(table, index, 4));
    }
    for (; i < count; ++i) out[i] = ramp[LinearFixedIndex(FixedAt(start, step, x0 + i))];
}

void ShadeLinear(double t, double dt, int32_t x0, const uint32_t* ramp, int32_t count, uint32_t* out) {
    if (int32_t start, step; FixedRow(t, dt, x0, count, start, step))
        return ShadeLinearFixed(start, step, x0, ramp, count, out);
    const __m256d base = _mm256_set1_pd(t), step = _mm256_set1_pd(dt);
    const __m256d low = _mm256_setzero_pd(), high = _mm256_set1_pd(255.0), half = _mm256_set1_pd(0.5);
    const int* table = reinterpret_cast<const int*>(ramp);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const int32_t x = x0 + i;
        __m256d k = _mm256_cvtepi32_pd(_mm_setr_epi32(x, x + 1, x + 2, x + 3));
        __m256d v = _mm256_add_pd(base, _mm256_mul_pd(step, k));
        v = _mm256_min_pd(_mm256_max_pd(v, low), high);  // a NaN becomes 0
        __m128i index = _mm256_cvttpd_epi32(_mm256_add_pd(v, half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_i32gather_epi32(table, index, 4));
    }
    for (; i < count; ++i) out[i] = ramp[LinearIndex(t + dt * double(x0 + i))];
}

void ShadeRadial(float u, float v, float du, float dv, int32_t x0, const uint32_t* ramp, int32_t count,
                 uint32_t* out) {
    const __m256 u0 = _mm256_set1_ps(u), v0 = _mm256_set1_ps(v), su = _mm256_set1_ps(du), sv = _mm256_set1_ps(dv);
    const __m256 one = _mm256_set1_ps(1.0f), scale = _mm256_set1_ps(255.0f), half = _mm256_set1_ps(0.5f);
    const __m256i eight = _mm256_set1_epi32(8);
    const int* table = reinterpret_cast<const int*>(ramp);
    __m256i lanes = _mm256_add_epi32(_mm256_set1_epi32(x0), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8, lanes = _mm256_add_epi32(lanes, eight)) {
        __m256 k = _mm256_cvtepi32_ps(lanes);
        __m256 uu = _mm256_add_ps(u0, _mm256_mul_ps(su, k)), vv = _mm256_add_ps(v0, _mm256_mul_ps(sv, k));
        __m256 squared = _mm256_add_ps(_mm256_mul_ps(uu, uu), _mm256_mul_ps(vv, vv));
        __m256 position = _mm256_sqrt_ps(_mm256_min_ps(squared, one));  // a NaN becomes 1
        __m256i index = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(position, scale), half));
        Store(out + i, _mm256_i32gather_epi32(table, index, 4));
    }
    for (; i < count; ++i) out[i] = ramp[RadialIndex(u, v, du, dv, x0 + i)];
}

// Four pixels' channels, widened to 16 bits, mixed as a + (b - a) * w / 256 with the
// scalar loop's numbers: no sum exceeds 255 * 256.
inline __m256i Lerp16(__m256i a, __m256i b, __m256i w) {
    const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, inverse), _mm256_mullo_epi16(b, w)), 8);
}

// Four weights of 0..256 (32-bit lanes) in the sixteen 16-bit lanes of their pixels' channels.
inline __m256i SpreadWeights(__m128i four) {
    const __m128i w = _mm_packs_epi32(four, four);
    const __m128i pairs = _mm_unpacklo_epi16(w, w);
    return _mm256_set_m128i(_mm_unpackhi_epi32(pairs, pairs), _mm_unpacklo_epi32(pairs, pairs));
}

// The scalar sampler's steps for four coordinates: tamed, less half a pixel, floored;
// the cell's index along the axis clamped to the bitmap, and the weight of the next.
inline void SampleAxis(__m256d c, int32_t n, __m128i& i0, __m128i& i1, __m128i& weight) {
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), c);
    const __m256d finite = _mm256_cmp_pd(magnitude, _mm256_set1_pd(HUGE_VAL), _CMP_LT_OQ);
    c = _mm256_min_pd(_mm256_max_pd(c, _mm256_set1_pd(-1e9)), _mm256_set1_pd(1e9));
    c = _mm256_sub_pd(_mm256_and_pd(c, finite), _mm256_set1_pd(0.5));
    const __m256d floor = _mm256_floor_pd(c);
    const __m128i i = _mm256_cvttpd_epi32(floor);
    weight = _mm256_cvttpd_epi32(
        _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(c, floor), _mm256_set1_pd(256.0)), _mm256_set1_pd(0.5)));
    const __m128i zero = _mm_setzero_si128(), last = _mm_set1_epi32(n - 1);
    i0 = _mm_min_epi32(_mm_max_epi32(i, zero), last);
    i1 = _mm_min_epi32(_mm_max_epi32(_mm_add_epi32(i, _mm_set1_epi32(1)), zero), last);
}

// Eight fixed coordinates along an axis of n pixels: the cells' indices either side,
// clamped to the bitmap, and the weight of the second in 256ths.
inline void FixedAxis(__m256i c, int32_t n, __m256i& i0, __m256i& i1, __m256i& weight) {
    const __m256i i = _mm256_srai_epi32(c, 16);
    weight = _mm256_srli_epi32(_mm256_add_epi32(_mm256_and_si256(c, _mm256_set1_epi32(0xFFFF)), _mm256_set1_epi32(128)), 8);
    const __m256i zero = _mm256_setzero_si256(), last = _mm256_set1_epi32(n - 1);
    i0 = _mm256_min_epi32(_mm256_max_epi32(i, zero), last);
    i1 = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(i, _mm256_set1_epi32(1)), zero), last);
}

// Eight pixels' weights (32-bit lanes, 0..256) in the 16-bit channels of the pixels that
// the byte unpacks put in each half, as SpreadCoverage lays out coverage.
inline void SpreadPixelWeights(__m256i w, __m256i& low, __m256i& high) {
    w = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    low = _mm256_unpacklo_epi32(w, w);
    high = _mm256_unpackhi_epi32(w, w);
}

// a + (b - a) * w / 256 for the eight pixels of a and b, their weights spread as above.
inline __m256i LerpPixels(__m256i a, __m256i b, __m256i wLow, __m256i wHigh) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = Lerp16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), wLow);
    const __m256i high = Lerp16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), wHigh);
    return _mm256_packus_epi16(low, high);
}

void ShadeBilinearFixed(const uint32_t* pixels, int32_t width, int32_t height, int32_t u0, int32_t su, int32_t v0,
                        int32_t sv, int32_t x0, int32_t count, uint32_t* out) {
    const int* table = reinterpret_cast<const int*>(pixels);
    const __m256i stride = _mm256_set1_epi32(width);
    const __m256i eightU = _mm256_set1_epi32(int32_t(uint32_t(su) * 8u));
    const __m256i eightV = _mm256_set1_epi32(int32_t(uint32_t(sv) * 8u));
    __m256i u = FixedLanes(u0, su, x0), v = FixedLanes(v0, sv, x0);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8, u = _mm256_add_epi32(u, eightU), v = _mm256_add_epi32(v, eightV)) {
        __m256i x0, x1, wx, y0, y1, wy;
        FixedAxis(u, width, x0, x1, wx);
        FixedAxis(v, height, y0, y1, wy);
        const __m256i above = _mm256_mullo_epi32(y0, stride), below = _mm256_mullo_epi32(y1, stride);
        const __m256i topLeft = _mm256_i32gather_epi32(table, _mm256_add_epi32(above, x0), 4);
        const __m256i topRight = _mm256_i32gather_epi32(table, _mm256_add_epi32(above, x1), 4);
        const __m256i bottomLeft = _mm256_i32gather_epi32(table, _mm256_add_epi32(below, x0), 4);
        const __m256i bottomRight = _mm256_i32gather_epi32(table, _mm256_add_epi32(below, x1), 4);
        __m256i acrossLow, acrossHigh, downLow, downHigh;
        SpreadPixelWeights(wx, acrossLow, acrossHigh);
        SpreadPixelWeights(wy, downLow, downHigh);
        const __m256i top = LerpPixels(topLeft, topRight, acrossLow, acrossHigh);
        const __m256i bottom = LerpPixels(bottomLeft, bottomRight, acrossLow, acrossHigh);
        Store(out + i, LerpPixels(top, bottom, downLow, downHigh));
    }
    for (; i < count; ++i)
        out[i] = BilinearFixed(pixels, width, height, FixedAt(u0, su, x0 + i), FixedAt(v0, sv, x0 + i));
}

void ShadeBilinear(const uint32_t* pixels, int32_t width, int32_t height, double u, double v, double du, double dv,
                   int32_t x0, int32_t count, uint32_t* out) {
    if (int32_t fu, fdu, fv, fdv;
        FixedRow(u - 0.5, du, x0, count, fu, fdu) && FixedRow(v - 0.5, dv, x0, count, fv, fdv))
        return ShadeBilinearFixed(pixels, width, height, fu, fdu, fv, fdv, x0, count, out);
    const int* table = reinterpret_cast<const int*>(pixels);
    const __m256d u0 = _mm256_set1_pd(u), v0 = _mm256_set1_pd(v), su = _mm256_set1_pd(du), sv = _mm256_set1_pd(dv);
    const __m256d lanes = _mm256_setr_pd(0, 1, 2, 3);
    const __m128i stride = _mm_set1_epi32(width);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d k = _mm256_add_pd(_mm256_set1_pd(double(x0 + i)), lanes);
        __m128i x0, x1, wx, y0, y1, wy;
        SampleAxis(_mm256_add_pd(u0, _mm256_mul_pd(su, k)), width, x0, x1, wx);
        SampleAxis(_mm256_add_pd(v0, _mm256_mul_pd(sv, k)), height, y0, y1, wy);
        const __m128i above = _mm_mullo_epi32(y0, stride), below = _mm_mullo_epi32(y1, stride);
        const __m256i topLeft = _mm256_cvtepu8_epi16(_mm_i32gather_epi32(table, _mm_add_epi32(above, x0), 4));
        const __m256i topRight = _mm256_cvtepu8_epi16(_mm_i32gather_epi32(table, _mm_add_epi32(above, x1), 4));
        const __m256i bottomLeft = _mm256_cvtepu8_epi16(_mm_i32gather_epi32(table, _mm_add_epi32(below, x0), 4));
        const __m256i bottomRight = _mm256_cvtepu8_epi16(_mm_i32gather_epi32(table, _mm_add_epi32(below, x1), 4));
        const __m256i across = SpreadWeights(wx);
        const __m256i mixed = Lerp16(Lerp16(topLeft, topRight, across), Lerp16(bottomLeft, bottomRight, across),
                                     SpreadWeights(wy));
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(mixed, mixed), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(packed));
    }
    for (; i < count; ++i) {
        const double x = double(x0 + i);
        out[i] = BilinearClamped(pixels, width, height, u + du * x, v + dv * x);
    }
}

uint32_t SweepNonZero(uint32_t* cells, uint8_t* coverage, int32_t lo, int32_t hi) {
    return Sse2SpanOps()->SweepNonZero(cells, coverage, lo, hi);
}

uint32_t SweepEvenOdd(uint32_t* cells, uint8_t* coverage, int32_t lo, int32_t hi) {
    return Sse2SpanOps()->SweepEvenOdd(cells, coverage, lo, hi);
}

}  // namespace

}  // namespace quorlin::render

#pragma GCC pop_options

namespace quorlin::render {

namespace {
const TSpanOps kAvx2SpanOps{TSpanIsa::Avx2, "avx2",       BlendShaded,  BlendShadedFull, BlendSolid,  BlendSolidFull,
                            FillSpan,       StreamSpan,   SweepNonZero, SweepEvenOdd, ShadeLinear, ShadeRadial,
                            ShadeBilinear};
}  // namespace

const TSpanOps* Avx2SpanOps() { return &kAvx2SpanOps; }

}  // namespace quorlin::render

#else

namespace quorlin::render {
const TSpanOps* Avx2SpanOps() { return nullptr; }
}  // namespace quorlin::render

#endif
