// The span loops four pixels at a time in SSE2, which every x86 and x86-64 processor we
// run on has. Channels are widened to 16 bits; x * a / 255 rounded is
// ((x * a + 128) * 257) >> 16, the same number the scalar loops get by adding the high byte.

#include "player/render/SpanOpsTables.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstring>

#include "player/render/Blend.h"
#include "player/render/CoverageMath.h"

namespace quorlin::render {

namespace {

inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

inline uint32_t Load4Bytes(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Every 16-bit channel times the weight in the same lane, / 255 rounded.
inline __m128i Scale16(__m128i channels, __m128i weights) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(channels, weights), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Each pixel's alpha (lane 3 of its four) in all four of its lanes.
inline __m128i SpreadAlpha(__m128i channels) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, 0xFF), 0xFF);
}

// Four coverage bytes as the weights of pixels 0-1 and 2-3, four lanes each.
inline void SpreadCoverage(uint32_t four, __m128i& low, __m128i& high) {
    __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(four)), _mm_setzero_si128());
    c = _mm_unpacklo_epi16(c, c);
    low = _mm_unpacklo_epi32(c, c);
    high = _mm_unpackhi_epi32(c, c);
}

// src (already weighted, 16-bit channels) over the four dst pixels. The two halves are
// added as 32-bit words, as the scalar loops add them.
inline __m128i Over(__m128i srcLow, __m128i srcHigh, __m128i dst) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    __m128i dLow = Scale16(_mm_unpacklo_epi8(dst, zero), _mm_sub_epi16(full, SpreadAlpha(srcLow)));
    __m128i dHigh = Scale16(_mm_unpackhi_epi8(dst, zero), _mm_sub_epi16(full, SpreadAlpha(srcHigh)));
    return _mm_add_epi32(_mm_packus_epi16(srcLow, srcHigh), _mm_packus_epi16(dLow, dHigh));
}

void BlendShaded(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int32_t count) {
    const __m128i zero = _mm_setzero_si128();
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        uint32_t four = Load4Bytes(coverage + i);
        if (four == 0) continue;
        __m128i s = Load(src + i);
        if (four == 0xFFFFFFFFu && _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi32(s, 24), _mm_set1_epi32(255))) ==
                                       0xFFFF) {
            Store(dst + i, s);  // opaque and fully covered: the source replaces the target
            continue;
        }
        __m128i sLow = _mm_unpacklo_epi8(s, zero), sHigh = _mm_unpackhi_epi8(s, zero);
        if (four != 0xFFFFFFFFu) {  // full coverage leaves the source as it is: x * 255 / 255
            __m128i cLow, cHigh;
            SpreadCoverage(four, cLow, cHigh);
            sLow = Scale16(sLow, cLow);
            sHigh = Scale16(sHigh, cHigh);
        }
        Store(dst + i, Over(sLow, sHigh, Load(dst + i)));
    }
    for (; i < count; ++i) dst[i] = BlendOverCoverage(src[i], dst[i], coverage[i]);
}

void BlendShadedFull(uint32_t* dst, const uint32_t* src, int32_t count) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = Load(src + i), d = Load(dst + i);
        const __m128i keepLow = _mm_sub_epi16(full, SpreadAlpha(_mm_unpacklo_epi8(s, zero)));
        const __m128i keepHigh = _mm_sub_epi16(full, SpreadAlpha(_mm_unpackhi_epi8(s, zero)));
        const __m128i dLow = Scale16(_mm_unpacklo_epi8(d, zero), keepLow);
        const __m128i dHigh = Scale16(_mm_unpackhi_epi8(d, zero), keepHigh);
        Store(dst + i, _mm_add_epi32(s, _mm_packus_epi16(dLow, dHigh)));
    }
    for (; i < count; ++i) dst[i] = BlendOver(src[i], dst[i]);
}

void BlendSolid(uint32_t* dst, uint32_t pixel, const uint8_t* coverage, int32_t count) {
    const __m128i s = _mm_unpacklo_epi8(_mm_set1_epi32(int(pixel)), _mm_setzero_si128());
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        uint32_t four = Load4Bytes(coverage + i);
        if (four == 0) continue;
        __m128i cLow, cHigh;
        SpreadCoverage(four, cLow, cHigh);
        Store(dst + i, Over(Scale16(s, cLow), Scale16(s, cHigh), Load(dst + i)));
    }
    for (; i < count; ++i) dst[i] = BlendOverCoverage(pixel, dst[i], coverage[i]);
}

void BlendSolidFull(uint32_t* dst, uint32_t pixel, int32_t count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i inverse = _mm_set1_epi16(int16_t(255 - (pixel >> 24)));
    const __m128i p = _mm_set1_epi32(int(pixel));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i d = Load(dst + i);
        __m128i low = Scale16(_mm_unpacklo_epi8(d, zero), inverse);
        __m128i high = Scale16(_mm_unpackhi_epi8(d, zero), inverse);
        Store(dst + i, _mm_add_epi32(p, _mm_packus_epi16(low, high)));
    }
    const uint32_t inv = 255u - (pixel >> 24);
    for (; i < count; ++i) dst[i] = pixel + ScalePixel(dst[i], inv);
}

void FillSpan(uint32_t* dst, uint32_t pixel, int32_t count) {
    const __m128i p = _mm_set1_epi32(int(pixel));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        Store(dst + i, p);
        Store(dst + i + 4, p);
    }
    for (; i < count; ++i) dst[i] = pixel;
}

void StreamSpan(uint32_t* dst, const uint32_t* src, int32_t count) {
    int32_t i = 0;
    // Streaming stores want whole aligned vectors: the pixels before the first go as usual.
    for (; i < count && (reinterpret_cast<uintptr_t>(dst + i) & 15) != 0; ++i) dst[i] = src[i];
    for (; i + 8 <= count; i += 8) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), Load(src + i));
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 4), Load(src + i + 4));
    }
    for (; i < count; ++i) dst[i] = src[i];
    _mm_sfence();
}

// Four running sums as coverage bytes, packed into the low four bytes.
inline __m128i NonZeroBytes(__m128i sums) {
    const __m128i sign = _mm_srai_epi32(sums, 31);
    const __m128i magnitude = _mm_sub_epi32(_mm_xor_si128(sums, sign), sign);
    // Unsigned min(magnitude, one), through the signed compare with both sides biased.
    const __m128i bias = _mm_set1_epi32(int32_t(0x80000000u));
    const __m128i one = _mm_set1_epi32(kCoverageOne);
    const __m128i over = _mm_cmpgt_epi32(_mm_xor_si128(magnitude, bias), _mm_xor_si128(one, bias));
    const __m128i c = _mm_or_si128(_mm_and_si128(over, one), _mm_andnot_si128(over, magnitude));
    // (c * 255 + one / 2) >> 16, which is 255 at c = one.
    __m128i v = _mm_sub_epi32(_mm_slli_epi32(c, 8), c);
    v = _mm_srli_epi32(_mm_add_epi32(v, _mm_set1_epi32(kCoverageOne / 2)), 16);
    v = _mm_packs_epi32(v, v);
    return _mm_packus_epi16(v, v);
}

inline __m128i EvenOddBytes(__m128i sums) {
    const __m128i sign = _mm_srai_epi32(sums, 31);
    const __m128i magnitude = _mm_sub_epi32(_mm_xor_si128(sums, sign), sign);
    const __m128i one = _mm_set1_epi32(kCoverageOne);
    const __m128i two = _mm_set1_epi32(2 * kCoverageOne);
    __m128i c = _mm_and_si128(magnitude, _mm_set1_epi32(2 * kCoverageOne - 1));
    const __m128i over = _mm_cmpgt_epi32(c, one);
    c = _mm_or_si128(_mm_and_si128(over, _mm_sub_epi32(two, c)), _mm_andnot_si128(over, c));
    __m128i v = _mm_sub_epi32(_mm_slli_epi32(c, 8), c);
    v = _mm_srli_epi32(_mm_add_epi32(v, _mm_set1_epi32(kCoverageOne / 2)), 16);
    v = _mm_packs_epi32(v, v);
    return _mm_packus_epi16(v, v);
}

inline bool AllZero(__m128i v) { return _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_setzero_si128())) == 0xFFFF; }

// Four cells at a time: a prefix sum in the register, carried on from the last block.
// Empty blocks, the inside and outside of a shape, repeat the last coverage.
template <__m128i (*Bytes)(__m128i), uint8_t (*Convert)(uint32_t)>
uint32_t Sweep(uint32_t* cells, uint8_t* cov, int32_t lo, int32_t hi) {
    const __m128i zero = _mm_setzero_si128();
    __m128i running = zero;
    uint8_t current = 0;
    int32_t i = lo;
    const int32_t end = hi + 1;
    while (i + 4 <= end) {
        __m128i c = Load(cells + i);
        if (AllZero(c)) {
            int32_t j = i + 4;
            while (j + 4 <= end && AllZero(Load(cells + j))) j += 4;
            std::memset(cov + i, current, size_t(j - i));
            i = j;
            continue;
        }
        Store(cells + i, zero);
        c = _mm_add_epi32(c, _mm_slli_si128(c, 4));
        c = _mm_add_epi32(c, _mm_slli_si128(c, 8));
        c = _mm_add_epi32(c, running);
        running = _mm_shuffle_epi32(c, 0xFF);
        uint32_t bytes = uint32_t(_mm_cvtsi128_si32(Bytes(c)));
        std::memcpy(cov + i, &bytes, sizeof bytes);
        current = uint8_t(bytes >> 24);
        i += 4;
    }
    uint32_t sum = uint32_t(_mm_cvtsi128_si32(running));
    for (; i < end; ++i) {
        sum += cells[i];
        cells[i] = 0;
        cov[i] = Convert(sum);
    }
    return sum;
}

void ShadeLinear(double t, double dt, int32_t x0, const uint32_t* ramp, int32_t count, uint32_t* out) {
    // Without a gather, the scalar steps of a fixed row are as quick as any.
    if (int32_t start, fixedStep; FixedRow(t, dt, x0, count, start, fixedStep)) {
        for (int32_t i = 0; i < count; ++i) out[i] = ramp[LinearFixedIndex(FixedAt(start, fixedStep, x0 + i))];
        return;
    }
    const __m128d base = _mm_set1_pd(t), step = _mm_set1_pd(dt);
    const __m128d low = _mm_setzero_pd(), high = _mm_set1_pd(255.0), half = _mm_set1_pd(0.5);
    int32_t i = 0;
    for (; i + 2 <= count; i += 2) {
        __m128d k = _mm_cvtepi32_pd(_mm_setr_epi32(x0 + i, x0 + i + 1, 0, 0));
        __m128d v = _mm_add_pd(base, _mm_mul_pd(step, k));
        v = _mm_min_pd(_mm_max_pd(v, low), high);  // a NaN becomes 0, as in the scalar loop
        __m128i index = _mm_cvttpd_epi32(_mm_add_pd(v, half));
        out[i] = ramp[_mm_cvtsi128_si32(index)];
        out[i + 1] = ramp[_mm_cvtsi128_si32(_mm_srli_si128(index, 4))];
    }
    for (; i < count; ++i) out[i] = ramp[LinearIndex(t + dt * double(x0 + i))];
}

void ShadeRadial(float u, float v, float du, float dv, int32_t x0, const uint32_t* ramp, int32_t count,
                 uint32_t* out) {
    const __m128 u0 = _mm_set1_ps(u), v0 = _mm_set1_ps(v), su = _mm_set1_ps(du), sv = _mm_set1_ps(dv);
    const __m128 one = _mm_set1_ps(1.0f), scale = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
    int32_t i = 0;
    alignas(16) int32_t index[4];
    for (; i + 4 <= count; i += 4) {
        const int32_t x = x0 + i;
        __m128 k = _mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3));
        __m128 uu = _mm_add_ps(u0, _mm_mul_ps(su, k)), vv = _mm_add_ps(v0, _mm_mul_ps(sv, k));
        __m128 squared = _mm_add_ps(_mm_mul_ps(uu, uu), _mm_mul_ps(vv, vv));
        __m128 position = _mm_sqrt_ps(_mm_min_ps(squared, one));  // a NaN becomes 1
        _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(position, scale), half)));
        out[i] = ramp[index[0]];
        out[i + 1] = ramp[index[1]];
        out[i + 2] = ramp[index[2]];
        out[i + 3] = ramp[index[3]];
    }
    for (; i < count; ++i) out[i] = ramp[RadialIndex(u, v, du, dv, x0 + i)];
}

const TSpanOps kSse2SpanOps{TSpanIsa::Sse2,
                            "sse2",
                            BlendShaded,
                            BlendShadedFull,
                            BlendSolid,
                            BlendSolidFull,
                            FillSpan,
                            StreamSpan,
                            Sweep<NonZeroBytes, CoverageNonZero>,
                            Sweep<EvenOddBytes, CoverageEvenOdd>,
                            ShadeLinear,
                            ShadeRadial,
                            ScalarShadeBilinear};

}  // namespace

const TSpanOps* Sse2SpanOps() { return &kSse2SpanOps; }

}  // namespace quorlin::render

#else

namespace quorlin::render {
const TSpanOps* Sse2SpanOps() { return nullptr; }
}  // namespace quorlin::render

#endif
