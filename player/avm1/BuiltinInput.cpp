// Key and Mouse: the state of the keyboard and the pointer as the host reports it, and
// listeners that hear of its changes.

#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"

#include <utility>

namespace quorlin::avm1 {

namespace {

TObject* Broadcaster(TMachine& m, const char* name) {
    TObject* o = m.NewObject();
    m.Global()->Define(name, TValue(o), pfDontEnum);
    TValue args[] = {TValue(o)};
    m.CallMethod(m.GetMember(TValue(m.Global()), "AsBroadcaster"), "initialize", args);
    return o;
}

// The key codes Key names, as Windows numbers its virtual keys.
const std::pair<const char*, int> KeyCodes[] = {
    {"BACKSPACE", 8}, {"TAB", 9},       {"ENTER", 13},     {"SHIFT", 16}, {"CONTROL", 17}, {"ALT", 18},
    {"CAPSLOCK", 20}, {"ESCAPE", 27},   {"SPACE", 32},     {"PGUP", 33},  {"PGDN", 34},    {"END", 35},
    {"HOME", 36},     {"LEFT", 37},     {"UP", 38},        {"RIGHT", 39}, {"DOWN", 40},    {"INSERT", 45},
    {"DELETEKEY", 46},
};

void InstallKey(TMachine& m) {
    TObject* key = Broadcaster(m, "Key");
    for (const auto& [name, code] : KeyCodes)
        key->Define(name, static_cast<double>(code), pfDontEnum | pfDontDelete | pfReadOnly);
    m.DefineMethod(key, "isDown", [](TMachine& m, const TValue&, TArgs args) {
        double code = m.ToNumber(Arg(args, 0));
        return TValue(code >= 0 && code < 256 && m.HostState().KeysDown[static_cast<size_t>(code)]);
    });
    m.DefineMethod(key, "isToggled", [](TMachine& m, const TValue&, TArgs args) {
        double code = m.ToNumber(Arg(args, 0));
        return TValue(code >= 0 && code < 256 && m.HostState().KeysToggled[static_cast<size_t>(code)]);
    });
    m.DefineMethod(key, "getCode", [](TMachine& m, const TValue&, TArgs) {
        return TValue(static_cast<double>(m.HostState().LastKeyCode));
    });
    m.DefineMethod(key, "getAscii", [](TMachine& m, const TValue&, TArgs) {
        return TValue(static_cast<double>(m.HostState().LastAscii));
    });
}

void InstallMouse(TMachine& m) {
    TObject* mouse = Broadcaster(m, "Mouse");
    // show and hide answer whether the pointer was shown before.
    for (bool show : {true, false})
        m.DefineMethod(mouse, show ? "show" : "hide", [show](TMachine& m, const TValue&, TArgs) {
            const bool wasShown = !m.HostState().MouseHidden;
            m.HostState().MouseHidden = !show;
            return TValue(wasShown ? 1.0 : 0.0);
        });
}

}  // namespace

void InstallInput(TMachine& m) {
    InstallKey(m);
    InstallMouse(m);
}

}  // namespace quorlin::avm1
