// flash.filters: the SWF 8 filter classes, each a value class whose fields the
// constructor sets from its arguments in order (the documented defaults for those not
// given), with clone(); and MovieClip's blendMode, cacheAsBitmap and filters, which
// turn those values into what the clip draws with. A clip's filters read back as new
// copies; a list is taken as a whole when it is set, never changed in place.

#include "player/avm1/Array.h"
#include "player/avm1/BitmapDataObject.h"
#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/ClipObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace quorlin::avm1 {

namespace {

// Where a filter object keeps its class's name; no identifier can spell it.
constexpr const char* kKindKey = "\x01filter";
// The longest gradient or convolution list read from a script's array.
constexpr size_t kMaxListItems = 256;

// Object fields keep the value given (a map's BitmapData); Point fields keep a copy of
// the point's x and y as a new flash.geom.Point.
enum class TFieldKind { Number, Bool, Text, List, Object, Point };

struct TField {
    const char* Name;
    TFieldKind Kind;
    double Number = 0;
    const char* Text = nullptr;
    // The range the reference gives a number, held to when it is set; whole numbers only
    // for counts.
    double Lo = -std::numeric_limits<double>::infinity(), Hi = std::numeric_limits<double>::infinity();
    bool Whole = false;
};

struct TClass {
    const char* Name;
    swf::FilterType Type;
    std::vector<TField> Fields;
};

TField Num(const char* name, double value) { return {name, TFieldKind::Number, value}; }
TField Ranged(const char* name, double value, double lo, double hi) {
    return {name, TFieldKind::Number, value, nullptr, lo, hi};
}
TField Count(const char* name, double value, double hi) { return {name, TFieldKind::Number, value, nullptr, 0, hi, true}; }
// The fields most filters share, with their ranges.
TField Blur(const char* name, double value) { return Ranged(name, value, 0, 255); }
TField Alpha(const char* name, double value) { return Ranged(name, value, 0, 1); }
TField Strength(double value) { return Ranged("strength", value, 0, 255); }
TField Quality() { return Count("quality", 1, 15); }
TField Flag(const char* name, bool value) { return {name, TFieldKind::Bool, value ? 1.0 : 0.0}; }
TField Text(const char* name, const char* value) { return {name, TFieldKind::Text, 0, value}; }
TField List(const char* name) { return {name, TFieldKind::List}; }
TField Whole(const char* name) {
    return {name, TFieldKind::Number, 0, nullptr, -std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::infinity(), true};
}
TField Reference(const char* name) { return {name, TFieldKind::Object}; }
TField PointField(const char* name) { return {name, TFieldKind::Point}; }

const std::vector<TClass>& Classes() {
    static const std::vector<TClass> classes = {
        {"BlurFilter", swf::FilterType::Blur, {Blur("blurX", 4), Blur("blurY", 4), Quality()}},
        {"DropShadowFilter",
         swf::FilterType::DropShadow,
         {Num("distance", 4), Num("angle", 45), Num("color", 0), Alpha("alpha", 1), Blur("blurX", 4), Blur("blurY", 4),
          Strength(1), Quality(), Flag("inner", false), Flag("knockout", false), Flag("hideObject", false)}},
        {"GlowFilter",
         swf::FilterType::Glow,
         {Num("color", 0xFF0000), Alpha("alpha", 1), Blur("blurX", 6), Blur("blurY", 6), Strength(2), Quality(),
          Flag("inner", false), Flag("knockout", false)}},
        {"BevelFilter",
         swf::FilterType::Bevel,
         {Num("distance", 4), Num("angle", 45), Num("highlightColor", 0xFFFFFF), Alpha("highlightAlpha", 1),
          Num("shadowColor", 0), Alpha("shadowAlpha", 1), Blur("blurX", 4), Blur("blurY", 4), Strength(1), Quality(),
          Text("type", "inner"), Flag("knockout", false)}},
        {"GradientGlowFilter",
         swf::FilterType::GradientGlow,
         {Num("distance", 4), Num("angle", 45), List("colors"), List("alphas"), List("ratios"), Blur("blurX", 4),
          Blur("blurY", 4), Strength(1), Quality(), Text("type", "inner"), Flag("knockout", false)}},
        {"GradientBevelFilter",
         swf::FilterType::GradientBevel,
         {Num("distance", 4), Num("angle", 45), List("colors"), List("alphas"), List("ratios"), Blur("blurX", 4),
          Blur("blurY", 4), Strength(1), Quality(), Text("type", "inner"), Flag("knockout", false)}},
        {"ColorMatrixFilter", swf::FilterType::ColorMatrix, {List("matrix")}},
        {"ConvolutionFilter",
         swf::FilterType::Convolution,
         {Count("matrixX", 0, 15), Count("matrixY", 0, 15), List("matrix"), Num("divisor", 1), Num("bias", 0),
          Flag("preserveAlpha", true), Flag("clamp", true), Num("color", 0), Alpha("alpha", 0)}},
        {"DisplacementMapFilter",
         swf::FilterType::DisplacementMap,
         {Reference("mapBitmap"), PointField("mapPoint"), Whole("componentX"), Whole("componentY"), Num("scaleX", 0),
          Num("scaleY", 0), Text("mode", "wrap"), Num("color", 0), Alpha("alpha", 0)}},
    };
    return classes;
}

const TClass* ClassNamed(const std::string& name) {
    for (const TClass& c : Classes())
        if (name == c.Name) return &c;
    return nullptr;
}

const TClass* ClassOf(swf::FilterType type) {
    for (const TClass& c : Classes())
        if (c.Type == type) return &c;
    return nullptr;
}

TValue IdentityMatrix(TMachine& m) {
    std::vector<TValue> items(20, TValue(0.0));
    for (size_t i : {0, 6, 12, 18}) items[i] = TValue(1.0);
    return TValue(m.NewArray(std::move(items)));
}

TValue NewPoint(TMachine& m, double x, double y) {
    const TValue geom = m.GetMember(m.GetMember(TValue(m.Global()), "flash"), "geom");
    const TValue args[] = {TValue(x), TValue(y)};
    TObject* made = m.Construct(m.GetMember(geom, "Point"), args);
    return made ? TValue(made) : TValue();
}

// A copy of a point-like value; anything else is the origin.
TValue CopyPoint(TMachine& m, const TValue& v) {
    if (!v.ObjectOrNull()) return NewPoint(m, 0, 0);
    return NewPoint(m, m.ToNumber(m.GetMember(v, "x")), m.ToNumber(m.GetMember(v, "y")));
}

TValue DefaultOf(TMachine& m, const TClass& c, const TField& f) {
    switch (f.Kind) {
    case TFieldKind::Number: return TValue(f.Number);
    case TFieldKind::Bool: return TValue(f.Number != 0);
    case TFieldKind::Text: return TValue(std::string(f.Text));
    case TFieldKind::List:
        if (c.Type == swf::FilterType::ColorMatrix) return IdentityMatrix(m);
        if (c.Type == swf::FilterType::Convolution) return TValue(m.NewArray());
        return TValue::Null();
    case TFieldKind::Object: return TValue();
    case TFieldKind::Point: return NewPoint(m, 0, 0);
    }
    return TValue();
}

// A script's array as numbers, at most limit of them.
std::vector<double> Numbers(TMachine& m, const TValue& array, size_t limit = kMaxListItems) {
    std::vector<double> out;
    if (!array.ObjectOrNull()) return out;
    const double length = m.ToNumber(m.GetMember(array, "length"));
    const size_t n = std::isfinite(length) && length > 0 ? size_t(std::min(length, double(limit))) : 0;
    for (size_t i = 0; i < n; ++i) out.push_back(m.ToNumber(m.GetMember(array, std::to_string(i))));
    return out;
}

TValue NumberArray(TMachine& m, const std::vector<double>& values) {
    std::vector<TValue> items;
    for (double v : values) items.emplace_back(v);
    return TValue(m.NewArray(std::move(items)));
}

// A copy of a list or point field: arrays and points are copied, never shared between
// filters.
TValue CopyField(TMachine& m, const TField& f, const TValue& v) {
    if (f.Kind == TFieldKind::Point) return CopyPoint(m, v);
    if (f.Kind != TFieldKind::List || !v.ObjectOrNull()) return v;
    return NumberArray(m, Numbers(m, v));
}

double Clamped(double v, double lo, double hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }

swf::TRgba ColorOf(double rgb, double alpha) {
    const uint32_t c = std::isfinite(rgb) ? uint32_t(int64_t(rgb)) : 0;
    return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(std::lround(Clamped(alpha, 0, 1) * 255))};
}

double RgbOf(const swf::TRgba& c) { return double((uint32_t(c.R) << 16) | (uint32_t(c.G) << 8) | c.B); }

constexpr std::array<const char*, 4> kDisplacementModes = {"wrap", "clamp", "ignore", "color"};

// ---- script values to what the clip draws ----

double FiniteOr0(double v) { return std::isfinite(v) ? v : 0; }

// The map's pixels as they are now: changing the BitmapData later changes no filter until
// the filter is applied again, as every other field is read when it is applied.
swf::TDisplacementMap DisplacementOf(TMachine& m, const TValue& v) {
    auto num = [&](const char* name) { return m.ToNumber(m.GetMember(v, name)); };
    swf::TDisplacementMap d;
    if (const TBitmapSurface* map = bitmapdata::SurfaceOf(m.GetMember(v, "mapBitmap"))) {
        m.ChargeElements(size_t(map->Width()) * size_t(map->Height()) / 64);
        d.Width = map->Width();
        d.Height = map->Height();
        d.Pixels = std::make_shared<const std::vector<uint32_t>>(map->Pixels(),
                                                                 map->Pixels() + size_t(d.Width) * size_t(d.Height));
    }
    const TValue point = m.GetMember(v, "mapPoint");
    if (point.ObjectOrNull()) {
        d.PointX = FiniteOr0(m.ToNumber(m.GetMember(point, "x")));
        d.PointY = FiniteOr0(m.ToNumber(m.GetMember(point, "y")));
    }
    d.ComponentX = ToUint32(num("componentX"));
    d.ComponentY = ToUint32(num("componentY"));
    d.ScaleX = FiniteOr0(num("scaleX"));
    d.ScaleY = FiniteOr0(num("scaleY"));
    // A mode that is none of the four is taken as the default, wrap.
    const std::string mode = m.ToString(m.GetMember(v, "mode"));
    for (size_t i = 0; i < kDisplacementModes.size(); ++i)
        if (mode == kDisplacementModes[i]) d.Mode = swf::TDisplacementMap::TMode(i);
    d.Color = ColorOf(num("color"), num("alpha"));
    return d;
}

// A new BitmapData with the pixels a filter's map kept.
TValue MapBitmapOf(TMachine& m, const swf::TDisplacementMap& d) {
    if (!d.Pixels || d.Width <= 0 || d.Height <= 0) return TValue();
    const bool transparent = std::any_of(d.Pixels->begin(), d.Pixels->end(), [](uint32_t p) { return p >> 24 != 0xFF; });
    auto surface = std::make_shared<TBitmapSurface>(d.Width, d.Height, transparent, 0);
    for (int y = 0; y < d.Height; ++y)
        std::copy_n(d.Pixels->data() + size_t(y) * size_t(d.Width), d.Width, surface->Row(y));
    return bitmapdata::Wrap(m, std::move(surface));
}

swf::TFilter ToFilter(TMachine& m, const TClass& c, const TValue& v) {
    auto num = [&](const char* name) { return m.ToNumber(m.GetMember(v, name)); };
    auto flag = [&](const char* name) { return m.ToBoolean(m.GetMember(v, name)); };
    swf::TFilter f;
    f.Type = c.Type;
    if (c.Type == swf::FilterType::DisplacementMap) {
        f.Displacement = DisplacementOf(m, v);
        return f;
    }
    if (c.Type == swf::FilterType::ColorMatrix) {
        std::vector<double> terms = Numbers(m, m.GetMember(v, "matrix"), 20);
        terms.resize(20, 0);
        for (double t : terms) f.Matrix.push_back(std::isfinite(t) ? float(t) : 0.0f);
        return f;
    }
    if (c.Type == swf::FilterType::Convolution) {
        f.MatrixX = uint8_t(Clamped(num("matrixX"), 0, 15));
        f.MatrixY = uint8_t(Clamped(num("matrixY"), 0, 15));
        std::vector<double> terms = Numbers(m, m.GetMember(v, "matrix"), size_t(f.MatrixX) * f.MatrixY);
        terms.resize(size_t(f.MatrixX) * f.MatrixY, 0);
        for (double t : terms) f.Matrix.push_back(std::isfinite(t) ? float(t) : 0.0f);
        const double divisor = num("divisor"), bias = num("bias");
        f.Divisor = std::isfinite(divisor) ? float(divisor) : 1.0f;
        f.Bias = std::isfinite(bias) ? float(bias) : 0.0f;
        f.PreserveAlpha = flag("preserveAlpha");
        f.Clamp = flag("clamp");
        f.DefaultColor = ColorOf(num("color"), num("alpha"));
        return f;
    }
    f.BlurX = Clamped(num("blurX"), 0, 255);
    f.BlurY = Clamped(num("blurY"), 0, 255);
    f.Passes = uint8_t(Clamped(num("quality"), 0, 15));
    if (c.Type == swf::FilterType::Blur) return f;
    f.Strength = Clamped(num("strength"), 0, 255);
    f.Knockout = flag("knockout");
    if (c.Type != swf::FilterType::Glow) {
        const double angle = num("angle"), distance = num("distance");
        f.Angle = std::isfinite(angle) ? std::fmod(angle, 360.0) * std::numbers::pi / 180 : 0;
        f.Distance = Clamped(distance, -32767, 32767);
    }
    switch (c.Type) {
    case swf::FilterType::DropShadow:
        f.Colors = {ColorOf(num("color"), num("alpha"))};
        f.Inner = flag("inner");
        f.CompositeSource = !flag("hideObject");
        break;
    case swf::FilterType::Glow:
        f.Colors = {ColorOf(num("color"), num("alpha"))};
        f.Inner = flag("inner");
        break;
    case swf::FilterType::Bevel:
        // Stored shadow first.
        f.Colors = {ColorOf(num("shadowColor"), num("shadowAlpha")), ColorOf(num("highlightColor"), num("highlightAlpha"))};
        [[fallthrough]];
    default: {
        const std::string type = m.ToString(m.GetMember(v, "type"));
        f.Inner = type == "inner";
        f.OnTop = type == "full";
        break;
    }
    }
    if (c.Type == swf::FilterType::GradientGlow || c.Type == swf::FilterType::GradientBevel) {
        const std::vector<double> colors = Numbers(m, m.GetMember(v, "colors"), 16);
        const std::vector<double> alphas = Numbers(m, m.GetMember(v, "alphas"), 16);
        const std::vector<double> ratios = Numbers(m, m.GetMember(v, "ratios"), 16);
        const size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
        for (size_t i = 0; i < n; ++i) {
            f.Colors.push_back(ColorOf(colors[i], alphas[i]));
            f.Ratios.push_back(uint8_t(Clamped(ratios[i], 0, 255)));
        }
    }
    return f;
}

// ---- what the clip draws with back to script values ----

TValue FromFilter(TMachine& m, const swf::TFilter& f) {
    const TClass* c = ClassOf(f.Type);
    if (!c) return TValue();
    const TValue filters = m.GetMember(m.GetMember(TValue(m.Global()), "flash"), "filters");
    TObject* made = m.Construct(m.GetMember(filters, c->Name), {});
    if (!made) return TValue();
    const TValue v(made);
    auto set = [&](const char* name, TValue value) { m.SetMember(v, name, std::move(value)); };
    auto color = [&](const char* rgb, const char* alpha, const swf::TRgba& from) {
        set(rgb, TValue(RgbOf(from)));
        set(alpha, TValue(from.A / 255.0));
    };
    std::vector<double> matrix(f.Matrix.begin(), f.Matrix.end());
    if (f.Type == swf::FilterType::DisplacementMap && f.Displacement) {
        const swf::TDisplacementMap& d = *f.Displacement;
        // The map comes back as a new BitmapData with the pixels the filter kept.
        set("mapBitmap", MapBitmapOf(m, d));
        set("mapPoint", NewPoint(m, d.PointX, d.PointY));
        set("componentX", TValue(double(d.ComponentX)));
        set("componentY", TValue(double(d.ComponentY)));
        set("scaleX", TValue(d.ScaleX));
        set("scaleY", TValue(d.ScaleY));
        set("mode", TValue(std::string(kDisplacementModes[size_t(d.Mode)])));
        color("color", "alpha", d.Color);
        return v;
    }
    switch (f.Type) {
    case swf::FilterType::ColorMatrix: set("matrix", NumberArray(m, matrix)); return v;
    case swf::FilterType::Convolution:
        set("matrixX", TValue(double(f.MatrixX)));
        set("matrixY", TValue(double(f.MatrixY)));
        set("matrix", NumberArray(m, matrix));
        set("divisor", TValue(double(f.Divisor)));
        set("bias", TValue(double(f.Bias)));
        set("preserveAlpha", TValue(f.PreserveAlpha));
        set("clamp", TValue(f.Clamp));
        color("color", "alpha", f.DefaultColor);
        return v;
    default: break;
    }
    set("blurX", TValue(f.BlurX));
    set("blurY", TValue(f.BlurY));
    set("quality", TValue(double(f.Passes)));
    if (f.Type == swf::FilterType::Blur) return v;
    set("strength", TValue(f.Strength));
    set("knockout", TValue(f.Knockout));
    if (f.Type != swf::FilterType::Glow) {
        // Degrees as they were given, not a rounding of the radians between.
        set("angle", TValue(std::round(f.Angle * 180 / std::numbers::pi * 1e9) / 1e9));
        set("distance", TValue(f.Distance));
    }
    switch (f.Type) {
    case swf::FilterType::DropShadow:
    case swf::FilterType::Glow:
        if (!f.Colors.empty()) color("color", "alpha", f.Colors[0]);
        set("inner", TValue(f.Inner));
        if (f.Type == swf::FilterType::DropShadow) set("hideObject", TValue(!f.CompositeSource));
        return v;
    case swf::FilterType::Bevel:
        if (f.Colors.size() == 2) {
            color("shadowColor", "shadowAlpha", f.Colors[0]);
            color("highlightColor", "highlightAlpha", f.Colors[1]);
        }
        break;
    default: {
        std::vector<double> colors, alphas, ratios;
        for (size_t i = 0; i < f.Colors.size() && i < f.Ratios.size(); ++i) {
            colors.push_back(RgbOf(f.Colors[i]));
            alphas.push_back(f.Colors[i].A / 255.0);
            ratios.push_back(f.Ratios[i]);
        }
        set("colors", NumberArray(m, colors));
        set("alphas", NumberArray(m, alphas));
        set("ratios", NumberArray(m, ratios));
        break;
    }
    }
    set("type", TValue(std::string(f.Inner ? "inner" : f.OnTop ? "full" : "outer")));
    return v;
}

// Where an instance keeps a field's value, behind the accessor of its name.
std::string SlotOf(const TField& f) { return std::string("\x01") + f.Name; }

// A value set on a field as the field keeps it: numbers held to their range (not a
// number as the range's low end), flags and text converted, lists copied.
TValue Kept(TMachine& m, const TField& f, const TValue& v) {
    switch (f.Kind) {
    case TFieldKind::Number: {
        double d = m.ToNumber(v);
        if (f.Whole) d = std::isfinite(d) ? std::trunc(d) : 0;
        if (std::isfinite(f.Lo) || std::isfinite(f.Hi)) d = Clamped(d, f.Lo, f.Hi);
        return TValue(d);
    }
    case TFieldKind::Bool: return TValue(m.ToBoolean(v));
    case TFieldKind::Text: return TValue(m.ToString(v));
    case TFieldKind::List:
    case TFieldKind::Point: return CopyField(m, f, v);
    case TFieldKind::Object: return v;
    }
    return v;
}

// Each field an accessor on the prototype: a list reads back as a new copy, so that
// changing its items changes no filter until the list is set again.
void InstallFields(TMachine& m, TObject* proto, const TClass& c) {
    for (const TField& f : c.Fields)
        DefineAccessor(
            m, proto, f.Name,
            [&f](TMachine& m, const TValue& self, TArgs) {
                TObject* o = self.ObjectOrNull();
                const TProperty* p = o ? o->FindOwn(SlotOf(f)) : nullptr;
                if (!p) return TValue();
                return f.Kind == TFieldKind::List || f.Kind == TFieldKind::Point ? CopyField(m, f, p->Value) : p->Value;
            },
            [&f](TMachine& m, const TValue& self, TArgs args) {
                if (TObject* o = self.ObjectOrNull()) o->Define(SlotOf(f), Kept(m, f, Arg(args, 0)), pfDontEnum);
                return TValue();
            });
}

void InstallClass(TMachine& m, TObject* package, const TClass& c) {
    TObject* proto = m.NewObject();
    InstallFields(m, proto, c);
    TNativeFunction* ctor = m.NewFunction([&c](TMachine& m, const TValue& self, TArgs args) {
        TObject* object = self.ObjectOrNull();
        if (!object) return TValue();
        object->Define(kKindKey, TValue(std::string(c.Name)), pfDontEnum);
        for (size_t i = 0; i < c.Fields.size(); ++i) {
            const TValue given = Arg(args, i);
            m.SetMember(self, c.Fields[i].Name,
                        given.IsUndefined() ? DefaultOf(m, c, c.Fields[i]) : CopyField(m, c.Fields[i], given));
        }
        return TValue();
    });
    ctor->Define("prototype", TValue(proto), pfDontEnum | pfDontDelete);
    proto->Define("constructor", TValue(ctor), pfDontEnum);
    package->Define(c.Name, TValue(ctor), pfDontEnum);
    m.DefineMethod(proto, "clone", [&c](TMachine& m, const TValue& self, TArgs) {
        const TValue filters = m.GetMember(m.GetMember(TValue(m.Global()), "flash"), "filters");
        TObject* made = m.Construct(m.GetMember(filters, c.Name), {});
        if (!made) return TValue();
        for (const TField& f : c.Fields)
            m.SetMember(TValue(made), f.Name, CopyField(m, f, m.GetMember(self, f.Name)));
        return TValue(made);
    });
}

// The class a value was made by, or null for one that is no filter.
const TClass* FilterClassOf(const TValue& v) {
    TObject* object = v.ObjectOrNull();
    const TProperty* p = object ? object->FindOwn(kKindKey) : nullptr;
    return p && p->Value.IsString() ? ClassNamed(p->Value.AsString()) : nullptr;
}

// The blend modes' names, by their number less one.
constexpr std::array<const char*, 14> kBlendNames = {"normal",     "layer", "multiply", "screen",   "lighten",
                                                     "darken",     "difference", "add", "subtract", "invert",
                                                     "alpha",      "erase", "overlay",  "hardlight"};

}  // namespace

std::optional<swf::TFilter> FilterOfValue(TMachine& m, const TValue& value) {
    const TClass* c = FilterClassOf(value);
    if (!c) return std::nullopt;
    return ToFilter(m, *c, value);
}

std::optional<uint8_t> BlendModeOfValue(TMachine& m, const TValue& v) {
    if (v.IsString()) {
        for (size_t i = 0; i < kBlendNames.size(); ++i)
            if (v.AsString() == kBlendNames[i]) return uint8_t(i + 1);
    } else if (v.IsNumber()) {
        const double n = m.ToNumber(v);
        if (n >= 1 && n <= 14) return uint8_t(n);
    }
    return std::nullopt;
}

void InstallSurfaceProperties(TMachine& m, TObject* clips, bool filtersOnly) {
    DefineAccessor(
        m, clips, "filters",
        [](TMachine& m, const TValue& self, TArgs) {
            auto* clip = dynamic_cast<TClipObject*>(self.ObjectOrNull());
            std::vector<TValue> items;
            if (clip)
                for (const swf::TFilter& f : clip->Filters())
                    if (TValue v = FromFilter(m, f); v.ObjectOrNull()) items.push_back(v);
            return TValue(m.NewArray(std::move(items)));
        },
        [](TMachine& m, const TValue& self, TArgs args) {
            auto* clip = dynamic_cast<TClipObject*>(self.ObjectOrNull());
            if (!clip) return TValue();
            // Each filter is read as it is now; items that are no filters are passed over.
            std::vector<swf::TFilter> filters;
            const TValue list = Arg(args, 0);
            if (list.ObjectOrNull()) {
                const double length = m.ToNumber(m.GetMember(list, "length"));
                const size_t n = std::isfinite(length) && length > 0 ? size_t(std::min(length, 255.0)) : 0;
                for (size_t i = 0; i < n; ++i) {
                    const TValue v = m.GetMember(list, std::to_string(i));
                    if (const TClass* c = FilterClassOf(v)) filters.push_back(ToFilter(m, *c, v));
                }
            }
            clip->SetFilters(std::move(filters));
            return TValue();
        });
    if (filtersOnly) return;
    DefineAccessor(
        m, clips, "blendMode",
        [](TMachine&, const TValue& self, TArgs) {
            auto* clip = dynamic_cast<TClipObject*>(self.ObjectOrNull());
            const uint8_t mode = clip ? clip->BlendMode() : 1;
            return TValue(std::string(kBlendNames[mode >= 1 && mode <= 14 ? mode - 1 : 0]));
        },
        [](TMachine& m, const TValue& self, TArgs args) {
            auto* clip = dynamic_cast<TClipObject*>(self.ObjectOrNull());
            if (!clip) return TValue();
            // One that names no mode leaves the mode as it is.
            if (const std::optional<uint8_t> mode = BlendModeOfValue(m, Arg(args, 0))) clip->SetBlendMode(*mode);
            return TValue();
        });
    DefineAccessor(
        m, clips, "cacheAsBitmap",
        [](TMachine&, const TValue& self, TArgs) {
            // A clip with filters is drawn as a bitmap and reads so; the value it was
            // given comes back once its filters are cleared.
            auto* clip = dynamic_cast<TClipObject*>(self.ObjectOrNull());
            return TValue(clip && (clip->CacheAsBitmap() || !clip->Filters().empty()));
        },
        [](TMachine& m, const TValue& self, TArgs args) {
            if (auto* clip = dynamic_cast<TClipObject*>(self.ObjectOrNull()))
                clip->SetCacheAsBitmap(m.ToBoolean(Arg(args, 0)));
            return TValue();
        });
}

void InstallFilters(TMachine& m) {
    const TValue flashValue = m.GetMember(TValue(m.Global()), "flash");
    TObject* flash = flashValue.ObjectOrNull();
    if (!flash) {
        flash = m.NewObject();
        m.Global()->Define("flash", TValue(flash), pfDontEnum);
    }
    TObject* package = m.NewObject();
    flash->Define("filters", TValue(package), pfDontEnum);
    for (const TClass& c : Classes()) InstallClass(m, package, c);
    InstallSurfaceProperties(m, m.MovieClipPrototype(), false);
}

}  // namespace quorlin::avm1
