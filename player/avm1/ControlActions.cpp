// The control flow actions: branches, return, with blocks, try blocks and throw.

#include "player/avm1/Interpreter.h"
#include "player/swf/ActionPayloadReader.h"
#include "player/swf/ActionReader.h"

#include <algorithm>
#include <optional>

namespace quorlin::avm1 {

void TInterpreter::DoJump(const TAction& action) {
    Branch(action, Decode([&] { return swf::TActionPayloadReader(action).S16(); }));
}

void TInterpreter::DoIf(const TAction& action) {
    int16_t offset = Decode([&] { return swf::TActionPayloadReader(action).S16(); });
    if (FMachine.ToBoolean(Pop()))
        Branch(action, offset);
}

void TInterpreter::Branch(const TAction& action, int16_t offset) {
    long long target = static_cast<long long>(action.Next()) + offset;
    if (target < static_cast<long long>(FFrame.Code.Begin) || target > static_cast<long long>(FFrame.Code.End))
        throw TScriptError("branch at offset " + std::to_string(action.Offset) + " leads out of its code");
    FPc = static_cast<size_t>(target);
}

bool TInterpreter::DoReturn() {
    FReturn = Pop();
    return false;
}

void TInterpreter::DoWith(const TAction& action) {
    size_t size = Payload<swf::TActionWith>(action).Size;
    TObject* object = FMachine.ToObject(Pop());
    size_t begin = action.Next();
    if (size > FFrame.Code.End - begin)
        throw TScriptError("with block at offset " + std::to_string(action.Offset) + " runs past its code");
    if (!object)
        return;
    // Every with block lengthens the scope chain that each name lookup walks.
    if (FMachine.Depth() >= TMachine::kMaxCallDepth)
        throw TScriptError("script stopped: with blocks nested deeper than " + std::to_string(TMachine::kMaxCallDepth));
    FFrame.Withs.push_back(TWithScope{object, begin, begin + size});
    CountWiths();
}

bool TInterpreter::DoTry(const TAction& action) {
    return RunTry(action, Payload<swf::TActionTry>(action)) != TOutcome::Returned;
}

TInterpreter::TOutcome TInterpreter::RunTry(const TAction& action, const swf::TActionTry& blocks) {
    size_t tryBegin = action.Next();
    size_t catchBegin = tryBegin + blocks.TrySize;
    size_t finallyBegin = catchBegin + blocks.CatchSize;
    size_t finallyEnd = finallyBegin + blocks.FinallySize;
    if (finallyEnd > FFrame.Code.End)
        throw TScriptError("try block at offset " + std::to_string(action.Offset) + " runs past its code");
    // The blocks run nested on the C++ stack, so they count as calls do.
    TMachine::TNesting nesting(FMachine, "try blocks");

    size_t withDepth = FFrame.Withs.size();
    size_t stackDepth = FMachine.Stack().size();
    std::optional<TValue> pending;
    TOutcome outcome = TOutcome::Left;
    size_t exit = finallyEnd;
    auto unwind = [&] {
        FFrame.Withs.resize(std::min(withDepth, FFrame.Withs.size()));
        CountWiths();
        if (FMachine.Stack().size() > stackDepth)
            FMachine.Stack().resize(stackDepth);
    };
    try {
        outcome = RunRange(tryBegin, catchBegin);
        exit = FPc;
    } catch (TScriptThrow& thrown) {
        unwind();
        if (blocks.HasCatch) {
            if (blocks.CatchInRegister) {
                if (blocks.CatchRegister < FFrame.Registers.size())
                    FFrame.Registers[blocks.CatchRegister] = thrown.Value();
            } else {
                DefineLocal(blocks.CatchName, thrown.Value());
            }
            try {
                outcome = RunRange(catchBegin, finallyBegin);
                exit = FPc;
            } catch (TScriptThrow& again) {
                unwind();
                pending = again.Value();
            }
        } else {
            pending = thrown.Value();
        }
    }
    // Falling into the catch or finally bytes is the normal way out of the block.
    if (exit >= catchBegin && exit <= finallyEnd)
        exit = finallyEnd;
    if (blocks.HasFinally) {
        TValue returned = FReturn;
        if (RunRange(finallyBegin, finallyEnd) == TOutcome::Returned)
            return TOutcome::Returned;  // a return in finally wins over everything
        FReturn = returned;
    }
    if (pending)
        throw TScriptThrow(*pending);
    if (outcome == TOutcome::Returned)
        return TOutcome::Returned;
    FPc = exit;
    return TOutcome::Left;
}

void TInterpreter::DoThrow() { throw TScriptThrow(Pop()); }

}  // namespace quorlin::avm1
