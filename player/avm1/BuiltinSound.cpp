// Sound, for a player that plays no sound: what scripts set is kept and read back as the
// reference describes it, sounds attach and report their length, and nothing plays, so
// no sound ever completes. Volume, pan and transform belong to the target clip (or to
// the whole movie for a Sound made without one): every Sound of that target shares them.

#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/ClipObject.h"

#include <cmath>

namespace quorlin::avm1 {

namespace {

// Hidden members; no identifier can spell them. A Sound keeps its target and the sound
// attached to it; a target, or the global object for the movie, keeps the settings.
constexpr const char* kTargetKey = "\x01target";
constexpr const char* kAttachedKey = "\x01attached";
constexpr const char* kDurationKey = "\x01duration";
constexpr const char* kSettingsKey = "\x01sound";

constexpr const char* kTransformTerms[] = {"ll", "lr", "rl", "rr"};

TObject* Own(const TValue& self) { return self.ObjectOrNull(); }

TValue Hidden(const TValue& self, const char* key) {
    TObject* o = Own(self);
    const TProperty* p = o ? o->FindOwn(key) : nullptr;
    return p ? p->Value : TValue();
}

// The object that holds the settings of the Sound's target, made on first use.
TObject* Settings(TMachine& m, const TValue& self) {
    TObject* holder = Hidden(self, kTargetKey).ObjectOrNull();
    if (!holder)
        holder = m.Global();
    if (const TProperty* p = holder->FindOwn(kSettingsKey); p && p->Value.ObjectOrNull())
        return p->Value.AsObject();
    TObject* settings = m.NewObject();
    settings->Define("volume", 100.0);
    settings->Define("pan", 0.0);
    settings->Define("ll", 100.0);
    settings->Define("lr", 0.0);
    settings->Define("rl", 0.0);
    settings->Define("rr", 100.0);
    holder->Define(kSettingsKey, TValue(settings), pfDontEnum);
    return settings;
}

TValue Setting(TMachine& m, const TValue& self, const char* name) {
    return m.GetMember(TValue(Settings(m, self)), name);
}

void SetSetting(TMachine& m, const TValue& self, const char* name, double value) {
    Settings(m, self)->Define(name, value);
}

// Volume and pan are whole numbers, as the reference returns them; what is no number
// leaves the setting as it was.
void SetWhole(TMachine& m, const TValue& self, TArgs args, const char* name) {
    const double value = m.ToNumber(Arg(args, 0));
    if (std::isfinite(value))
        SetSetting(m, self, name, std::trunc(value));
}

void InstallSettings(TMachine& m, TObject* proto) {
    m.DefineMethod(proto, "getVolume",
                   [](TMachine& m, const TValue& self, TArgs) { return Setting(m, self, "volume"); });
    m.DefineMethod(proto, "setVolume", [](TMachine& m, const TValue& self, TArgs args) {
        SetWhole(m, self, args, "volume");
        return TValue();
    });
    m.DefineMethod(proto, "getPan", [](TMachine& m, const TValue& self, TArgs) { return Setting(m, self, "pan"); });
    m.DefineMethod(proto, "setPan", [](TMachine& m, const TValue& self, TArgs args) {
        SetWhole(m, self, args, "pan");
        return TValue();
    });
    // A new object each time, so that changing it changes no setting.
    m.DefineMethod(proto, "getTransform", [](TMachine& m, const TValue& self, TArgs) {
        TObject* out = m.NewObject();
        for (const char* term : kTransformTerms)
            out->Define(term, Setting(m, self, term));
        return TValue(out);
    });
    // The terms the object has change; the others keep their values.
    m.DefineMethod(proto, "setTransform", [](TMachine& m, const TValue& self, TArgs args) {
        const TValue from = Arg(args, 0);
        TObject* terms = from.ObjectOrNull();
        if (!terms)
            return TValue();
        for (const char* term : kTransformTerms) {
            if (!m.HasProperty(terms, term))
                continue;
            const double value = m.ToNumber(m.GetMember(from, term));
            if (std::isfinite(value))
                SetSetting(m, self, term, value);
        }
        return TValue();
    });
}

void InstallPlayback(TMachine& m, TObject* proto) {
    // A name the movie exports no sound under attaches nothing and keeps what was attached.
    m.DefineMethod(proto, "attachSound", [](TMachine& m, const TValue& self, TArgs args) {
        TObject* sound = Own(self);
        TDisplayHost* host = m.DisplayHost();
        const std::string name = m.ToString(Arg(args, 0));
        const std::optional<double> duration = host ? host->SoundDuration(name) : std::nullopt;
        if (sound && duration) {
            sound->Define(kAttachedKey, TValue(name), pfDontEnum);
            sound->Define(kDurationKey, TValue(*duration), pfDontEnum);
        }
        return TValue();
    });
    // Nothing plays, so nothing starts, stops or completes.
    for (const char* name : {"start", "stop"})
        m.DefineMethod(proto, name, [](TMachine&, const TValue&, TArgs) { return TValue(); });
    // The player reads no sound files: a load fails without a word to the script, and
    // onLoad is never called.
    m.DefineMethod(proto, "loadSound", [](TMachine& m, const TValue&, TArgs args) {
        m.LogOnce("Sound.loadSound", "Sound.loadSound: sounds are not loaded; \"" + m.ToString(Arg(args, 0)) +
                                         "\" skipped");
        return TValue();
    });
    // Attached sounds are inside the movie, loaded with it.
    for (const char* name : {"getBytesLoaded", "getBytesTotal"})
        m.DefineMethod(proto, name, [](TMachine&, const TValue&, TArgs) { return TValue(); });
    DefineGetter(m, proto, "duration", [](TMachine&, const TValue& self, TArgs) { return Hidden(self, kDurationKey); });
    // A sound that never plays stays at its start.
    DefineGetter(m, proto, "position", [](TMachine&, const TValue& self, TArgs) {
        return Hidden(self, kAttachedKey).IsUndefined() ? TValue() : TValue(0.0);
    });
    proto->Define("checkPolicyFile", false, pfDontEnum);
}

}  // namespace

void InstallSound(TMachine& m) {
    TObject* proto = m.NewObject();
    m.DefineClass("Sound", proto, [](TMachine&, const TValue& self, TArgs args) {
        // A target that is no clip makes a Sound for the whole movie.
        TObject* sound = Own(self);
        if (auto* clip = dynamic_cast<TClipObject*>(Arg(args, 0).ObjectOrNull()); sound && clip)
            sound->Define(kTargetKey, TValue(clip), pfDontEnum);
        return TValue();
    });
    InstallSettings(m, proto);
    InstallPlayback(m, proto);
}

}  // namespace quorlin::avm1
