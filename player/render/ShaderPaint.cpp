#include <algorithm>
#include <cstring>

#include "player/render/Blend.h"
#include "player/render/Paint.h"
#include "player/render/SpanOps.h"

namespace quorlin::render {

int32_t SkipCoverage(const uint8_t* coverage, int32_t from, int32_t to, uint8_t value) {
    const uint64_t pattern = 0x0101010101010101ull * value;
    while (from + 8 <= to) {
        uint64_t word;
        std::memcpy(&word, coverage + from, sizeof word);
        if (word != pattern) break;
        from += 8;
    }
    while (from < to && coverage[from] == value) ++from;
    return from;
}

namespace {

// Pixels of a fully covered span shaded and blended at a time.
constexpr int32_t kFullPiece = 512;

// The first index in [from, to) without coverage, or to.
int32_t SkipCovered(const uint8_t* coverage, int32_t from, int32_t to) {
    constexpr uint64_t kLow = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    while (from + 8 <= to) {
        uint64_t word;
        std::memcpy(&word, coverage + from, sizeof word);
        if (((word - kLow) & ~word & kHigh) != 0) break;  // some byte is zero
        from += 8;
    }
    while (from < to && coverage[from] != 0) ++from;
    return from;
}

}  // namespace

const uint8_t* SpanCoverage(std::vector<uint8_t>& storage, uint8_t value, int32_t count) {
    if (storage.size() < size_t(count)) storage.resize(size_t(count));
    std::memset(storage.data(), value, size_t(count));
    return storage.data();
}

void TShaderPaint::BlendSpan(int32_t y, int32_t x0, int32_t x1, uint8_t coverage, uint32_t* dst) const {
    if (x1 <= x0) return;
    // An opaque paint over the whole of its pixels replaces them: shaded straight in.
    if (FOpaque && coverage == 255) {
        ShadeRun(y, x0, x1 - x0, dst + x0);
        return;
    }
    if (coverage == 255) {
        // Shaded a piece at a time, so that each piece is blended while still in the cache.
        if (FScratch.size() < size_t(kFullPiece)) FScratch.resize(size_t(kFullPiece));
        const TSpanOps& ops = SpanOps();
        for (int32_t x = x0; x < x1; x += kFullPiece) {
            const int32_t count = std::min(kFullPiece, x1 - x);
            ShadeRun(y, x, count, FScratch.data());
            ops.BlendShadedFull(dst + x, FScratch.data(), count);
        }
        return;
    }
    BlendRun(y, x0, x1 - x0, SpanCoverage(FSpanCoverage, coverage, x1 - x0), dst + x0);
}

void TShaderPaint::BlendRow(int32_t y, int32_t x0, int32_t x1, const uint8_t* coverage,
                            uint32_t* dst) const {
    const uint8_t* cov = coverage - x0;
    int32_t x = x0;
    while (x < x1) {
        // Shade only the runs that are covered; the gaps inside a row cost nothing.
        x = SkipUncovered(cov, x, x1);
        int32_t start = x;
        if (FOpaque) {
            x = SkipCoverage(cov, x, x1, 255);
            if (x > start) {
                ShadeRun(y, start, x - start, dst + start);
                continue;
            }
        }
        if (FOpaque)
            while (x < x1 && cov[x] != 0 && cov[x] != 255) ++x;  // an edge: a few pixels
        else
            x = SkipCovered(cov, x, x1);
        if (x > start) BlendRun(y, start, x - start, cov + start, dst + start);
    }
}

void TShaderPaint::BlendRun(int32_t y, int32_t x0, int32_t count, const uint8_t* cov, uint32_t* d) const {
    if (FScratch.size() < size_t(count)) FScratch.resize(size_t(count));
    ShadeRun(y, x0, count, FScratch.data());
    const uint32_t* src = FScratch.data();
    // The few pixels of an edge are blended here rather than through the vector loops' tail.
    if (count < 8)
        for (int32_t i = 0; i < count; ++i) d[i] = BlendOverCoverage(src[i], d[i], cov[i]);
    else
        SpanOps().BlendShaded(d, src, cov, count);
}

}  // namespace quorlin::render
