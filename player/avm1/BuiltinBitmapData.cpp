// flash.display.BitmapData, the pixel surfaces of SWF 8 scripts, and the movie clip
// methods that show them: attachBitmap and the drawing API's beginBitmapFill. Colours go
// in and out as numbers 0xAARRGGBB (getPixel32 gives them as signed 32-bit integers, as
// the player's integers are) and 0xRRGGBB. A BitmapData made with a size outside 1 to
// 2880, or disposed, reads -1 for its width, height and pixels and changes nothing.

#include "player/avm1/BitmapDataObject.h"
#include "player/avm1/BitmapDraw.h"
#include "player/avm1/BitmapHost.h"
#include "player/avm1/BitmapSurface.h"
#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/ClipObject.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace quorlin::avm1 {

namespace bitmapdata {

TBitmapSurface* SurfaceOf(const TValue& v) {
    auto* b = dynamic_cast<TBitmapDataObject*>(v.ObjectOrNull());
    return b ? b->Live() : nullptr;
}

std::shared_ptr<TBitmapSurface> SharedOf(const TValue& v) {
    auto* b = dynamic_cast<TBitmapDataObject*>(v.ObjectOrNull());
    return b && b->Live() ? b->Shared() : nullptr;
}

int Int(TMachine& m, const TValue& v) {
    const double d = ToIntegerNumber(m.ToNumber(v));
    return std::isfinite(d) ? int(std::clamp(d, -1e9, 1e9)) : 0;
}

int Field(TMachine& m, const TValue& object, const char* name) { return Int(m, m.GetMember(object, name)); }

uint32_t Colour(TMachine& m, const TValue& v) { return ToUint32(m.ToNumber(v)); }

TValue Wrap(TMachine& m, std::shared_ptr<TBitmapSurface> surface) {
    const TValue ctor = m.GetMember(m.GetMember(m.GetMember(TValue(m.Global()), "flash"), "display"), "BitmapData");
    TObject* proto = m.GetMember(ctor, "prototype").ObjectOrNull();
    if (surface) m.Account(surface->Bytes());
    return TValue(m.Heap().Make<TBitmapDataObject>(proto, std::move(surface)));
}

TValue MakeRectangle(TMachine& m, double x, double y, double w, double h) {
    const TValue geom = m.GetMember(m.GetMember(TValue(m.Global()), "flash"), "geom");
    const TValue args[] = {TValue(x), TValue(y), TValue(w), TValue(h)};
    TObject* made = m.Construct(m.GetMember(geom, "Rectangle"), args);
    return made ? TValue(made) : TValue();
}

}  // namespace bitmapdata

namespace {

using namespace bitmapdata;

std::shared_ptr<TBitmapSurface> NewSurface(TMachine& m, TArgs args) {
    const double w = ToIntegerNumber(NumberArg(m, args, 0, 0)), h = ToIntegerNumber(NumberArg(m, args, 1, 0));
    if (!(w >= 1 && w <= TBitmapSurface::kMaxSide && h >= 1 && h <= TBitmapSurface::kMaxSide)) return nullptr;
    const bool transparent = Arg(args, 2).IsUndefined() || m.ToBoolean(args[2]);
    const uint32_t fill = Arg(args, 3).IsUndefined() ? 0xFFFFFFFFu : Colour(m, args[3]);
    // Charged before the pixels exist, so that a script past the memory limit stops here.
    m.Account(size_t(w) * size_t(h) * 4);
    return std::make_shared<TBitmapSurface>(int(w), int(h), transparent, fill);
}

// A matrix object {a, b, c, d, tx, ty} (a flash.geom.Matrix or its like); none is identity.
geom::TMatrix MatrixArg(TMachine& m, const TValue& v) {
    if (!v.IsObject()) return {};
    auto get = [&](const char* name, double fallback) {
        const TValue f = m.GetMember(v, name);
        const double d = f.IsUndefined() ? fallback : m.ToNumber(f);
        return std::isfinite(d) ? d : fallback;
    };
    return geom::TMatrix{get("a", 1), get("b", 0), get("c", 0), get("d", 1), get("tx", 0), get("ty", 0)};
}

TPixelRect RectArg(TMachine& m, const TValue& v) {
    return TPixelRect{Field(m, v, "x"), Field(m, v, "y"), Field(m, v, "width"), Field(m, v, "height")};
}

void InstallPixels(TMachine& m, TObject* proto) {
    auto size = [](bool width) {
        return [width](TMachine&, const TValue& self, TArgs) {
            const TBitmapSurface* s = SurfaceOf(self);
            return TValue(s ? double(width ? s->Width() : s->Height()) : -1.0);
        };
    };
    DefineGetter(m, proto, "width", size(true));
    DefineGetter(m, proto, "height", size(false));
    DefineGetter(m, proto, "transparent", [](TMachine&, const TValue& self, TArgs) {
        const TBitmapSurface* s = SurfaceOf(self);
        return s ? TValue(s->Transparent()) : TValue(-1.0);
    });
    DefineGetter(m, proto, "rectangle", [](TMachine& m, const TValue& self, TArgs) {
        const TBitmapSurface* s = SurfaceOf(self);
        return s ? MakeRectangle(m, 0, 0, s->Width(), s->Height()) : TValue(-1.0);
    });
    Method(m, proto, "getPixel", TValue(-1.0), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        return TValue(double(s.GetArgb(Int(m, Arg(a, 0)), Int(m, Arg(a, 1))) & 0xFFFFFF));
    });
    Method(m, proto, "getPixel32", TValue(-1.0), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        return TValue(double(int32_t(s.GetArgb(Int(m, Arg(a, 0)), Int(m, Arg(a, 1))))));
    });
    Method(m, proto, "setPixel", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        s.SetRgb(Int(m, Arg(a, 0)), Int(m, Arg(a, 1)), Colour(m, Arg(a, 2)));
        return TValue();
    });
    Method(m, proto, "setPixel32", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        s.SetArgb(Int(m, Arg(a, 0)), Int(m, Arg(a, 1)), Colour(m, Arg(a, 2)));
        return TValue();
    });
    Method(m, proto, "fillRect", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        const TValue r = Arg(a, 0);
        if (!r.IsObject()) return TValue();
        m.ChargeElements(size_t(s.Width()) * size_t(s.Height()) / 64);
        s.FillRect(Field(m, r, "x"), Field(m, r, "y"), Field(m, r, "width"), Field(m, r, "height"),
                   Colour(m, Arg(a, 1)));
        return TValue();
    });
    Method(m, proto, "floodFill", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        m.ChargeElements(size_t(s.Width()) * size_t(s.Height()) / 16);
        s.FloodFill(Int(m, Arg(a, 0)), Int(m, Arg(a, 1)), Colour(m, Arg(a, 2)));
        return TValue();
    });
    // copyPixels(source, sourceRect, destPoint, alphaBitmap, alphaPoint, mergeAlpha); an
    // alpha bitmap is not applied.
    Method(m, proto, "copyPixels", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        const TBitmapSurface* source = SurfaceOf(Arg(a, 0));
        const TValue r = Arg(a, 1), p = Arg(a, 2);
        if (!source || !r.IsObject() || !p.IsObject()) return TValue();
        m.ChargeElements(size_t(s.Width()) * size_t(s.Height()) / 16);
        s.CopyPixels(*source, Field(m, r, "x"), Field(m, r, "y"), Field(m, r, "width"), Field(m, r, "height"),
                     Field(m, p, "x"), Field(m, p, "y"), m.ToBoolean(Arg(a, 5)));
        return TValue();
    });
    // compare(other): 0 when alike; else a new surface of the differences, each pixel 0
    // where the two agree, 0xFFrrggbb with this one's colour minus the other's where the
    // colours differ, and 0xaaFFFFFF with the alpha difference where only alpha does.
    // -1 for no BitmapData, -2 for a disposed one, -3 and -4 for another width or height.
    Method(m, proto, "compare", TValue(-2.0), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        auto* other = dynamic_cast<TBitmapDataObject*>(Arg(a, 0).ObjectOrNull());
        if (!other) return TValue(-1.0);
        const TBitmapSurface* o = other->Live();
        if (!o) return TValue(-2.0);
        if (o->Width() != s.Width()) return TValue(-3.0);
        if (o->Height() != s.Height()) return TValue(-4.0);
        m.ChargeElements(size_t(s.Width()) * size_t(s.Height()) / 16);
        auto diff = std::make_shared<TBitmapSurface>(s.Width(), s.Height(), true, 0u);
        bool alike = true;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) {
                const uint32_t p = s.GetArgb(x, y), q = o->GetArgb(x, y);
                if (p == q) continue;
                alike = false;
                uint32_t d = 0xFFFFFFu | ((p >> 24) - (q >> 24)) << 24;
                if ((p & 0xFFFFFF) != (q & 0xFFFFFF)) {
                    d = 0xFF000000u;
                    for (int shift : {16, 8, 0}) d |= (((p >> shift) - (q >> shift)) & 0xFF) << shift;
                }
                diff->SetArgb(x, y, d);
            }
        return alike ? TValue(0.0) : Wrap(m, std::move(diff));
    });
    // getColorBoundsRect(mask, color, findColor): the smallest rectangle around the pixels
    // whose colour under mask is color (or, with findColor false, is not); all zeros when
    // there are none.
    Method(m, proto, "getColorBoundsRect", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        const uint32_t mask = Colour(m, Arg(a, 0)), color = Colour(m, Arg(a, 1));
        const bool find = Arg(a, 2).IsUndefined() || m.ToBoolean(a[2]);
        m.ChargeElements(size_t(s.Width()) * size_t(s.Height()) / 64);
        int left = s.Width(), top = s.Height(), right = -1, bottom = -1;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (((s.GetArgb(x, y) & mask) == color) == find) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < 0) return MakeRectangle(m, 0, 0, 0, 0);
        return MakeRectangle(m, left, top, right - left + 1, bottom - top + 1);
    });
    Method(m, proto, "clone", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs) {
        m.ChargeElements(size_t(s.Width()) * size_t(s.Height()) / 64);
        return Wrap(m, std::make_shared<TBitmapSurface>(s));
    });
    Method(m, proto, "dispose", TValue(), [](TMachine&, TBitmapSurface& s, TArgs) {
        s.Dispose();
        return TValue();
    });
    // draw(source, matrix, colorTransform, blendMode, clipRect, smooth): the source (a clip
    // through the host's renderer, or another BitmapData) drawn through the matrix onto a
    // clear layer, its colours transformed, then composed onto this surface in the blend
    // mode, only inside the clip rectangle.
    Method(m, proto, "draw", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        TBitmapHost* host = m.BitmapHost();
        if (!host) return TValue();
        const geom::TMatrix matrix = MatrixArg(m, Arg(a, 1));
        const bool smooth = m.ToBoolean(Arg(a, 5));
        m.ChargeElements(size_t(s.Width()) * size_t(s.Height()) / 8);
        TBitmapSurface layer(s.Width(), s.Height(), true, 0);
        if (const TBitmapSurface* source = SurfaceOf(Arg(a, 0))) {
            DrawSurface(*source, layer, matrix, smooth);
        } else if (auto* clip = dynamic_cast<TClipObject*>(Arg(a, 0).ObjectOrNull())) {
            // The host draws in twips; the matrix maps the clip's pixels.
            host->DrawClip(*clip, layer, geom::Concat(matrix, geom::TMatrix::Scale(0.05, 0.05)), smooth);
        } else {
            return TValue();
        }
        if (Arg(a, 2).IsObject()) TransformColours(layer, {0, 0, s.Width(), s.Height()}, TermsOf(m, a[2]));
        // A mode not named, or named wrongly, draws as normal does.
        const uint8_t blend = BlendModeOfValue(m, Arg(a, 3)).value_or(1);
        const TPixelRect area = Arg(a, 4).IsObject() ? RectArg(m, a[4]) : TPixelRect{0, 0, s.Width(), s.Height()};
        host->Compose(layer, s, blend, area);
        return TValue();
    });
}

// applyFilter and generateFilterRect: the filters run in the host's renderer.
void InstallFilterMethods(TMachine& m, TObject* proto) {
    // applyFilter(sourceBitmap, sourceRect, destPoint, filter): 0 once applied, a negative
    // number when it could not be.
    Method(m, proto, "applyFilter", TValue(-1.0), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        const TBitmapSurface* source = SurfaceOf(Arg(a, 0));
        const std::optional<swf::TFilter> filter = FilterOfValue(m, Arg(a, 3));
        TBitmapHost* host = m.BitmapHost();
        if (!source || !filter || !host || !Arg(a, 1).IsObject()) return TValue(-1.0);
        // Each pass of a blur goes over the pixels again.
        m.ChargeElements(size_t(s.Width()) * size_t(s.Height()) / 16 * (1 + size_t(filter->Passes)));
        const TValue point = Arg(a, 2);
        const int toX = point.IsObject() ? Field(m, point, "x") : 0, toY = point.IsObject() ? Field(m, point, "y") : 0;
        return TValue(host->ApplyFilter(*source, RectArg(m, Arg(a, 1)), s, toX, toY, *filter) ? 0.0 : -1.0);
    });
    // generateFilterRect(sourceRect, filter): where applyFilter with them would write,
    // in this surface's pixels.
    Method(m, proto, "generateFilterRect", TValue(), [](TMachine& m, TBitmapSurface& s, TArgs a) {
        const std::optional<swf::TFilter> filter = FilterOfValue(m, Arg(a, 1));
        TBitmapHost* host = m.BitmapHost();
        if (!filter || !host || !Arg(a, 0).IsObject()) return TValue();
        const TPixelRect r = host->FilterRect(s, RectArg(m, Arg(a, 0)), *filter);
        return MakeRectangle(m, r.X, r.Y, r.Width, r.Height);
    });
}

void InstallClipMethods(TMachine& m) {
    TObject* clips = m.MovieClipPrototype();
    // attachBitmap(bitmap, depth, pixelSnapping, smoothing)
    m.DefineMethod(clips, "attachBitmap", [](TMachine& m, const TValue& self, TArgs args) {
        auto* clip = dynamic_cast<TClipObject*>(self.ObjectOrNull());
        std::shared_ptr<TBitmapSurface> surface = SharedOf(Arg(args, 0));
        if (clip && surface && !Arg(args, 1).IsUndefined())
            clip->AttachBitmap(std::move(surface), Int(m, args[1]), m.ToBoolean(Arg(args, 3)));
        return TValue();
    });
    // beginBitmapFill(bitmap, matrix, repeat, smoothing): the matrix maps the bitmap's
    // pixels to the clip's; repeat is on unless false is given, smoothing off unless given.
    m.DefineMethod(clips, "beginBitmapFill", [](TMachine& m, const TValue& self, TArgs args) {
        auto* clip = dynamic_cast<TClipObject*>(self.ObjectOrNull());
        if (!clip) return TValue();
        std::shared_ptr<TBitmapSurface> surface = SharedOf(Arg(args, 0));
        if (!surface) {
            clip->DrawBeginFill(std::nullopt);
            return TValue();
        }
        const bool repeat = Arg(args, 2).IsUndefined() || m.ToBoolean(args[2]);
        clip->DrawBeginBitmapFill(std::move(surface), MatrixArg(m, Arg(args, 1)), repeat, m.ToBoolean(Arg(args, 3)));
        return TValue();
    });
}

}  // namespace

void InstallBitmapData(TMachine& m) {
    TObject* proto = m.NewObject();
    TNativeFunction* ctor = m.NewFunction([](TMachine&, const TValue&, TArgs) { return TValue(); },
                                          [](TMachine& m, TObject* prototype, TArgs args) -> TObject* {
                                              std::shared_ptr<TBitmapSurface> s = NewSurface(m, args);
                                              return m.Heap().Make<TBitmapDataObject>(prototype, std::move(s));
                                          });
    ctor->Define("prototype", TValue(proto), pfDontEnum | pfDontDelete);
    proto->Define("constructor", TValue(ctor), pfDontEnum);
    m.DefineMethod(ctor, "loadBitmap", [](TMachine& m, const TValue&, TArgs args) {
        TBitmapHost* host = m.BitmapHost();
        std::shared_ptr<TBitmapSurface> surface = host ? host->LoadBitmap(m.ToString(Arg(args, 0))) : nullptr;
        return surface ? Wrap(m, std::move(surface)) : TValue();
    });
    InstallPixels(m, proto);
    InstallFilterMethods(m, proto);
    InstallPixelMethods(m, proto);

    TObject* flash = m.GetMember(TValue(m.Global()), "flash").ObjectOrNull();
    if (!flash) return;
    TObject* package = m.NewObject();
    flash->Define("display", TValue(package), pfDontEnum);
    package->Define("BitmapData", TValue(ctor), pfDontEnum);
    InstallClipMethods(m);
}

}  // namespace quorlin::avm1
