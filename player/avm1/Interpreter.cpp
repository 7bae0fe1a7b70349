#include "player/avm1/Interpreter.h"

#include "player/avm1/Quality.h"
#include "player/swf/ActionReader.h"

#include <algorithm>

namespace quorlin::avm1 {

using swf::ActionCode;

namespace {

// A kept action is taken only where it also fits this code's end: a function body that cuts
// an action short must fail on it as when it is read.
bool FitsBlock(const TReadAction& read, std::span<const uint8_t> block) {
    return read.Record.Offset + size_t{read.Record.Size} <= block.size();
}

}  // namespace

TInterpreter::~TInterpreter() { FMachine.FDepth -= FWithsCounted; }

void TInterpreter::CountWiths() {
    int now = static_cast<int>(FFrame.Withs.size());
    FMachine.FDepth += now - FWithsCounted;
    FWithsCounted = now;
}

TValue TInterpreter::Execute() {
    RunRange(FFrame.Code.Begin, FFrame.Code.End);
    return FReturn;
}

TInterpreter::TOutcome TInterpreter::RunRange(size_t begin, size_t end) {
    const std::span<const uint8_t> block = FFrame.Code.Block();
    // Held for the whole run: the cache may let the block go while a call runs others.
    const std::shared_ptr<TReadActions> kept = FMachine.CodeCache().ActionsOf(FFrame.Code);
    TReadAction scratch;
    FPc = begin;
    while (FPc >= begin && FPc < end) {
        auto& withs = FFrame.Withs;
        if (!withs.empty() && (FPc < withs.back().Begin || FPc >= withs.back().End)) {
            while (!withs.empty() && (FPc < withs.back().Begin || FPc >= withs.back().End))
                withs.pop_back();
            CountWiths();
        }
        // Between two actions of the outermost frame, with no call, try block or native
        // code under way, everything alive is in the frame and on the stack: garbage
        // can go before the run ends.
        if (FMachine.FEntries == 1 && FMachine.FDepth == FWithsCounted && FMachine.CollectDue())
            FMachine.CollectDuring(FFrame, FReturn);
        FMachine.Tick();
        // The kept action is taken here, where it costs a look in the index; only an action
        // not kept yet (or not kept at all) is read by ActionAt.
        const TReadAction* keptRead = kept ? kept->At(FPc) : nullptr;
        const TReadAction& read = keptRead && FitsBlock(*keptRead, block) ? *keptRead
                                                                          : ActionAt(kept.get(), block, scratch);
        const TAction& action = read.Record;
        FPc = action.Next();
        if (action.Op() == ActionCode::End)
            return TOutcome::Returned;
        FReadyPushes = read.PushesReady ? &read.Pushes : nullptr;
        FReadyShape = read.Function ? &read.Function : nullptr;
        if (!Step(action))
            return TOutcome::Returned;
    }
    return TOutcome::Left;
}

const TReadAction& TInterpreter::ActionAt(TReadActions* kept, std::span<const uint8_t> block, TReadAction& scratch) {
    if (kept) {
        const TReadAction* read = kept->At(FPc);
        if (read && FitsBlock(*read, block)) return *read;
    }
    scratch = TReadAction{};
    scratch.Record = Decode([&] { return swf::ReadActionRecord(block, static_cast<uint32_t>(FPc)); });
    switch (scratch.Record.Op()) {
    case ActionCode::Push: scratch.PushesReady = ReadPushes(scratch.Record, scratch.Pushes); break;
    case ActionCode::DefineFunction:
    case ActionCode::DefineFunction2:
        // A malformed payload is left unread here, to fail when the action runs.
        try {
            scratch.Function = ShapeOf(scratch.Record);
        } catch (const swf::TSwfError&) {
        }
        break;
    default: break;
    }
    if (kept)
        if (const TReadAction* stored = kept->Keep(FPc, std::move(scratch))) return *stored;
    return scratch;
}

template <class T>
T TInterpreter::Payload(const TAction& action) {
    return Decode([&] { return std::get<T>(swf::ReadPayload(action)); });
}

template swf::TActionTry TInterpreter::Payload(const TAction&);
template swf::TActionGotoFrame2 TInterpreter::Payload(const TAction&);
template swf::TActionWaitForFrame TInterpreter::Payload(const TAction&);
template swf::TActionGetUrl TInterpreter::Payload(const TAction&);
template swf::TActionWith TInterpreter::Payload(const TAction&);

std::vector<TValue> TInterpreter::PopArgs() {
    double n = PopNumber();
    size_t available = FMachine.Stack().size() - FFrame.StackBase;
    size_t count = n > 0 ? std::min(available, static_cast<size_t>(std::min(n, 1e9))) : 0;
    std::vector<TValue> args;
    args.reserve(count);
    for (size_t i = 0; i < count; ++i)
        args.push_back(Pop());
    return args;
}

bool TInterpreter::Step(const TAction& action) {
    switch (action.Op()) {
    // Stack and constants.
    case ActionCode::Push: DoPush(action); break;
    case ActionCode::Pop: DoPop(); break;
    case ActionCode::PushDuplicate: DoPushDuplicate(); break;
    case ActionCode::StackSwap: DoStackSwap(); break;
    case ActionCode::StoreRegister: DoStoreRegister(action); break;
    case ActionCode::ConstantPool: DoConstantPool(action); break;

    // Arithmetic and comparison.
    case ActionCode::Add: DoAdd(); break;
    case ActionCode::Subtract: DoSubtract(); break;
    case ActionCode::Multiply: DoMultiply(); break;
    case ActionCode::Divide: DoDivide(); break;
    case ActionCode::Modulo: DoModulo(); break;
    case ActionCode::Equals: DoEquals(); break;
    case ActionCode::Less: DoLess(); break;
    case ActionCode::And: DoAnd(); break;
    case ActionCode::Or: DoOr(); break;
    case ActionCode::Not: DoNot(); break;
    case ActionCode::ToInteger: DoToInteger(); break;
    case ActionCode::Increment: DoIncrement(); break;
    case ActionCode::Decrement: DoDecrement(); break;
    case ActionCode::ToNumber: DoToNumber(); break;
    case ActionCode::ToString: DoToString(); break;
    case ActionCode::Add2: DoAdd2(); break;
    case ActionCode::Less2: DoLess2(); break;
    case ActionCode::Greater: DoGreater(); break;
    case ActionCode::Equals2: DoEquals2(); break;
    case ActionCode::StrictEquals: DoStrictEquals(); break;
    case ActionCode::BitAnd: DoBitAnd(); break;
    case ActionCode::BitOr: DoBitOr(); break;
    case ActionCode::BitXor: DoBitXor(); break;
    case ActionCode::BitLShift: DoBitLShift(); break;
    case ActionCode::BitRShift: DoBitRShift(); break;
    case ActionCode::BitURShift: DoBitURShift(); break;
    case ActionCode::TypeOf: DoTypeOf(); break;

    // Strings.
    case ActionCode::StringEquals: DoStringEquals(); break;
    case ActionCode::StringLess: DoStringLess(); break;
    case ActionCode::StringGreater: DoStringGreater(); break;
    case ActionCode::StringAdd: DoStringAdd(); break;
    case ActionCode::StringLength: DoStringLength(); break;
    case ActionCode::MBStringLength: DoMBStringLength(); break;
    case ActionCode::StringExtract: DoStringExtract(); break;
    case ActionCode::MBStringExtract: DoMBStringExtract(); break;
    case ActionCode::CharToAscii: DoCharToAscii(); break;
    case ActionCode::MBCharToAscii: DoMBCharToAscii(); break;
    case ActionCode::AsciiToChar: DoAsciiToChar(); break;
    case ActionCode::MBAsciiToChar: DoMBAsciiToChar(); break;

    // Variables and properties.
    case ActionCode::GetVariable: DoGetVariable(); break;
    case ActionCode::SetVariable: DoSetVariable(); break;
    case ActionCode::DefineLocal: DoDefineLocal(); break;
    case ActionCode::DefineLocal2: DoDefineLocal2(); break;
    case ActionCode::Delete: DoDelete(); break;
    case ActionCode::Delete2: DoDelete2(); break;
    case ActionCode::GetMember: DoGetMember(); break;
    case ActionCode::SetMember: DoSetMember(); break;
    case ActionCode::GetProperty: DoGetProperty(); break;
    case ActionCode::SetProperty: DoSetProperty(); break;
    case ActionCode::TargetPath: DoTargetPath(); break;
    case ActionCode::Enumerate: DoEnumerate(); break;
    case ActionCode::Enumerate2: DoEnumerate2(); break;

    // Objects and functions.
    case ActionCode::InitArray: DoInitArray(); break;
    case ActionCode::InitObject: DoInitObject(); break;
    case ActionCode::CallFunction: DoCallFunction(); break;
    case ActionCode::CallMethod: DoCallMethod(); break;
    case ActionCode::NewObject: DoNewObject(); break;
    case ActionCode::NewMethod: DoNewMethod(); break;
    case ActionCode::DefineFunction:
    case ActionCode::DefineFunction2: DoDefineFunction(action); break;
    case ActionCode::Extends: DoExtends(); break;
    case ActionCode::CastOp: DoCastOp(); break;
    case ActionCode::ImplementsOp: DoImplementsOp(); break;
    case ActionCode::InstanceOf: DoInstanceOf(); break;

    // Control flow.
    case ActionCode::Jump: DoJump(action); break;
    case ActionCode::If: DoIf(action); break;
    case ActionCode::Return: return DoReturn();
    case ActionCode::With: DoWith(action); break;
    case ActionCode::Try: return DoTry(action);
    case ActionCode::Throw: DoThrow(); break;

    // The timeline and movie clips.
    case ActionCode::NextFrame: DoNextFrame(); break;
    case ActionCode::PreviousFrame: DoPreviousFrame(); break;
    case ActionCode::Play: DoPlay(); break;
    case ActionCode::Stop: DoStop(); break;
    case ActionCode::GotoFrame: DoGotoFrame(action); break;
    case ActionCode::GoToLabel: DoGoToLabel(action); break;
    case ActionCode::GotoFrame2: DoGotoFrame2(action); break;
    case ActionCode::SetTarget: DoSetTarget(action); break;
    case ActionCode::SetTarget2: DoSetTarget2(); break;
    case ActionCode::WaitForFrame: DoWaitForFrame(action); break;
    case ActionCode::WaitForFrame2: DoWaitForFrame2(); break;
    case ActionCode::CloneSprite: DoCloneSprite(); break;
    case ActionCode::RemoveSprite: DoRemoveSprite(); break;
    case ActionCode::StartDrag: DoStartDrag(); break;
    case ActionCode::ToggleQuality: ToggleQuality(FMachine.HostState()); break;
    // Sound and dragging are not the player's business: nothing to undo.
    case ActionCode::StopSounds:
    case ActionCode::EndDrag: DoEndDrag(); break;

    // Host services.
    case ActionCode::Trace: DoTrace(); break;
    case ActionCode::GetTime: DoGetTime(); break;
    case ActionCode::RandomNumber: DoRandomNumber(); break;
    case ActionCode::GetURL: DoGetURL(action); break;
    case ActionCode::GetURL2: DoGetURL2(); break;
    case ActionCode::Call: DoCall(); break;
    default: DoUnknown(action); break;
    }
    return true;
}

}  // namespace quorlin::avm1
