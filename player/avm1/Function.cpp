#include "player/avm1/Function.h"

#include "player/avm1/Heap.h"

namespace quorlin::avm1 {

void TScriptFunction::Trace(TTracer& tracer) {
    TObject::Trace(tracer);
    for (TObject* scope : Scope)
        tracer.Mark(scope);
    tracer.Mark(Target);
}

}  // namespace quorlin::avm1
