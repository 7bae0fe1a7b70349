// What SWF 8 scripts add to how a movie clip shows: setMask, and the scrollRect,
// scale9Grid and opaqueBackground properties. Rectangles are read from any object's x,
// y, width and height and read back as new flash.geom.Rectangle objects; a value that
// is no object (undefined, null) takes the setting away.

#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/ClipObject.h"

#include <cmath>
#include <optional>

namespace quorlin::avm1 {

namespace {

TClipObject* ThisClip(const TValue& self) { return dynamic_cast<TClipObject*>(self.ObjectOrNull()); }

// A rectangle of finite numbers, its size at least zero; nullopt for anything else.
std::optional<TClipObject::TRect> RectOf(TMachine& m, const TValue& v) {
    if (!v.ObjectOrNull()) return std::nullopt;
    const double x = m.ToNumber(m.GetMember(v, "x")), y = m.ToNumber(m.GetMember(v, "y"));
    const double w = m.ToNumber(m.GetMember(v, "width")), h = m.ToNumber(m.GetMember(v, "height"));
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
    return TClipObject::TRect{x, x + std::max(w, 0.0), y, y + std::max(h, 0.0)};
}

TValue RectValue(TMachine& m, const std::optional<TClipObject::TRect>& r) {
    if (!r) return TValue();
    const TValue geom = m.GetMember(m.GetMember(TValue(m.Global()), "flash"), "geom");
    TObject* made = m.Construct(m.GetMember(geom, "Rectangle"), {});
    if (!made) made = m.NewObject();
    m.SetMember(TValue(made), "x", TValue(r->XMin));
    m.SetMember(TValue(made), "y", TValue(r->YMin));
    m.SetMember(TValue(made), "width", TValue(r->XMax - r->XMin));
    m.SetMember(TValue(made), "height", TValue(r->YMax - r->YMin));
    return TValue(made);
}

using TRectGetter = std::optional<TClipObject::TRect> (TClipObject::*)();
using TRectSetter = void (TClipObject::*)(const std::optional<TClipObject::TRect>&);

void DefineRectProperty(TMachine& m, TObject* clips, const char* name, TRectGetter get, TRectSetter set) {
    DefineAccessor(
        m, clips, name,
        [get](TMachine& m, const TValue& self, TArgs) {
            TClipObject* clip = ThisClip(self);
            return clip ? RectValue(m, (clip->*get)()) : TValue();
        },
        [set](TMachine& m, const TValue& self, TArgs args) {
            if (TClipObject* clip = ThisClip(self)) (clip->*set)(RectOf(m, Arg(args, 0)));
            return TValue();
        });
}

}  // namespace

void InstallClipLook(TMachine& m) {
    TObject* clips = m.MovieClipPrototype();
    // The argument's shapes clip this clip from now on; anything but a clip takes the
    // mask away. A clip masks one clip at a time: the last to take it.
    m.DefineMethod(clips, "setMask", [](TMachine&, const TValue& self, TArgs args) {
        if (TClipObject* clip = ThisClip(self)) clip->SetMask(ThisClip(Arg(args, 0)));
        return TValue();
    });
    DefineRectProperty(m, clips, "scrollRect", &TClipObject::ScrollRect, &TClipObject::SetScrollRect);
    DefineRectProperty(m, clips, "scale9Grid", &TClipObject::Scale9Grid, &TClipObject::SetScale9Grid);
    DefineAccessor(
        m, clips, "opaqueBackground",
        [](TMachine&, const TValue& self, TArgs) {
            TClipObject* clip = ThisClip(self);
            const std::optional<uint32_t> rgb = clip ? clip->OpaqueBackground() : std::nullopt;
            return rgb ? TValue(double(*rgb)) : TValue();
        },
        [](TMachine& m, const TValue& self, TArgs args) {
            TClipObject* clip = ThisClip(self);
            if (!clip) return TValue();
            const TValue v = Arg(args, 0);
            if (v.IsUndefined() || v.IsNull()) {
                clip->SetOpaqueBackground(std::nullopt);
                return TValue();
            }
            // A colour as an unsigned 24-bit number, as other colour settings take them.
            const double n = m.ToNumber(v);
            const double wrapped = std::isfinite(n) ? std::fmod(std::trunc(n), 4294967296.0) : 0.0;
            const uint32_t bits = uint32_t(int64_t(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
            clip->SetOpaqueBackground(bits & 0xFFFFFF);
            return TValue();
        });
}

}  // namespace quorlin::avm1
