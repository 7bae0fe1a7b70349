// BitmapData's channel and blending methods (colorTransform, copyChannel, merge,
// paletteMap, threshold, scroll), its pixel-level hitTest, and its seeded pictures (noise,
// perlinNoise, pixelDissolve). Rectangles and points are objects with x, y (and width,
// height), read as whole pixels; a method without the rectangle, point or source bitmap it
// needs changes nothing. On a disposed or invalid BitmapData every one does nothing and
// gives undefined.

#include "player/avm1/BitmapChannels.h"
#include "player/avm1/BitmapDataObject.h"
#include "player/avm1/BitmapHitTest.h"
#include "player/avm1/BitmapNoise.h"
#include "player/avm1/BuiltinSupport.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace quorlin::avm1::bitmapdata {

// A ColorTransform's terms in 8.8 fixed point, as clips' colour transforms hold them.
TChannelTerms TermsOf(TMachine& m, const TValue& transform) {
    auto fixed = [&](const char* name, double scale) {
        const double d = std::trunc(m.ToNumber(m.GetMember(transform, name)) * scale);
        return std::isnan(d) ? 0 : int(std::clamp(d, -32768.0, 32767.0));
    };
    TChannelTerms t;
    const char* multipliers[] = {"redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier"};
    const char* offsets[] = {"redOffset", "greenOffset", "blueOffset", "alphaOffset"};
    for (size_t c = 0; c < 4; ++c) {
        t.Multiply[c] = fixed(multipliers[c], 256);
        t.Add[c] = fixed(offsets[c], 1);
    }
    return t;
}

namespace {

std::optional<TPixelRect> RectArg(TMachine& m, const TValue& v) {
    if (!v.IsObject()) return std::nullopt;
    return TPixelRect{Field(m, v, "x"), Field(m, v, "y"), Field(m, v, "width"), Field(m, v, "height")};
}

struct TPixelPoint {
    int X = 0;
    int Y = 0;
};

std::optional<TPixelPoint> PointArg(TMachine& m, const TValue& v) {
    if (!v.IsObject()) return std::nullopt;
    return TPixelPoint{Field(m, v, "x"), Field(m, v, "y")};
}

// The arguments every transfer method begins with: (source, sourceRect, destPoint).
struct TTransferArgs {
    const TBitmapSurface* Source;
    TPixelRect Rect;
    TPixelPoint To;
};

std::optional<TTransferArgs> TransferArgs(TMachine& m, TArgs a) {
    const TBitmapSurface* source = SurfaceOf(Arg(a, 0));
    const std::optional<TPixelRect> rect = RectArg(m, Arg(a, 1));
    const std::optional<TPixelPoint> to = PointArg(m, Arg(a, 2));
    if (!source || !rect || !to) return std::nullopt;
    return TTransferArgs{source, *rect, *to};
}

// The work a pass over the surface's pixels is worth, charged before it starts.
void ChargePass(TMachine& m, const TBitmapSurface& s, size_t perPixel = 1) {
    m.ChargeElements(size_t(s.Width()) * size_t(s.Height()) * perPixel / 16);
}

// A whole number argument; fallback when it is missing, 0 when it is not a number.
int IntArg(TMachine& m, TArgs a, size_t index, int fallback) {
    return Arg(a, index).IsUndefined() ? fallback : Int(m, a[index]);
}


// A channel's 256 entries from an array; without one, the channel's own value in its
// place, which copies it from the source.
std::array<uint32_t, 256> PaletteOf(TMachine& m, const TValue& array, int shift) {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
        table[i] = array.IsObject() ? ToUint32(m.ToNumber(m.GetMember(array, std::to_string(i)))) : i << shift;
    return table;
}

std::optional<TThresholdTest> ThresholdTestOf(const std::string& operation) {
    static const std::pair<const char*, TThresholdTest> kTests[] = {
        {"<", TThresholdTest::Less},     {"<=", TThresholdTest::LessOrEqual}, {">", TThresholdTest::Greater},
        {">=", TThresholdTest::GreaterOrEqual}, {"==", TThresholdTest::Equal}, {"!=", TThresholdTest::NotEqual}};
    for (const auto& [text, test] : kTests)
        if (operation == text) return test;
    return std::nullopt;
}

// An alpha threshold as a number from 0 to 256: above 255 no translucent pixel is solid.
uint32_t AlphaThreshold(TMachine& m, TArgs a, size_t index, int fallback) {
    return uint32_t(std::clamp(IntArg(m, a, index, fallback), 0, 256));
}

// hitTest(firstPoint, firstAlphaThreshold, secondObject, secondBitmapPoint,
// secondAlphaThreshold): firstPoint places this bitmap's corner in a space that the second
// object's coordinates share. The second object is another BitmapData (its corner at
// secondBitmapPoint, or the origin), a rectangle (anything with a width) or a point.
TValue HitTest(TMachine& m, TBitmapSurface& s, TArgs a) {
    const std::optional<TPixelPoint> at = PointArg(m, Arg(a, 0));
    const TValue second = Arg(a, 2);
    if (!at || !second.IsObject()) return TValue(false);
    const uint32_t threshold = AlphaThreshold(m, a, 1, 0);
    if (dynamic_cast<TBitmapDataObject*>(second.ObjectOrNull())) {
        const TBitmapSurface* other = SurfaceOf(second);
        if (!other) return TValue(false);
        const TPixelPoint corner = PointArg(m, Arg(a, 3)).value_or(TPixelPoint{});
        ChargePass(m, s);
        return TValue(HitsSurface(s, threshold, *other, corner.X - at->X, corner.Y - at->Y, AlphaThreshold(m, a, 4, 1)));
    }
    if (!m.GetMember(second, "width").IsUndefined()) {
        TPixelRect r = *RectArg(m, second);
        r.X = int(std::clamp<int64_t>(int64_t(r.X) - at->X, -2000000000, 2000000000));
        r.Y = int(std::clamp<int64_t>(int64_t(r.Y) - at->Y, -2000000000, 2000000000));
        ChargePass(m, s);
        return TValue(HitsRect(s, r, threshold));
    }
    const TPixelPoint p = *PointArg(m, second);
    return TValue(SolidAt(s, int(int64_t(p.X) - at->X), int(int64_t(p.Y) - at->Y), threshold));
}

// perlinNoise(baseX, baseY, numOctaves, randomSeed, stitch, fractalNoise, channelOptions,
// grayScale, offsets), offsets an array of points, one for each octave.
TPerlinOptions PerlinArgs(TMachine& m, TArgs a) {
    TPerlinOptions o;
    o.BaseX = m.ToNumber(Arg(a, 0));
    o.BaseY = m.ToNumber(Arg(a, 1));
    o.Octaves = std::clamp(Int(m, Arg(a, 2)), 0, 32);
    o.Seed = Int(m, Arg(a, 3));
    o.Stitch = m.ToBoolean(Arg(a, 4));
    o.Fractal = m.ToBoolean(Arg(a, 5));
    o.Channels = Arg(a, 6).IsUndefined() ? 7u : Colour(m, a[6]);
    o.Gray = m.ToBoolean(Arg(a, 7));
    if (const TValue offsets = Arg(a, 8); offsets.IsObject()) {
        const double length = m.ToNumber(m.GetMember(offsets, "length"));
        const int count = std::isfinite(length) ? int(std::clamp(length, 0.0, double(o.Octaves))) : 0;
        for (int i = 0; i < count; ++i) {
            const TValue p = m.GetMember(offsets, std::to_string(i));
            o.Offsets.push_back({p.IsObject() ? m.ToNumber(m.GetMember(p, "x")) : 0.0,
                                 p.IsObject() ? m.ToNumber(m.GetMember(p, "y")) : 0.0});
        }
    }
    return o;
}

void InstallChannelMethods(TMachine& m, TObject* proto) {
    Method(m, proto, "colorTransform", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        const std::optional<TPixelRect> rect = RectArg(m, Arg(a, 0));
        if (!rect || !Arg(a, 1).IsObject()) return TValue();
        ChargePass(m, s);
        TransformColours(s, *rect, TermsOf(m, a[1]));
        return TValue();
    });
    Method(m, proto, "copyChannel", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        const std::optional<TTransferArgs> t = TransferArgs(m, a);
        if (!t) return TValue();
        ChargePass(m, s);
        CopyChannel(s, *t->Source, t->Rect, t->To.X, t->To.Y, Colour(m, Arg(a, 3)), Colour(m, Arg(a, 4)));
        return TValue();
    });
    Method(m, proto, "merge", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        const std::optional<TTransferArgs> t = TransferArgs(m, a);
        if (!t) return TValue();
        ChargePass(m, s);
        Merge(s, *t->Source, t->Rect, t->To.X, t->To.Y,
              {Int(m, Arg(a, 3)), Int(m, Arg(a, 4)), Int(m, Arg(a, 5)), Int(m, Arg(a, 6))});
        return TValue();
    });
    Method(m, proto, "paletteMap", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        const std::optional<TTransferArgs> t = TransferArgs(m, a);
        if (!t) return TValue();
        m.ChargeElements(4 * 256);
        const TPaletteTables tables{PaletteOf(m, Arg(a, 3), 16), PaletteOf(m, Arg(a, 4), 8), PaletteOf(m, Arg(a, 5), 0),
                                    PaletteOf(m, Arg(a, 6), 24)};
        ChargePass(m, s);
        PaletteMap(s, *t->Source, t->Rect, t->To.X, t->To.Y, tables);
        return TValue();
    });
    // threshold(source, sourceRect, destPoint, operation, threshold, color, mask,
    // copySource) gives the number of pixels that passed; an operation that is not one of
    // the six changes nothing.
    Method(m, proto, "threshold", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        const std::optional<TTransferArgs> t = TransferArgs(m, a);
        const std::optional<TThresholdTest> test = ThresholdTestOf(m.ToString(Arg(a, 3)));
        if (!t || !test) return TValue(0.0);
        ChargePass(m, s);
        const uint32_t mask = Arg(a, 6).IsUndefined() ? 0xFFFFFFFFu : Colour(m, a[6]);
        return TValue(double(Threshold(s, *t->Source, t->Rect, t->To.X, t->To.Y, *test, Colour(m, Arg(a, 4)),
                                       Colour(m, Arg(a, 5)), mask, m.ToBoolean(Arg(a, 7)))));
    });
    Method(m, proto, "scroll", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        ChargePass(m, s);
        Scroll(s, Int(m, Arg(a, 0)), Int(m, Arg(a, 1)));
        return TValue();
    });
    Method(m, proto, "hitTest", TValue(), HitTest);
}

void InstallSeededMethods(TMachine& m, TObject* proto) {
    // noise(randomSeed, low, high, channelOptions, grayScale)
    Method(m, proto, "noise", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        ChargePass(m, s, 4);
        Noise(s, Int(m, Arg(a, 0)), IntArg(m, a, 1, 0), IntArg(m, a, 2, 255),
              Arg(a, 3).IsUndefined() ? 7u : Colour(m, a[3]), m.ToBoolean(Arg(a, 4)));
        return TValue();
    });
    Method(m, proto, "perlinNoise", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        const TPerlinOptions options = PerlinArgs(m, a);
        ChargePass(m, s, size_t(options.Octaves) * 4);
        PerlinNoise(s, options);
        return TValue();
    });
    // pixelDissolve(source, sourceRect, destPoint, randomSeed, numPixels, fillColor) gives
    // the seed that goes on with the dissolve.
    Method(m, proto, "pixelDissolve", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        const std::optional<TTransferArgs> t = TransferArgs(m, a);
        if (!t) return TValue();
        const uint32_t seed = uint32_t(Int(m, Arg(a, 3)));
        const int64_t count = Arg(a, 4).IsUndefined() ? -1 : std::max(Int(m, a[4]), 0);
        ChargePass(m, s);
        return TValue(double(PixelDissolve(s, *t->Source, t->Rect, t->To.X, t->To.Y, seed, count,
                                           Colour(m, Arg(a, 5)))));
    });
}

}  // namespace

void InstallPixelMethods(TMachine& m, TObject* proto) {
    InstallChannelMethods(m, proto);
    InstallSeededMethods(m, proto);
}

}  // namespace quorlin::avm1::bitmapdata
