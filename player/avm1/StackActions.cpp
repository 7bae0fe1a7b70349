// The actions on the stack, the registers and the constant pool.

#include "player/avm1/Interpreter.h"
#include "player/swf/ActionPayloadReader.h"

#include <utility>

namespace quorlin::avm1 {

namespace {

// One value as a Push action's payload gives it: registers and constants keep their index,
// to be looked up as the Push runs.
TPushItem PushItemOf(const swf::TPushValueView& v) {
    TPushItem item{v.Type, TValue(), v.Index};
    switch (v.Type) {
    case swf::PushType::String: item.Value = TValue(std::string(v.String)); break;
    case swf::PushType::Float:
    case swf::PushType::Double: item.Value = TValue(v.Number); break;
    case swf::PushType::Null: item.Value = TValue::Null(); break;
    case swf::PushType::Boolean: item.Value = TValue(v.Boolean); break;
    case swf::PushType::Integer: item.Value = TValue(static_cast<double>(v.Integer)); break;
    default: break;  // undefined, registers and constants
    }
    return item;
}

}  // namespace

bool TInterpreter::ReadPushes(const TAction& action, std::vector<TPushItem>& items) {
    try {
        swf::TActionPayloadReader r(action);
        while (!r.AtEnd()) items.push_back(PushItemOf(r.PushValue()));
        return true;
    } catch (const swf::TSwfError&) {
        items.clear();
        return false;
    }
}

void TInterpreter::PushReady(const TPushItem& item) {
    switch (item.Type) {
    case swf::PushType::Register:
        Push(item.Index < FFrame.Registers.size() ? FFrame.Registers[item.Index] : TValue());
        break;
    case swf::PushType::Constant8:
    case swf::PushType::Constant16: {
        const auto* pool = FFrame.Constants.get();
        Push(pool && item.Index < pool->size() ? (*pool)[item.Index] : TValue());  // none: undefined
        break;
    }
    default: Push(item.Value); break;
    }
}

void TInterpreter::DoPush(const TAction& action) {
    if (const std::vector<TPushItem>* ready = std::exchange(FReadyPushes, nullptr)) {
        for (const TPushItem& item : *ready) PushReady(item);
        return;
    }
    // Each value goes on the stack as it is read, so a fault part-way leaves the values
    // before it pushed.
    Decode([&] {
        swf::TActionPayloadReader r(action);
        while (!r.AtEnd()) PushReady(PushItemOf(r.PushValue()));
    });
}

void TInterpreter::DoPop() { Pop(); }

void TInterpreter::DoPushDuplicate() {
    TValue v = Pop();
    Push(v);
    Push(v);
}

void TInterpreter::DoStackSwap() {
    TValue b = Pop(), a = Pop();
    Push(b);
    Push(a);
}

void TInterpreter::DoStoreRegister(const TAction& action) {
    uint8_t index = Decode([&] { return swf::TActionPayloadReader(action).U8(); });
    auto& stack = FMachine.Stack();
    TValue top = stack.size() > FFrame.StackBase ? stack.back() : TValue();
    if (index < FFrame.Registers.size())
        FFrame.Registers[index] = std::move(top);
}

void TInterpreter::DoConstantPool(const TAction& action) {
    // A pool declared inside a loop is read once: the strings are the same each time,
    // and the functions that captured the pool share it.
    if (FFrame.Constants && FFrame.ConstantsOffset == action.Offset)
        return;
    // So is one that the same block declared in an earlier run.
    if (TConstantPool kept = FMachine.CodeCache().PoolAt(FFrame.Code, action.Offset)) {
        FFrame.Constants = std::move(kept);
        FFrame.ConstantsOffset = action.Offset;
        return;
    }
    auto pool = std::make_shared<std::vector<TValue>>();
    Decode([&] {
        swf::TActionPayloadReader r(action);
        size_t count = r.U16();
        FMachine.ChargeElements(count);
        FMachine.Account(count * sizeof(TValue));
        pool->reserve(count);
        for (size_t i = 0; i < count; ++i)
            pool->push_back(std::string(r.String()));
    });
    FMachine.CodeCache().KeepPool(FFrame.Code, action.Offset, pool);
    FFrame.Constants = std::move(pool);
    FFrame.ConstantsOffset = action.Offset;
}

}  // namespace quorlin::avm1
