// BitmapData's channel, blending, threshold and hit-test methods on known pixels, their
// clipping and their bad arguments, and the seeded pictures: noise, perlinNoise and
// pixelDissolve, whose pixels are only required to follow from the seed and keep to the
// ranges and channels asked for.
#include "ScriptHarness.h"

#include <functional>
#include <set>

using namespace quorlin::avm1;
using namespace quorlin::avm1::test;

namespace {

class BitmapPixels : public TScriptTest {
protected:
    TValue Bitmap(std::vector<TValue> args) { return TValue(FMachine.Construct(Class("display", "BitmapData"), args)); }
    TValue Geom(const char* name, std::vector<TValue> args) {
        return TValue(FMachine.Construct(Class("geom", name), args));
    }
    TValue Rect(double x, double y, double w, double h) { return Geom("Rectangle", {x, y, w, h}); }
    TValue Point(double x, double y) { return Geom("Point", {x, y}); }
    uint32_t Pixel(const TValue& b, int x, int y) {
        return uint32_t(int32_t(FMachine.ToNumber(Call(b, "getPixel32", {double(x), double(y)}))));
    }
    std::string Hex(uint32_t v) {
        char text[16];
        std::snprintf(text, sizeof text, "%08X", v);
        return text;
    }
    std::string Pixel32(const TValue& b, int x, int y) { return Hex(Pixel(b, x, y)); }
    // An object whose members at the indices hold the values: all that paletteMap reads.
    TValue Table(std::map<int, double> entries) {
        TObject* o = FMachine.NewObject();
        for (auto [index, value] : entries) FMachine.SetMember(TValue(o), std::to_string(index), TValue(value));
        return TValue(o);
    }
    // Every pixel of a bitmap, to tell whether a call changed any.
    std::vector<uint32_t> All(const TValue& b) {
        std::vector<uint32_t> pixels;
        const int w = int(FMachine.ToNumber(FMachine.GetMember(b, "width")));
        const int h = int(FMachine.ToNumber(FMachine.GetMember(b, "height")));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels.push_back(Pixel(b, x, y));
        return pixels;
    }

private:
    TValue Class(const char* package, const char* name) {
        const TValue flash = FMachine.GetMember(TValue(FMachine.Global()), "flash");
        return FMachine.GetMember(FMachine.GetMember(flash, package), name);
    }
};

// Each method on a 4x4 target of 0xFF204080 with a 4x4 source of 0xFF336699, whose pixel
// (0, 0) is 0xFF800000: what it returns and the pixels it leaves at (0, 0), (1, 1) and
// (3, 3).
TEST_F(BitmapPixels, ArithmeticOnKnownPixels) {
    struct TRow {
        const char* method;
        std::function<std::vector<TValue>(const TValue& src)> args;
        const char* returned;
        const char* pixels;
    };
    const std::vector<TRow> rows = {
        // Red halved plus 10, blue doubled (kept at 255), alpha less 128; outside the
        // rectangle nothing changes.
        {"colorTransform",
         [&](const TValue&) {
             return std::vector<TValue>{Rect(0, 0, 2, 2), Geom("ColorTransform", {0.5, 1.0, 2.0, 1.0, 10.0, 0.0, 0.0, -128.0})};
         },
         "undefined undefined", "7F1A40FF 7F1A40FF FF204080"},
        // The source's red into the target's blue.
        {"copyChannel",
         [&](const TValue& src) { return std::vector<TValue>{src, Rect(0, 0, 4, 4), Point(0, 0), 1.0, 4.0}; },
         "undefined undefined", "FF204080 FF204033 FF204033"},
        // (source * m + target * (256 - m)) / 256: red half and half, green the target's,
        // blue the source's.
        {"merge",
         [&](const TValue& src) {
             return std::vector<TValue>{src, Rect(1, 1, 3, 3), Point(1, 1), 128.0, 0.0, 256.0, 256.0};
         },
         "undefined undefined", "FF204080 FF294099 FF294099"},
        // The red table's entry lands as it is (in blue) and adds to the other channels,
        // copied as they are since their tables are missing; the sums wrap at 32 bits
        // (0x77000000 plus alpha's 0xFF000000).
        {"paletteMap",
         [&](const TValue& src) {
             return std::vector<TValue>{src, Rect(0, 0, 4, 4), Point(0, 0), Table({{0x33, 0x11}, {0x80, 0x77000000}})};
         },
         "undefined undefined", "76000000 FF0066AA FF0066AA"},
        // Red below 0x40 under the mask: the 15 pixels of 0x33 turn green, the one of
        // 0x80 fails and is copied from the source.
        {"threshold",
         [&](const TValue& src) {
             return std::vector<TValue>{src,   Rect(0, 0, 4, 4),      Point(0, 0),     "<", double(0x00400000),
                                        double(0xFF00FF00u), double(0x00FF0000), true};
         },
         "number 15", "FF800000 FF00FF00 FF00FF00"},
        {"threshold",
         [&](const TValue& src) {
             return std::vector<TValue>{src, Rect(0, 0, 2, 2), Point(2, 2), "==", double(0xFF336699u), double(0xFF00FF00u)};
         },
         "number 3", "FF204080 FF204080 FF00FF00"},
        // A blue corner moved one right and one down; the row and column nothing moves onto
        // keep theirs.
        {"scroll", [&](const TValue&) { return std::vector<TValue>{1.0, 1.0}; }, "undefined undefined",
         "FF0000FF FF0000FF FF204080"},
    };
    for (const TRow& row : rows) {
        const TValue dst = Bitmap({4.0, 4.0, true, double(0xFF204080u)});
        const TValue src = Bitmap({4.0, 4.0, false, double(0xFF336699u)});
        Call(src, "setPixel32", {0.0, 0.0, double(0xFF800000u)});
        if (std::string(row.method) == "scroll") Call(dst, "setPixel32", {0.0, 0.0, double(0xFF0000FFu)});
        EXPECT_EQ(Show(Call(dst, row.method, row.args(src))), row.returned) << row.method;
        const std::string pixels = Pixel32(dst, 0, 0) + " " + Pixel32(dst, 1, 1) + " " + Pixel32(dst, 3, 3);
        EXPECT_EQ(pixels, row.pixels) << row.method;
    }
}

TEST_F(BitmapPixels, TranslucentAndOpaqueTargetsKeepTheirKind) {
    // Alpha copied into an opaque bitmap changes nothing; into a transparent one it does,
    // and the colour reads back as near as the premultiplied store keeps it.
    const TValue src = Bitmap({2.0, 2.0, true, double(0x40FFFFFFu)});
    const TValue opaque = Bitmap({2.0, 2.0, false, double(0xFF336699u)});
    const TValue clear = Bitmap({2.0, 2.0, true, double(0xFF336699u)});
    for (const TValue& dst : {opaque, clear})
        Call(dst, "copyChannel", {src, Rect(0, 0, 2, 2), Point(0, 0), 8.0, 8.0});
    EXPECT_EQ(Pixel32(opaque, 1, 1), "FF336699");
    EXPECT_EQ(Pixel(clear, 1, 1) >> 24, 0x40u);
    EXPECT_NEAR(int(Pixel(clear, 1, 1) >> 16 & 0xFF), 0x33, 2);
    // A bitmap that reads itself reads what was there before the call.
    const TValue strip = Bitmap({3.0, 1.0, true, 0.0});
    for (int x = 0; x < 3; ++x) Call(strip, "setPixel32", {double(x), 0.0, double(0xFF000000u + x * 0x10)});
    EXPECT_EQ(Show(Call(strip, "threshold", {strip, Rect(0, 0, 2, 1), Point(1, 0), ">", double(0xFF000005u),
                                              double(0xFFFFFFFFu), double(0xFFFFFFFFu), true})),
              "number 1");
    EXPECT_EQ(Pixel32(strip, 0, 0) + Pixel32(strip, 1, 0) + Pixel32(strip, 2, 0), "FF000000FF000000FFFFFFFF");
}

TEST_F(BitmapPixels, RectanglesAndPointsAreClippedToBothBitmaps) {
    const TValue src = Bitmap({4.0, 4.0, false, double(0xFF336699u)});
    const TValue dst = Bitmap({4.0, 4.0, false, double(0xFF000000u)});
    // Source (-2, -2) lands on (1, 1): only source (0, 0) .. lands inside, at (3, 3).
    EXPECT_EQ(Show(Call(dst, "threshold", {src, Rect(-2, -2, 100, 100), Point(1, 1), ">=", 0.0, double(0xFFFFFFFFu)})),
              "number 1");
    EXPECT_EQ(Pixel32(dst, 3, 3), "FFFFFFFF");
    EXPECT_EQ(Pixel32(dst, 2, 2), "FF000000");
    // Huge, negative and not-a-number rectangles and points change nothing and stop.
    const std::vector<uint32_t> before = All(dst);
    const std::vector<std::vector<TValue>> bad = {
        {src, Rect(0, 0, 1e300, 1e300), Point(-1e300, -1e300)}, {src, Rect(NAN, NAN, -5, -5), Point(0, 0)},
        {src, Rect(0, 0, 4, 4), Point(1e12, 0)},                {src, TValue(), Point(0, 0)},
        {src, Rect(0, 0, 4, 4), TValue("x")},                   {TValue(3.0), Rect(0, 0, 4, 4), Point(0, 0)}};
    for (const char* method : {"copyChannel", "merge", "paletteMap", "threshold", "pixelDissolve"})
        for (const std::vector<TValue>& args : bad) {
            std::vector<TValue> full = args;
            for (TValue extra : {TValue(1.0), TValue(2.0), TValue(NAN), TValue(NAN)}) full.push_back(extra);
            if (std::string(method) == "threshold") full[3] = TValue("<=");
            Call(dst, method, full);
            EXPECT_EQ(All(dst), before) << method;
        }
    Call(dst, "colorTransform", {Rect(-1e300, 2, 1e300, NAN), Geom("ColorTransform", {})});
    Call(dst, "colorTransform", {Rect(0, 0, 4, 4), TValue()});
    Call(dst, "scroll", {1e300, NAN});
    Call(dst, "scroll", {-4.0, 0.0});
    EXPECT_EQ(All(dst), before);
    // Missing palette arrays copy their channels; an operation that is not one of the six
    // changes nothing and counts none.
    Call(dst, "paletteMap", {src, Rect(0, 0, 4, 4), Point(0, 0)});
    EXPECT_EQ(Pixel32(dst, 0, 0), "FF336699");
    EXPECT_EQ(Show(Call(dst, "threshold", {src, Rect(0, 0, 4, 4), Point(0, 0), "=>", 0.0, 0.0})), "number 0");
    EXPECT_EQ(Show(Call(dst, "threshold", {src, Rect(0, 0, 4, 4), Point(0, 0)})), "number 0");
    EXPECT_EQ(Pixel32(dst, 0, 0), "FF336699");
}

TEST_F(BitmapPixels, DisposedBitmapsDoNothingAndGiveUndefined) {
    const TValue live = Bitmap({2.0, 2.0, true, double(0xFF112233u)});
    const TValue gone = Bitmap({2.0, 2.0});
    Call(gone, "dispose");
    const TValue invalid = Bitmap({0.0, 0.0});
    const std::vector<std::pair<const char*, std::vector<TValue>>> calls = {
        {"colorTransform", {Rect(0, 0, 2, 2), Geom("ColorTransform", {})}},
        {"copyChannel", {live, Rect(0, 0, 2, 2), Point(0, 0), 1.0, 2.0}},
        {"merge", {live, Rect(0, 0, 2, 2), Point(0, 0), 1.0, 1.0, 1.0, 1.0}},
        {"paletteMap", {live, Rect(0, 0, 2, 2), Point(0, 0)}},
        {"threshold", {live, Rect(0, 0, 2, 2), Point(0, 0), "==", 0.0}},
        {"scroll", {1.0, 1.0}},
        {"hitTest", {Point(0, 0), 0.0, Point(0, 0)}},
        {"noise", {5.0}},
        {"perlinNoise", {10.0, 10.0, 2.0, 5.0, true, true}},
        {"pixelDissolve", {live, Rect(0, 0, 2, 2), Point(0, 0), 1.0, 4.0}}};
    for (const TValue& target : {gone, invalid})
        for (const auto& [method, args] : calls) EXPECT_EQ(Show(Call(target, method, args)), "undefined undefined") << method;
    // A disposed source changes nothing in a live target.
    const std::vector<uint32_t> before = All(live);
    for (const auto& [method, args] : calls) {
        if (args.empty() || args[0].ObjectOrNull() != live.ObjectOrNull()) continue;
        std::vector<TValue> from = args;
        from[0] = gone;
        Call(live, method, from);
    }
    EXPECT_EQ(All(live), before);
    EXPECT_EQ(Show(Call(live, "threshold", {gone, Rect(0, 0, 2, 2), Point(0, 0), ">=", 0.0})), "number 0");
    EXPECT_EQ(Show(Call(live, "hitTest", {Point(0, 0), 0.0, gone})), "boolean false");
}

}  // namespace

namespace {

TEST_F(BitmapPixels, HitTestAgainstAPointARectangleAndABitmap) {
    // A 4x4 transparent bitmap placed at (10, 10), solid only at its pixel (2, 1), which
    // has alpha 0x80.
    const TValue b = Bitmap({4.0, 4.0, true, 0.0});
    Call(b, "setPixel32", {2.0, 1.0, double(0x80FF0000u)});
    const TValue at = Point(10, 10);
    struct TCase {
        TValue second;
        double threshold;
        bool hit;
    };
    const std::vector<TCase> cases = {
        {Point(12, 11), 0x80, true},         {Point(12, 11), 0x81, false},  // alpha at least the threshold
        {Point(13, 11), 0x01, false},        {Point(12.9, 11.5), 0x80, true},  // whole pixels
        {Point(2, 1), 0x80, false},                                              // in the bitmap's own space: a miss
        {Rect(11, 11, 2, 1), 0x80, true},    {Rect(0, 0, 12, 11), 0x01, false},  // the rectangle stops before it
        {Rect(-1e8, -1e8, 2e8, 2e8), 0x80, true}, {Rect(12, 11, -1, -1), 0x01, false},
        {Point(11, 10), 0x00, true},                                             // threshold 0: every pixel is solid
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Show(Call(b, "hitTest", {at, c.threshold, c.second})), c.hit ? "boolean true" : "boolean false")
            << Show(c.second) << " at threshold " << c.threshold;
    // Against another bitmap placed at secondBitmapPoint: a hit needs both solid at once.
    const TValue other = Bitmap({2.0, 2.0, true, double(0xFF0000FFu)});
    Call(other, "setPixel32", {0.0, 0.0, double(0x100000FFu)});
    EXPECT_EQ(Show(Call(b, "hitTest", {at, 0x80, other, Point(12, 11), 0xFF})), "boolean false");
    EXPECT_EQ(Show(Call(b, "hitTest", {at, 0x80, other, Point(12, 11), 0x10})), "boolean true");
    EXPECT_EQ(Show(Call(b, "hitTest", {at, 0x80, other, Point(11, 10), 0xFF})), "boolean true");
    EXPECT_EQ(Show(Call(b, "hitTest", {at, 0x80, other, Point(13, 12)})), "boolean false");
    EXPECT_EQ(Show(Call(b, "hitTest", {at, 0x80, other})), "boolean false") << "no point: at the origin";
    // An opaque bitmap is solid everywhere, whatever the threshold.
    const TValue opaque = Bitmap({2.0, 2.0, false, 0.0});
    EXPECT_EQ(Show(Call(opaque, "hitTest", {Point(0, 0), 300.0, Point(1, 1)})), "boolean true");
    EXPECT_EQ(Show(Call(opaque, "hitTest", {Point(0, 0), 0.0, Point(2, 1)})), "boolean false");
    EXPECT_EQ(Show(Call(opaque, "hitTest", {TValue(), 0.0, Point(0, 0)})), "boolean false");
    EXPECT_EQ(Show(Call(opaque, "hitTest", {Point(0, 0), 0.0})), "boolean false");
}

TEST_F(BitmapPixels, NoiseFollowsItsSeedRangeAndChannels) {
    const TValue a = Bitmap({16.0, 16.0, true, 0.0});
    const TValue b = Bitmap({16.0, 16.0, true, 0.0});
    Call(a, "noise", {42.0});
    Call(b, "noise", {42.0});
    EXPECT_EQ(All(a), All(b)) << "one seed, one picture";
    Call(b, "noise", {43.0});
    EXPECT_NE(All(a), All(b));
    std::set<uint32_t> reds;
    for (uint32_t p : All(a)) {
        EXPECT_EQ(p >> 24, 0xFFu) << "alpha left out is opaque";
        reds.insert(p >> 16 & 0xFF);
    }
    EXPECT_GT(reds.size(), 100u) << "the whole range is used";
    // Blue only, from 100 to 110; gray with alpha: red, green and blue alike.
    Call(a, "noise", {7.0, 100.0, 110.0, 4.0});
    Call(b, "noise", {7.0, 0.0, 255.0, 1.0 + 8.0, true});
    std::set<uint32_t> alphas;
    for (uint32_t p : All(a)) {
        EXPECT_EQ(p & 0xFFFFFF00u, 0xFF000000u);
        EXPECT_TRUE((p & 0xFF) >= 100 && (p & 0xFF) <= 110) << std::hex << p;
    }
    for (uint32_t p : All(b)) {
        alphas.insert(p >> 24);
        if (p >> 24 == 0xFF) {
            EXPECT_TRUE((p >> 16 & 0xFF) == (p & 0xFF) && (p >> 8 & 0xFF) == (p & 0xFF)) << std::hex << p;
        }
    }
    EXPECT_GT(alphas.size(), 50u);
    // Low above high, or outside 0 to 255, stays within what the numbers allow.
    Call(a, "noise", {1.0, 300.0, -20.0, 2.0});
    Call(b, "noise", {1.0, NAN, NAN, NAN, NAN});
    for (uint32_t p : All(b)) EXPECT_EQ(p, 0xFF000000u) << "no channels, low and high 0";
}

TEST_F(BitmapPixels, PerlinNoiseIsSmoothSeededAndStitched) {
    const TValue a = Bitmap({32.0, 32.0, false, 0.0});
    const TValue b = Bitmap({32.0, 32.0, false, 0.0});
    Call(a, "perlinNoise", {16.0, 16.0, 3.0, 9.0, false, true, 1.0});
    Call(b, "perlinNoise", {16.0, 16.0, 3.0, 9.0, false, true, 1.0});
    EXPECT_EQ(All(a), All(b));
    // Red only, and neighbours close: smooth, not noise.
    int biggestStep = 0;
    std::set<uint32_t> reds;
    for (int x = 0; x + 1 < 32; ++x) {
        const uint32_t p = Pixel(a, x, 5), q = Pixel(a, x + 1, 5);
        EXPECT_EQ(p & 0xFFFF, 0u);
        reds.insert(p >> 16 & 0xFF);
        biggestStep = std::max(biggestStep, std::abs(int(p >> 16 & 0xFF) - int(q >> 16 & 0xFF)));
    }
    EXPECT_GT(reds.size(), 5u);
    EXPECT_LT(biggestStep, 48);
    // Another seed, or offsets for the octaves, move the picture.
    Call(b, "perlinNoise", {16.0, 16.0, 3.0, 10.0, false, true, 1.0});
    EXPECT_NE(All(a), All(b));
    Call(b, "perlinNoise", {16.0, 16.0, 3.0, 9.0, false, true, 1.0, false, TValue(FMachine.NewObject())});
    EXPECT_EQ(All(a), All(b)) << "an offsets object without entries moves nothing";
    // Stitched, the columns on either side of the right edge (31 and 0) are as close as
    // neighbours inside are.
    Call(b, "perlinNoise", {8.0, 8.0, 2.0, 3.0, true, false, 7.0, true});
    int edgeStep = 0;
    for (int y = 0; y < 32; ++y) {
        const uint32_t l = Pixel(b, 31, y), r = Pixel(b, 0, y);
        EXPECT_EQ(l & 0xFF, l >> 8 & 0xFF) << "gray";
        edgeStep = std::max(edgeStep, std::abs(int(l & 0xFF) - int(r & 0xFF)));
    }
    EXPECT_LT(edgeStep, 64);
    // Degenerate sizes and octave counts give a flat picture, not a crash.
    for (const std::vector<TValue>& args : std::vector<std::vector<TValue>>{
             {0.0, 0.0, 4.0, 1.0, true, true}, {NAN, -5.0, 1e9, 1.0}, {10.0, 10.0, -3.0, 1.0}, {}}) {
        Call(b, "perlinNoise", args);
        const std::vector<uint32_t> pixels = All(b);
        EXPECT_EQ(std::set<uint32_t>(pixels.begin(), pixels.end()).size(), 1u);
    }
}

TEST_F(BitmapPixels, PixelDissolveVisitsEachPixelOnceAndReturnsTheNextSeed) {
    const TValue src = Bitmap({4.0, 4.0, false, double(0xFFFFFFFFu)});
    const TValue dst = Bitmap({4.0, 4.0, false, double(0xFF000000u)});
    auto copied = [&] {
        int n = 0;
        for (uint32_t p : All(dst)) n += p == 0xFFFFFFFFu;
        return n;
    };
    TValue seed(5.0);
    for (int call = 1; call <= 4; ++call) {
        seed = Call(dst, "pixelDissolve", {src, Rect(0, 0, 4, 4), Point(0, 0), seed, 4.0});
        EXPECT_EQ(FMachine.TypeOf(seed), "number");
        EXPECT_EQ(copied(), 4 * call) << "no pixel twice before all have come";
    }
    // The same seed gives the same pixels; the default count is a thirtieth of the area.
    const TValue a = Bitmap({60.0, 10.0, true, 0.0});
    const TValue b = Bitmap({60.0, 10.0, true, 0.0});
    const TValue white = Bitmap({60.0, 10.0, true, double(0xFFFFFFFFu)});
    EXPECT_EQ(Show(Call(a, "pixelDissolve", {white, Rect(0, 0, 60, 10), Point(0, 0), 77.0})),
              Show(Call(b, "pixelDissolve", {white, Rect(0, 0, 60, 10), Point(0, 0), 77.0})));
    EXPECT_EQ(All(a), All(b));
    int set = 0;
    for (uint32_t p : All(a)) set += p != 0;
    EXPECT_EQ(set, 20);
    // Dissolving a bitmap into itself fills with the colour, where the rectangle is.
    Call(white, "pixelDissolve", {white, Rect(0, 0, 2, 2), Point(30, 5), 1.0, 100.0, double(0x80FF0000u)});
    EXPECT_EQ(Pixel32(white, 1, 1), "80FF0000");
    EXPECT_EQ(Pixel32(white, 2, 2), "FFFFFFFF");
    EXPECT_EQ(Pixel32(white, 30, 5), "FFFFFFFF");
}

}  // namespace
