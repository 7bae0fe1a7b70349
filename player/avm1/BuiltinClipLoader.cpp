// MovieClipLoader: a broadcaster of the events of clip loads, whose own on... methods hear
// them too. This player loads no movie or image into a clip, so every loadClip that
// starts ends, once the frame is over, in onLoadError(target, "URLNotFound", 0).

#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/ClipObject.h"
#include "player/avm1/Loads.h"

#include <vector>

namespace quorlin::avm1 {

namespace {

// On the request that a load waits with: the loader and the target. No identifier can
// spell the names.
constexpr const char* kLoaderKey = "\x01loader";
constexpr const char* kTargetKey = "\x01target";

// What loadClip's target names: a clip, a level by number, or a path as loadMovie takes it.
bool IsTarget(const TValue& target) {
    return dynamic_cast<TClipObject*>(target.ObjectOrNull()) || target.IsNumber() ||
           (target.IsString() && !target.AsString().empty());
}

// The request's onData, whatever arrived: a file is never made a clip here.
TValue Fail(TMachine& m, const TValue& self, TArgs) {
    TObject* request = self.ObjectOrNull();
    if (!request)
        return TValue();
    const TProperty* loader = request->FindOwn(kLoaderKey);
    const TProperty* target = request->FindOwn(kTargetKey);
    if (!loader || !target)
        return TValue();
    // A file read from no server has no HTTP status: 0, as version 8 reports it.
    std::vector<TValue> args = {TValue("onLoadError"), target->Value, TValue("URLNotFound"), TValue(0.0)};
    m.CallMethod(loader->Value, "broadcastMessage", args);
    return TValue();
}

}  // namespace

void InstallClipLoader(TMachine& m) {
    TObject* proto = m.NewObject();
    m.DefineClass("MovieClipLoader", proto, [](TMachine& m, const TValue& self, TArgs) {
        TValue args[] = {self};
        m.CallMethod(m.GetMember(TValue(m.Global()), "AsBroadcaster"), "initialize", args);
        m.CallMethod(self, "addListener", args);
        return TValue();
    });
    TObject* requestProto = m.NewObject();
    m.DefineMethod(requestProto, "onData", Fail);
    proto->Define("\x01request", TValue(requestProto), pfDontEnum | pfDontDelete | pfReadOnly);

    // True when the load started, as it does for any URL and target.
    m.DefineMethod(proto, "loadClip", [requestProto](TMachine& m, const TValue& self, TArgs args) {
        const TValue url = Arg(args, 0), target = Arg(args, 1);
        if (!self.IsObject() || !IsTarget(target))
            return TValue(false);
        TObject* request = m.NewObject();
        request->SetProto(requestProto);
        request->Define(kLoaderKey, self, pfDontEnum);
        request->Define(kTargetKey, target, pfDontEnum);
        return TValue(QueueLoad(m, TValue(request), url));
    });
    // Nothing this loader loaded is ever in a clip to be taken out.
    m.DefineMethod(proto, "unloadClip", [](TMachine&, const TValue&, TArgs) { return TValue(false); });
    // A clip holds the movie it came with, whole.
    m.DefineMethod(proto, "getProgress", [](TMachine& m, const TValue&, TArgs args) {
        auto* clip = dynamic_cast<TClipObject*>(Arg(args, 0).ObjectOrNull());
        if (!clip)
            return TValue();
        TObject* progress = m.NewObject();
        progress->Define("bytesLoaded", clip->BytesTotal());
        progress->Define("bytesTotal", clip->BytesTotal());
        return TValue(progress);
    });
}

}  // namespace quorlin::avm1
