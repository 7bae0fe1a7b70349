#pragma once
// The state of one running block of actions: a frame script or a function call.

#include "player/avm1/Code.h"
#include "player/avm1/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorlin::avm1 {

class TObject;
class TScriptFunction;

// An object that a With action put on the scope chain for the bytes [Begin, End).
struct TWithScope {
    TObject* Object;
    size_t Begin;
    size_t End;
};

struct TFrame {
    TCode Code;
    std::shared_ptr<const std::vector<TValue>> Constants;
    size_t ConstantsOffset = SIZE_MAX;  // the ConstantPool action that made them
    std::vector<TValue> Registers;
    std::vector<TObject*> Scope;  // outermost (the global object) first
    std::vector<TWithScope> Withs;
    TObject* Locals = nullptr;    // where DefineLocal puts variables
    TObject* Timeline = nullptr;  // where undeclared variables land
    TObject* Target = nullptr;    // what timeline actions address; SetTarget moves it
    TValue This;
    TScriptFunction* Callee = nullptr;
    TObject* Super = nullptr;     // the super object of a method call, if any
    size_t StackBase = 0;
};

}  // namespace quorlin::avm1
