// AsBroadcaster: gives an object a list of listeners and a way to call a method on
// each of them, the event model of Key, Mouse, Stage and of scripts' own classes.

#include "player/avm1/Array.h"
#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/Operators.h"

#include <vector>

namespace quorlin::avm1 {

namespace {

// The listener array the methods work on: the object's _listeners, whatever scripts
// have put there since initialize.
TArrayObject* Listeners(TMachine& m, const TValue& self) {
    return dynamic_cast<TArrayObject*>(m.GetMember(self, "_listeners").ObjectOrNull());
}

// Removes the first element strictly equal to listener; true when there was one.
bool RemoveFirst(TMachine& m, TArrayObject* list, const TValue& listener) {
    auto& items = list->Items();
    m.ChargeElements(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        if (StrictEquals(items[i], listener)) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

}  // namespace

void InstallBroadcaster(TMachine& m) {
    TObject* broadcaster = m.NewObject();
    m.Global()->Define("AsBroadcaster", TValue(broadcaster), pfDontEnum);

    // addListener(l): l moves to the end of the list, present once.
    m.DefineMethod(broadcaster, "addListener", [](TMachine& m, const TValue& self, TArgs args) {
        TArrayObject* list = Listeners(m, self);
        if (!list)
            return TValue(true);
        TValue listener = Arg(args, 0);
        RemoveFirst(m, list, listener);
        if (list->Items().size() >= TArrayObject::kMaxLength)
            return TValue(false);
        list->Items().push_back(listener);
        m.Account(sizeof(TValue));
        return TValue(true);
    });
    m.DefineMethod(broadcaster, "removeListener", [](TMachine& m, const TValue& self, TArgs args) {
            TArrayObject* list = Listeners(m, self);
            return TValue(list && RemoveFirst(m, list, Arg(args, 0)));
        });
    // broadcastMessage(name, args...): calls name on every listener, over a copy of the
    // list, as listeners may add or remove listeners while they run.
    m.DefineMethod(broadcaster, "broadcastMessage", [](TMachine& m, const TValue& self, TArgs args) {
            TArrayObject* list = Listeners(m, self);
            if (!list || args.empty())
                return TValue();
            std::string name = m.ToString(args[0]);
            std::vector<TValue> listeners = list->Items();
            m.ChargeElements(listeners.size());
            std::vector<TValue> rest(args.begin() + 1, args.end());
            for (const TValue& listener : listeners)
                m.CallMethod(listener, name, rest);
            return listeners.empty() ? TValue() : TValue(true);
        });
    // initialize(o): o gets an empty _listeners and the broadcaster's three methods as
    // they are now, all hidden.
    m.DefineMethod(broadcaster, "initialize", [](TMachine& m, const TValue& self, TArgs args) {
        TObject* o = Arg(args, 0).ObjectOrNull();
        if (!o)
            return TValue();
        for (const char* name : {"addListener", "removeListener", "broadcastMessage"})
            o->Define(name, m.GetMember(self, name), pfDontEnum);
        o->Define("_listeners", TValue(m.NewArray()), pfDontEnum);
        return TValue();
    });
}

}  // namespace quorlin::avm1
