// MovieClip's startDrag and stopDrag: the pointer carries a clip until the drag stops;
// the host moves it (TDisplayHost::StartDrag).

#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/ClipObject.h"

namespace quorlin::avm1 {

void InstallDrag(TMachine& m) {
    TObject* proto = m.MovieClipPrototype();
    // startDrag(lockCenter, left, top, right, bottom): the rectangle constrains the drag
    // only when all four sides are given, as the reference lists them together.
    m.DefineMethod(proto, "startDrag", [](TMachine& m, const TValue& self, TArgs args) {
        auto* clip = dynamic_cast<TClipObject*>(self.ObjectOrNull());
        TDisplayHost* host = m.DisplayHost();
        if (!clip || !host)
            return TValue();
        std::optional<TClipObject::TRect> bounds;
        if (args.size() >= 5) {
            TClipObject::TRect r;
            r.XMin = m.ToNumber(args[1]);
            r.YMin = m.ToNumber(args[2]);
            r.XMax = m.ToNumber(args[3]);
            r.YMax = m.ToNumber(args[4]);
            bounds = r;
        }
        host->StartDrag(clip, m.ToBoolean(Arg(args, 0)), bounds);
        return TValue();
    });
    // Whichever clip is dragged, stopDrag on any clip ends it.
    m.DefineMethod(proto, "stopDrag", [](TMachine& m, const TValue&, TArgs) {
        if (TDisplayHost* host = m.DisplayHost())
            host->StopDrag();
        return TValue();
    });
}

}  // namespace quorlin::avm1
