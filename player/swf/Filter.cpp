#include "player/swf/Filter.h"

#include "player/swf/SwfError.h"

#include <cmath>
#include <string>

namespace quorlin::swf {

namespace {

double Fixed(TByteReader& r) { return r.S32() / 65536.0; }
double Fixed8(TByteReader& r) { return r.S16() / 256.0; }
void WriteFixed(TByteWriter& w, double v) { w.S32(int32_t(std::lround(v * 65536.0))); }
void WriteFixed8(TByteWriter& w, double v) { w.U16(uint16_t(int16_t(std::lround(v * 256.0)))); }

namespace Bit {
constexpr uint8_t Inner = 0x80, Knockout = 0x40, CompositeSource = 0x20, OnTop = 0x10;
constexpr uint8_t Clamp = 0x02, PreserveAlpha = 0x01;
}  // namespace Bit

// The flag byte of the shadow family: three flags, then the passes in five bits, or with
// OnTop in four.
void ReadShadowFlags(TByteReader& r, TFilter& f, bool onTop) {
    const uint8_t b = r.U8();
    f.Inner = b & Bit::Inner;
    f.Knockout = b & Bit::Knockout;
    f.CompositeSource = b & Bit::CompositeSource;
    f.OnTop = onTop && (b & Bit::OnTop);
    f.Passes = onTop ? b & 0x0F : b & 0x1F;
}

void WriteShadowFlags(TByteWriter& w, const TFilter& f, bool onTop) {
    const uint8_t limit = onTop ? 0x0F : 0x1F;
    if (f.Passes > limit) throw TSwfError("filter with " + std::to_string(f.Passes) + " passes");
    w.U8(uint8_t((f.Inner ? Bit::Inner : 0) | (f.Knockout ? Bit::Knockout : 0) |
                 (f.CompositeSource ? Bit::CompositeSource : 0) | (onTop && f.OnTop ? Bit::OnTop : 0) | f.Passes));
}

void ReadBlur(TByteReader& r, TFilter& f) {
    f.BlurX = Fixed(r);
    f.BlurY = Fixed(r);
}

void ReadAngled(TByteReader& r, TFilter& f) {
    ReadBlur(r, f);
    f.Angle = Fixed(r);
    f.Distance = Fixed(r);
    f.Strength = Fixed8(r);
}

void WriteAngled(TByteWriter& w, const TFilter& f) {
    WriteFixed(w, f.BlurX);
    WriteFixed(w, f.BlurY);
    WriteFixed(w, f.Angle);
    WriteFixed(w, f.Distance);
    WriteFixed8(w, f.Strength);
}

void ReadGradient(TByteReader& r, TFilter& f) {
    const uint8_t n = r.U8();
    for (uint8_t i = 0; i < n; ++i) f.Colors.push_back(ReadRgba(r));
    for (uint8_t i = 0; i < n; ++i) f.Ratios.push_back(r.U8());
    ReadAngled(r, f);
    ReadShadowFlags(r, f, true);
}

}  // namespace

TFilter ReadFilter(TByteReader& r) {
    TFilter f;
    const uint8_t id = r.U8();
    f.Type = FilterType(id);
    switch (f.Type) {
    case FilterType::DropShadow:
        f.Colors.push_back(ReadRgba(r));
        ReadAngled(r, f);
        ReadShadowFlags(r, f, false);
        break;
    case FilterType::Blur: {
        ReadBlur(r, f);
        f.Passes = r.U8() >> 3;
        break;
    }
    case FilterType::Glow:
        f.Colors.push_back(ReadRgba(r));
        ReadBlur(r, f);
        f.Strength = Fixed8(r);
        ReadShadowFlags(r, f, false);
        break;
    case FilterType::Bevel:
        f.Colors.push_back(ReadRgba(r));  // shadow
        f.Colors.push_back(ReadRgba(r));  // highlight
        ReadAngled(r, f);
        ReadShadowFlags(r, f, true);
        break;
    case FilterType::GradientGlow:
    case FilterType::GradientBevel: ReadGradient(r, f); break;
    case FilterType::Convolution: {
        f.MatrixX = r.U8();
        f.MatrixY = r.U8();
        f.Divisor = r.F32();
        f.Bias = r.F32();
        const size_t cells = size_t(f.MatrixX) * f.MatrixY;
        // At most 255 x 255 cells, and never more than the record holds.
        if (r.Remaining() < cells * 4 + 5) throw TSwfError("convolution filter: its matrix runs past the record");
        f.Matrix.reserve(cells);
        for (size_t i = 0; i < cells; ++i) f.Matrix.push_back(r.F32());
        f.DefaultColor = ReadRgba(r);
        const uint8_t b = r.U8();
        f.Clamp = b & Bit::Clamp;
        f.PreserveAlpha = b & Bit::PreserveAlpha;
        break;
    }
    case FilterType::ColorMatrix:
        for (int i = 0; i < 20; ++i) f.Matrix.push_back(r.F32());
        break;
    default: throw TSwfError("filter of unknown type " + std::to_string(id));
    }
    return f;
}

std::vector<TFilter> ReadFilterList(std::span<const uint8_t> bytes) {
    TByteReader r(bytes, "filter list");
    const uint8_t count = r.U8();
    std::vector<TFilter> filters;
    filters.reserve(count);
    for (uint8_t i = 0; i < count; ++i) filters.push_back(ReadFilter(r));
    return filters;
}

void WriteFilter(TByteWriter& w, const TFilter& f) {
    auto colors = [&](size_t n) {
        if (f.Colors.size() != n) throw TSwfError("filter with " + std::to_string(f.Colors.size()) + " colours");
        for (const TRgba& c : f.Colors) WriteRgba(w, c);
    };
    w.U8(uint8_t(f.Type));
    switch (f.Type) {
    case FilterType::DropShadow:
        colors(1);
        WriteAngled(w, f);
        WriteShadowFlags(w, f, false);
        break;
    case FilterType::Blur:
        if (f.Passes > 0x1F) throw TSwfError("blur filter with " + std::to_string(f.Passes) + " passes");
        WriteFixed(w, f.BlurX);
        WriteFixed(w, f.BlurY);
        w.U8(uint8_t(f.Passes << 3));
        break;
    case FilterType::Glow:
        colors(1);
        WriteFixed(w, f.BlurX);
        WriteFixed(w, f.BlurY);
        WriteFixed8(w, f.Strength);
        WriteShadowFlags(w, f, false);
        break;
    case FilterType::Bevel:
        colors(2);
        WriteAngled(w, f);
        WriteShadowFlags(w, f, true);
        break;
    case FilterType::GradientGlow:
    case FilterType::GradientBevel:
        if (f.Colors.size() > 255 || f.Ratios.size() != f.Colors.size())
            throw TSwfError("gradient filter whose colours and ratios do not pair");
        w.U8(uint8_t(f.Colors.size()));
        for (const TRgba& c : f.Colors) WriteRgba(w, c);
        for (uint8_t ratio : f.Ratios) w.U8(ratio);
        WriteAngled(w, f);
        WriteShadowFlags(w, f, true);
        break;
    case FilterType::Convolution:
        if (f.Matrix.size() != size_t(f.MatrixX) * f.MatrixY)
            throw TSwfError("convolution filter whose matrix is not " + std::to_string(f.MatrixX) + " x " +
                            std::to_string(f.MatrixY));
        w.U8(f.MatrixX);
        w.U8(f.MatrixY);
        w.F32(f.Divisor);
        w.F32(f.Bias);
        for (float v : f.Matrix) w.F32(v);
        WriteRgba(w, f.DefaultColor);
        w.U8(uint8_t((f.Clamp ? Bit::Clamp : 0) | (f.PreserveAlpha ? Bit::PreserveAlpha : 0)));
        break;
    case FilterType::ColorMatrix:
        if (f.Matrix.size() != 20) throw TSwfError("colour matrix filter without 20 terms");
        for (float v : f.Matrix) w.F32(v);
        break;
    case FilterType::DisplacementMap: throw TSwfError("a displacement map filter has no record in a file");
    default: throw TSwfError("filter of unknown type " + std::to_string(int(f.Type)));
    }
}

std::vector<uint8_t> WriteFilterList(const std::vector<TFilter>& filters) {
    if (filters.size() > 255) throw TSwfError("a filter list of more than 255 filters");
    TByteWriter w;
    w.U8(uint8_t(filters.size()));
    for (const TFilter& f : filters) WriteFilter(w, f);
    return w.Take();
}

}  // namespace quorlin::swf
