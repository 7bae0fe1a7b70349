/*
 * Installs the Function class, whose constructor returns undefined, and its prototype. The call
 * and apply methods invoke the receiving function with an explicit this, and toString returns a
 * fixed text.
 */
#include "player/avm1/Array.h"
#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"

namespace quorlin::avm1 {

void InstallFunction(TMachine& m) {
    TObject* proto = m.FunctionPrototype();
    m.DefineClass("Function", proto, [](TMachine&, const TValue&, TArgs) { return TValue(); });
    m.DefineMethod(proto, "call", [](TMachine& m, const TValue& self, TArgs args) {
        // The first argument becomes this and the remaining ones are passed on. With no arguments,
        // the empty span is passed as is and this is whatever Arg gives for a missing index.
        TArgs rest = args.empty() ? args : args.subspan(1);
        return m.Call(self, Arg(args, 0), rest);
    });
    m.DefineMethod(proto, "apply", [](TMachine& m, const TValue& self, TArgs args) {
        std::vector<TValue> list;
        // Only an array object spreads into arguments. Any other second argument, including a
        // plain object with a length, calls the function with no arguments.
        if (auto* array = dynamic_cast<TArrayObject*>(Arg(args, 1).ObjectOrNull())) {
            m.ChargeElements(array->Items().size());
            list = array->Items();
        }
        return m.Call(self, Arg(args, 0), list);
    });
    m.DefineMethod(proto, "toString", [](TMachine&, const TValue&, TArgs) { return TValue("[type Function]"); });
}

}  // namespace quorlin::avm1
