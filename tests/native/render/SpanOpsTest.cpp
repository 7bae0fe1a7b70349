// Every instruction set's span loops against the scalar ones: the same pixels, coverage
// and ramp indices, bit for bit, across widths, alignments, coverages and alphas.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "player/render/Color.h"
#include "player/render/SpanOps.h"

using namespace quorlin::render;

namespace {

// The tables this build and processor have beside the scalar one.
std::vector<const TSpanOps*> VectorTables() {
    std::vector<const TSpanOps*> out;
    for (TSpanIsa isa : {TSpanIsa::Sse2, TSpanIsa::Avx2})
        if (const TSpanOps* ops = SpanOpsFor(isa)) out.push_back(ops);
    return out;
}

const TSpanOps& Scalar() { return *SpanOpsFor(TSpanIsa::Scalar); }

// Premultiplied pixels of any alpha, and now and then one whose colour exceeds its alpha,
// as a malformed bitmap can hold: the carries between channels must come out the same.
std::vector<uint32_t> Pixels(std::mt19937& random, size_t n) {
    std::vector<uint32_t> out(n);
    for (uint32_t& p : out) {
        uint32_t kind = random() % 8;
        TColor c{uint8_t(random()), uint8_t(random()), uint8_t(random()), uint8_t(random())};
        if (kind == 0) c.A = 255;
        if (kind == 1) c.A = 0;
        p = kind == 2 ? uint32_t(random()) : PackPremultiplied(c);
    }
    return out;
}

enum class TCoverage { None, Full, Random, Runs };

std::vector<uint8_t> Coverage(std::mt19937& random, size_t n, TCoverage kind) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        switch (kind) {
            case TCoverage::None: out[i] = 0; break;
            case TCoverage::Full: out[i] = 255; break;
            case TCoverage::Random: out[i] = uint8_t(random()); break;
            case TCoverage::Runs: out[i] = (i / 5) % 3 == 0 ? 0 : (i / 5) % 3 == 1 ? 255 : uint8_t(1 + random() % 254); break;
        }
    }
    return out;
}

const int32_t kWidths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 64, 131};
const TCoverage kCoverages[] = {TCoverage::None, TCoverage::Full, TCoverage::Random, TCoverage::Runs};
const uint8_t kAlphas[] = {0, 1, 127, 128, 254, 255};

}  // namespace

TEST(SpanOps, TheScalarTableIsAlwaysThereAndOneIsInUse) {
    EXPECT_EQ(SpanOpsFor(TSpanIsa::Scalar)->Isa, TSpanIsa::Scalar);
    const TSpanIsa chosen = SpanOps().Isa;
    EXPECT_TRUE(UseSpanIsa(TSpanIsa::Scalar));
    EXPECT_EQ(SpanOps().Isa, TSpanIsa::Scalar);
    EXPECT_TRUE(UseSpanIsa(chosen));
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_NE(SpanOpsFor(TSpanIsa::Sse2), nullptr) << "every x86 target has SSE2";
    EXPECT_NE(chosen, TSpanIsa::Scalar);
#endif
}

TEST(SpanOps, BlendingMatchesTheScalarLoops) {
    std::mt19937 random(7);
    for (const TSpanOps* ops : VectorTables())
        for (int32_t width : kWidths)
            for (int32_t offset = 0; offset < 4; ++offset)
                for (TCoverage kind : kCoverages) {
                    SCOPED_TRACE(std::string(ops->Name) + " width " + std::to_string(width) + " offset " +
                                 std::to_string(offset) + " coverage kind " + std::to_string(int(kind)));
                    const size_t n = size_t(width + offset);
                    const std::vector<uint32_t> target = Pixels(random, n), source = Pixels(random, n);
                    const std::vector<uint8_t> cov = Coverage(random, n, kind);
                    auto expected = target, actual = target;
                    Scalar().BlendShaded(expected.data() + offset, source.data() + offset, cov.data() + offset, width);
                    ops->BlendShaded(actual.data() + offset, source.data() + offset, cov.data() + offset, width);
                    ASSERT_EQ(actual, expected) << "shaded";
                    expected = actual = target;
                    Scalar().BlendShadedFull(expected.data() + offset, source.data() + offset, width);
                    ops->BlendShadedFull(actual.data() + offset, source.data() + offset, width);
                    ASSERT_EQ(actual, expected) << "shaded, full coverage";
                    expected = actual = target;
                    Scalar().StreamSpan(expected.data() + offset, source.data() + offset, width);
                    ops->StreamSpan(actual.data() + offset, source.data() + offset, width);
                    ASSERT_EQ(actual, expected) << "streamed";
                    for (uint8_t alpha : kAlphas) {
                        SCOPED_TRACE("alpha " + std::to_string(alpha));
                        const uint32_t pixel = PackPremultiplied(TColor{200, 100, 30, alpha});
                        expected = actual = target;
                        Scalar().BlendSolid(expected.data() + offset, pixel, cov.data() + offset, width);
                        ops->BlendSolid(actual.data() + offset, pixel, cov.data() + offset, width);
                        ASSERT_EQ(actual, expected) << "solid";
                        expected = actual = target;
                        Scalar().BlendSolidFull(expected.data() + offset, pixel, width);
                        ops->BlendSolidFull(actual.data() + offset, pixel, width);
                        ASSERT_EQ(actual, expected) << "solid, full coverage";
                        expected = actual = target;
                        Scalar().FillSpan(expected.data() + offset, pixel, width);
                        ops->FillSpan(actual.data() + offset, pixel, width);
                        ASSERT_EQ(actual, expected) << "fill";
                    }
                }
}

TEST(SpanOps, SweepMatchesTheScalarLoops) {
    std::mt19937 random(11);
    // Cells of one row: empty stretches between edges, small steps, and windings far past
    // one turn (a running sum that wraps round the unsigned range among them).
    auto row = [&](size_t n, int32_t pattern) {
        std::vector<uint32_t> cells(n, 0);
        for (size_t i = 0; i < n; ++i) {
            if (pattern == 0 && i % 9 < 2) cells[i] = uint32_t(int32_t(random() % 131073) - 65536);
            if (pattern == 1) cells[i] = uint32_t(random());
            if (pattern == 2 && i % 17 == 3) cells[i] = (random() & 1) ? 0x40000000u : 0xC0000000u;
            if (pattern == 3 && (i == 0 || i + 1 == n)) cells[i] = i == 0 ? 65536u : 0u - 65536u;
        }
        return cells;
    };
    for (const TSpanOps* ops : VectorTables())
        for (int32_t width : kWidths)
            for (int32_t lo = 0; lo < 4; ++lo)
                for (int32_t pattern = 0; pattern < 4; ++pattern) {
                    if (width == 0) continue;
                    SCOPED_TRACE(std::string(ops->Name) + " width " + std::to_string(width) + " from " +
                                 std::to_string(lo) + " pattern " + std::to_string(pattern));
                    const size_t n = size_t(lo + width);
                    const std::vector<uint32_t> cells = row(n, pattern);
                    for (bool nonZero : {true, false}) {
                        auto expectedCells = cells, actualCells = cells;
                        std::vector<uint8_t> expected(n, 77), actual(n, 77);
                        const int32_t hi = lo + width - 1;
                        auto sweep = [&](const TSpanOps& o) { return nonZero ? o.SweepNonZero : o.SweepEvenOdd; };
                        uint32_t a = sweep(Scalar())(expectedCells.data(), expected.data(), lo, hi);
                        uint32_t b = sweep(*ops)(actualCells.data(), actual.data(), lo, hi);
                        ASSERT_EQ(b, a) << (nonZero ? "non-zero" : "even-odd") << " sum";
                        ASSERT_EQ(actual, expected) << (nonZero ? "non-zero" : "even-odd") << " coverage";
                        ASSERT_EQ(actualCells, expectedCells) << "cells cleared";
                    }
                }
}

TEST(SpanOps, GradientIndicesMatchTheScalarLoops) {
    std::vector<uint32_t> ramp(256);
    for (uint32_t i = 0; i < 256; ++i) ramp[i] = i * 0x01010101u;
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    struct TLinear {
        double T, Dt;
    };
    // Rows stepped in fixed point and, steeper or further off, in doubles.
    const TLinear linear[] = {{-40.3, 0.77}, {300, -1.9}, {127.5, 0.0}, {0.49999, 1e-9}, {254.5, 0.5},
                              {-1e300, 1e298}, {nan, 1}, {0, nan}, {inf, -inf}, {12.25, 3.0 / 7.0},
                              {-8191.9, 1.999}, {9000, -2.5}, {-3.0, 40.0}};
    struct TRadial {
        float U, V, Du, Dv;
    };
    const float finf = std::numeric_limits<float>::infinity(), fnan = std::nanf("");
    const TRadial radial[] = {{-1.2f, 0.3f, 0.013f, 0.001f}, {0, 0, 0, 0},         {-0.5f, -0.5f, 0.0071f, 0.0033f},
                              {1e20f, 1e20f, -1e18f, 0},     {fnan, 0, 0.1f, 0},   {finf, 0, -finf, 0},
                              {0.9f, -0.9f, -0.0123f, 0.0123f}};
    for (const TSpanOps* ops : VectorTables())
        for (int32_t count : kWidths) {
            SCOPED_TRACE(std::string(ops->Name) + " count " + std::to_string(count));
            for (const TLinear& c : linear)
                for (int32_t x0 : {0, 3, 7000}) {
                    std::vector<uint32_t> expected(static_cast<size_t>(count)), actual(static_cast<size_t>(count));
                    Scalar().ShadeLinear(c.T, c.Dt, x0, ramp.data(), count, expected.data());
                    ops->ShadeLinear(c.T, c.Dt, x0, ramp.data(), count, actual.data());
                    ASSERT_EQ(actual, expected) << "linear from " << c.T << " by " << c.Dt << " at " << x0;
                }
            for (const TRadial& c : radial)
                for (int32_t x0 : {0, 3, 1000}) {
                    std::vector<uint32_t> expected(static_cast<size_t>(count)), actual(static_cast<size_t>(count));
                    Scalar().ShadeRadial(c.U, c.V, c.Du, c.Dv, x0, ramp.data(), count, expected.data());
                    ops->ShadeRadial(c.U, c.V, c.Du, c.Dv, x0, ramp.data(), count, actual.data());
                    ASSERT_EQ(actual, expected) << "radial from " << c.U << "," << c.V << " at " << x0;
                }
        }
}

// Distances a few float steps either side of where the ramp index changes, where an
// approximate square root would pick the neighbouring entry: each row of eight holds one
// distance, stepped along u with the pixel.
TEST(SpanOps, RadialIndicesAtRampBoundariesMatchTheScalarLoop) {
    std::vector<uint32_t> ramp(256);
    for (uint32_t i = 0; i < 256; ++i) ramp[i] = i;
    for (const TSpanOps* ops : VectorTables())
        for (int32_t k = 1; k < 256; ++k) {
            float u = (float(k) - 0.5f) / 255.0f;
            for (int32_t step = 0; step < 8; ++step) u = std::nextafter(u, 0.0f);
            std::vector<uint32_t> expected(64), actual(64);
            // Pixel i of the row is at u + i * du: du one float step there.
            const float du = std::nextafter(u, 1.0f) - u;
            Scalar().ShadeRadial(u, 0, du, 0, 0, ramp.data(), 64, expected.data());
            ops->ShadeRadial(u, 0, du, 0, 0, ramp.data(), 64, actual.data());
            ASSERT_EQ(actual, expected) << ops->Name << " near index " << k;
            // The same distances along a diagonal, where both coordinates round.
            const float w = u / std::sqrt(2.0f);
            Scalar().ShadeRadial(w, w, du, du, 0, ramp.data(), 64, expected.data());
            ops->ShadeRadial(w, w, du, du, 0, ramp.data(), 64, actual.data());
            ASSERT_EQ(actual, expected) << ops->Name << " diagonally near index " << k;
        }
}

TEST(SpanOps, BitmapSamplesMatchTheScalarLoops) {
    std::mt19937 random(13);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    struct TSize {
        int32_t Width, Height;
    };
    // One pixel, a thin strip and a picture larger than a run, sampled inside, across and
    // far past their edges, along turned and scaled rows, and at coordinates no picture has.
    const TSize sizes[] = {{1, 1}, {7, 1}, {2, 5}, {37, 23}};
    struct TRun {
        double U, V, Du, Dv;
    };
    const TRun runs[] = {{0.5, 0.5, 0.37, 0.11},   {-3.2, 2.7, 0.4, -0.05}, {36.9, 22.99, -1.7, -0.9},
                         {5.0, 5.0, 1.0, 0.0},     {0.25, -0.75, 0.0, 0.5}, {1e12, -1e12, -3e10, 1e9},
                         {nan, 1.5, 0.5, 0.5},     {2.5, 2.5, nan, inf},    {-inf, inf, 1, 1},
                         {10.1, 7.3, 0.0390625, 0.00390625}, {-40.0, 9000.0, 3.5, -0.25}};
    for (const TSize& size : sizes) {
        std::vector<uint32_t> bitmap(size_t(size.Width) * size_t(size.Height));
        for (uint32_t& p : bitmap) {
            const TColor c{uint8_t(random()), uint8_t(random()), uint8_t(random()), uint8_t(random())};
            p = random() % 5 == 0 ? uint32_t(random()) : PackPremultiplied(c);
        }
        for (const TSpanOps* ops : VectorTables())
            for (int32_t count : kWidths)
                for (const TRun& r : runs) {
                    SCOPED_TRACE(std::string(ops->Name) + " " + std::to_string(size.Width) + "x" +
                                 std::to_string(size.Height) + " count " + std::to_string(count));
                    std::vector<uint32_t> expected(static_cast<size_t>(count)), actual(static_cast<size_t>(count));
                    for (int32_t x0 : {0, 5}) {
                        Scalar().ShadeBilinear(bitmap.data(), size.Width, size.Height, r.U, r.V, r.Du, r.Dv, x0,
                                               count, expected.data());
                        ops->ShadeBilinear(bitmap.data(), size.Width, size.Height, r.U, r.V, r.Du, r.Dv, x0, count,
                                           actual.data());
                        ASSERT_EQ(actual, expected)
                            << "from " << r.U << "," << r.V << " by " << r.Du << "," << r.Dv << " at " << x0;
                    }
                }
    }
}

// A region redrawn alone must get the pixels of the whole frame: a pixel's colour may not
// depend on where the run that shades it starts, in fixed-point rows as in the others.
TEST(SpanOps, APixelsShadeDoesNotDependOnWhereItsRunStarts) {
    std::vector<uint32_t> ramp(256);
    for (uint32_t i = 0; i < 256; ++i) ramp[i] = i * 0x01010101u;
    std::vector<uint32_t> bitmap(64 * 16);
    for (size_t i = 0; i < bitmap.size(); ++i) bitmap[i] = uint32_t(i * 2654435761u) | 0xFF000000u;
    const int32_t width = 3000;
    std::vector<const TSpanOps*> tables = VectorTables();
    tables.push_back(&Scalar());
    struct TRow {
        double Start, Step;
    };
    for (const TSpanOps* ops : tables)
        for (const TRow& row : {TRow{-300.3, 0.1234567}, TRow{1000.7, -0.37}, TRow{-9000.0, 3.1}, TRow{20.0, 400.0}}) {
            SCOPED_TRACE(std::string(ops->Name) + " from " + std::to_string(row.Start));
            std::vector<uint32_t> whole(width), pieces(width), wholeBitmap(width), piecesBitmap(width),
                wholeRadial(width), piecesRadial(width);
            const float ru = float(row.Start / 1000), rdu = float(row.Step / 1000);
            ops->ShadeRadial(ru, 0.25f, rdu, 0.0001f, 0, ramp.data(), width, wholeRadial.data());
            const double u = row.Start / 50, du = row.Step / 7;
            ops->ShadeLinear(row.Start, row.Step, 0, ramp.data(), width, whole.data());
            ops->ShadeBilinear(bitmap.data(), 64, 16, u, 3.3, du, 0.001, 0, width, wholeBitmap.data());
            for (int32_t x = 0, n = 1; x < width; x += n, n = n * 3 % 97 + 1) {
                const int32_t count = std::min(n, width - x);
                ops->ShadeLinear(row.Start, row.Step, x, ramp.data(), count, pieces.data() + x);
                ops->ShadeBilinear(bitmap.data(), 64, 16, u, 3.3, du, 0.001, x, count, piecesBitmap.data() + x);
                ops->ShadeRadial(ru, 0.25f, rdu, 0.0001f, x, ramp.data(), count, piecesRadial.data() + x);
            }
            ASSERT_EQ(pieces, whole) << "linear";
            ASSERT_EQ(piecesBitmap, wholeBitmap) << "bitmap";
            ASSERT_EQ(piecesRadial, wholeRadial) << "radial";
        }
}
