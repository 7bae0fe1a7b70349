#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/ClipObject.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace quorlin::avm1 {

namespace {

// The square a gradient's matrix maps onto the shape spans this many pixels.
constexpr double kGradientSpan = 1638.4;
// The stops one gradient holds at most.
constexpr size_t kMaxGradientStops = 15;
// Thicknesses are held to what a line style can hold.
constexpr double kMaxThickness = 255;
constexpr double kDefaultMiterLimit = 3, kMaxMiterLimit = 255;

TClipObject* ThisClip(const TValue& self) { return dynamic_cast<TClipObject*>(self.ObjectOrNull()); }

double Number(TMachine& m, const TValue& object, const char* name) { return m.ToNumber(m.GetMember(object, name)); }

// 0xRRGGBB, the higher bits dropped, with an alpha in percent (100 when missing).
swf::TRgba Colour(TMachine& m, const TValue& rgb, const TValue& alpha) {
    const uint32_t c = ToUint32(m.ToNumber(rgb));
    const double percent = alpha.IsUndefined() ? 100 : m.ToNumber(alpha);
    const double a = std::isnan(percent) ? 0 : std::clamp(percent, 0.0, 100.0) * 255.0 / 100.0;
    return swf::TRgba{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(std::lround(a))};
}

int32_t Fixed16(double v) { return swf::ToFixed16(std::isfinite(v) ? std::clamp(v, -32767.0, 32767.0) : 0.0); }
int32_t Twips(double pixels) {
    return int32_t(std::lround(std::isfinite(pixels) ? std::clamp(pixels * 20.0, -1e9, 1e9) : 0.0));
}

// A gradient's matrix from the gradient square to the clip's space, in the forms scripts
// give it: a box {matrixType:"box", x, y, w, h, r} (as createGradientBox builds it), a
// flash.geom.Matrix or anything with its fields {a, b, c, d, tx, ty}, or the 3 x 3 form
// {a, b, d, e, g, h} of the first players with a drawing API.
std::optional<swf::TMatrix> GradientMatrix(TMachine& m, const TValue& v) {
    if (!v.IsObject()) return std::nullopt;
    double a, b, c, d, tx, ty;
    if (m.ToString(m.GetMember(v, "matrixType")) == "box") {
        const double w = Number(m, v, "w"), h = Number(m, v, "h"), r = Number(m, v, "r");
        const double cs = std::cos(r), sn = std::sin(r), sx = w / kGradientSpan, sy = h / kGradientSpan;
        a = sx * cs;
        b = sy * sn;
        c = -sx * sn;
        d = sy * cs;
        tx = Number(m, v, "x") + w / 2;
        ty = Number(m, v, "y") + h / 2;
    } else if (m.GetMember(v, "tx").IsUndefined() && !m.GetMember(v, "g").IsUndefined()) {
        a = Number(m, v, "a");
        b = Number(m, v, "b");
        c = Number(m, v, "d");
        d = Number(m, v, "e");
        tx = Number(m, v, "g");
        ty = Number(m, v, "h");
    } else {
        a = Number(m, v, "a");
        b = Number(m, v, "b");
        c = Number(m, v, "c");
        d = Number(m, v, "d");
        tx = Number(m, v, "tx");
        ty = Number(m, v, "ty");
    }
    swf::TMatrix out;
    out.ScaleX = Fixed16(a);
    out.RotateSkew0 = Fixed16(b);
    out.RotateSkew1 = Fixed16(c);
    out.ScaleY = Fixed16(d);
    out.TranslateX = Twips(tx);
    out.TranslateY = Twips(ty);
    return out;
}

size_t Length(TMachine& m, const TValue& array) {
    const double n = Number(m, array, "length");
    return std::isfinite(n) && n > 0 ? size_t(std::min(n, 1e6)) : 0;
}

TValue Element(TMachine& m, const TValue& array, size_t i) { return m.GetMember(array, std::to_string(i)); }

// beginGradientFill(type, colors, alphas, ratios, matrix, spread, interpolation, focal),
// and lineGradientStyle with the same arguments:
// none when the type is unknown, an array is missing or their lengths differ, as a
// Flash player then draws without a fill.
std::optional<swf::TFillStyle> GradientFill(TMachine& m, TArgs args) {
    const std::string type = m.ToString(Arg(args, 0));
    const TValue colors = Arg(args, 1), alphas = Arg(args, 2), ratios = Arg(args, 3);
    if ((type != "linear" && type != "radial") || !colors.IsObject() || !alphas.IsObject() || !ratios.IsObject())
        return std::nullopt;
    const size_t count = Length(m, colors);
    if (count == 0 || Length(m, alphas) != count || Length(m, ratios) != count) return std::nullopt;
    const std::optional<swf::TMatrix> matrix = GradientMatrix(m, Arg(args, 4));
    if (!matrix) return std::nullopt;

    swf::TFillStyle fill;
    fill.Type = type == "linear" ? swf::FillType::LinearGradient : swf::FillType::RadialGradient;
    fill.Matrix = *matrix;
    m.ChargeElements(count);
    for (size_t i = 0; i < std::min(count, kMaxGradientStops); ++i) {
        const double ratio = m.ToNumber(Element(m, ratios, i));
        swf::TGradientRecord r;
        r.Ratio = uint8_t(std::isnan(ratio) ? 0 : std::lround(std::clamp(ratio, 0.0, 255.0)));
        r.Color = Colour(m, Element(m, colors, i), Element(m, alphas, i));
        fill.Gradient.Records.push_back(r);
    }
    const std::string spread = m.ToString(Arg(args, 5));
    fill.Gradient.SpreadMode = spread == "reflect" ? 1 : spread == "repeat" ? 2 : 0;
    fill.Gradient.InterpolationMode = m.ToString(Arg(args, 6)) == "linearRGB" ? 1 : 0;
    const double focal = NumberArg(m, args, 7, 0);
    if (fill.Type == swf::FillType::RadialGradient && std::isfinite(focal) && focal != 0) {
        fill.Type = swf::FillType::FocalGradient;
        fill.Gradient.FocalPoint = int16_t(std::lround(std::clamp(focal, -1.0, 1.0) * 256.0));
    }
    return fill;
}

// lineStyle(thickness, rgb, alpha, pixelHinting, scaleMode, caps, joints, miterLimit): no
// thickness draws later edges without a line. The thickness is in pixels, 0 a hairline;
// caps and joints are "round" (and anything unknown), "none" or "square", "bevel" or "miter".
std::optional<TDrawLine> LineStyle(TMachine& m, TArgs args) {
    if (Arg(args, 0).IsUndefined()) return std::nullopt;
    const double thickness = m.ToNumber(args[0]);
    if (std::isnan(thickness)) return std::nullopt;
    TDrawLine line;
    line.Style.Width = uint16_t(std::lround(std::clamp(thickness, 0.0, kMaxThickness) * 20.0));
    line.Style.Color = Colour(m, Arg(args, 1), Arg(args, 2));
    const std::string caps = Arg(args, 5).IsUndefined() ? "" : m.ToString(args[5]);
    const std::string joints = Arg(args, 6).IsUndefined() ? "" : m.ToString(args[6]);
    line.Cap = caps == "none" ? 1 : caps == "square" ? 2 : 0;
    line.Join = joints == "bevel" ? 1 : joints == "miter" ? 2 : 0;
    // pixelHinting, and scaleMode "none", "vertical" (only a vertical scale widens the line)
    // or "horizontal"; anything else scales it as the clip's scale.
    line.Style.PixelHinting = !Arg(args, 3).IsUndefined() && m.ToBoolean(args[3]);
    const std::string scaleMode = Arg(args, 4).IsUndefined() ? "" : m.ToString(args[4]);
    line.Style.NoHScale = scaleMode == "none" || scaleMode == "vertical";
    line.Style.NoVScale = scaleMode == "none" || scaleMode == "horizontal";
    const double limit = NumberArg(m, args, 7, kDefaultMiterLimit);
    line.MiterLimit = float(std::isnan(limit) ? kDefaultMiterLimit : std::clamp(limit, 1.0, kMaxMiterLimit));
    return line;
}

// Runs a call on the clip a method was called on; nothing for anything else.
template <class TCall>
void OnClip(const TValue& self, TCall call) {
    if (TClipObject* clip = ThisClip(self)) call(*clip);
}

}  // namespace

void InstallDrawing(TMachine& m, TObject* proto) {
    m.DefineMethod(proto, "moveTo", [](TMachine& m, const TValue& self, TArgs args) {
        OnClip(self, [&](TClipObject& c) { c.DrawMoveTo(m.ToNumber(Arg(args, 0)), m.ToNumber(Arg(args, 1))); });
        return TValue();
    });
    m.DefineMethod(proto, "lineTo", [](TMachine& m, const TValue& self, TArgs args) {
        OnClip(self, [&](TClipObject& c) { c.DrawLineTo(m.ToNumber(Arg(args, 0)), m.ToNumber(Arg(args, 1))); });
        return TValue();
    });
    m.DefineMethod(proto, "curveTo", [](TMachine& m, const TValue& self, TArgs args) {
        OnClip(self, [&](TClipObject& c) {
            c.DrawCurveTo(m.ToNumber(Arg(args, 0)), m.ToNumber(Arg(args, 1)), m.ToNumber(Arg(args, 2)),
                          m.ToNumber(Arg(args, 3)));
        });
        return TValue();
    });
    m.DefineMethod(proto, "beginFill", [](TMachine& m, const TValue& self, TArgs args) {
        OnClip(self, [&](TClipObject& c) {
            // Without a colour the call only ends the fill there is.
            std::optional<swf::TFillStyle> fill;
            if (!Arg(args, 0).IsUndefined()) {
                fill.emplace();
                fill->Color = Colour(m, args[0], Arg(args, 1));
            }
            c.DrawBeginFill(fill);
        });
        return TValue();
    });
    m.DefineMethod(proto, "beginGradientFill", [](TMachine& m, const TValue& self, TArgs args) {
        OnClip(self, [&](TClipObject& c) { c.DrawBeginFill(GradientFill(m, args)); });
        return TValue();
    });
    m.DefineMethod(proto, "endFill", [](TMachine&, const TValue& self, TArgs) {
        OnClip(self, [](TClipObject& c) { c.DrawEndFill(); });
        return TValue();
    });
    m.DefineMethod(proto, "lineStyle", [](TMachine& m, const TValue& self, TArgs args) {
        OnClip(self, [&](TClipObject& c) { c.DrawLineStyle(LineStyle(m, args)); });
        return TValue();
    });
    m.DefineMethod(proto, "lineGradientStyle", [](TMachine& m, const TValue& self, TArgs args) {
        OnClip(self, [&](TClipObject& c) { c.DrawLineFill(GradientFill(m, args)); });
        return TValue();
    });
    m.DefineMethod(proto, "clear", [](TMachine&, const TValue& self, TArgs) {
        OnClip(self, [](TClipObject& c) { c.DrawClear(); });
        return TValue();
    });
}

}  // namespace quorlin::avm1
