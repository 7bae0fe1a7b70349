#include "player/avm1/Machine.h"

#include "player/avm1/Array.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/ClipObject.h"
#include "player/avm1/DateObject.h"
#include "player/avm1/Error.h"
#include "player/avm1/Frame.h"
#include "player/avm1/Interpreter.h"
#include "player/avm1/ResolveNotice.h"
#include "player/avm1/Super.h"
#include "player/avm1/Utf8.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <string_view>

namespace quorlin::avm1 {

namespace {

// How many objects an outermost Run may leave behind before it collects.
constexpr size_t kCollectThreshold = 20000;

}  // namespace

// Counts entries into the machine from outside and inside: the outermost one
// refills the budget and, on its way out, leaves an empty stack.
class TMachine::TEntry {
public:
    explicit TEntry(TMachine& m) : FMachine(m) {
        if (FMachine.FEntries++ == 0) {
            FMachine.Refill();
            FMachine.FStack.clear();
            FMachine.FDepth = 0;
        }
    }
    ~TEntry() {
        if (--FMachine.FEntries == 0) {
            if (FMachine.FPerFrame)
                FMachine.FFrameLeft -= std::min(FMachine.FFrameLeft, FMachine.FRunAllowance - FMachine.FInstructionsLeft);
            FMachine.FStack.clear();
            FMachine.FDepth = 0;
        }
    }
private:
    TMachine& FMachine;
};

TMachine::TNesting::TNesting(TMachine& m, const char* what) : FMachine(m) {
    if (FMachine.FDepth >= kMaxCallDepth)
        throw TScriptError(std::string("script stopped: ") + what + " nested deeper than " +
                           std::to_string(kMaxCallDepth));
    ++FMachine.FDepth;
}

TMachine::TNesting::~TNesting() { --FMachine.FDepth; }

TMachine::TMachine(TClock& clock) : FClock(clock) {
    FStartTime = FClock.NowUtcMs();
    FRandomState = static_cast<uint32_t>(std::fmod(std::fabs(FStartTime), 4294967296.0)) | 1u;
    FObjectPrototype = FHeap.Make<TObject>(nullptr);
    FFunctionPrototype = FHeap.Make<TNativeFunction>(FObjectPrototype,
                                                     [](TMachine&, const TValue&, TArgs) { return TValue(); });
    FGlobal = FHeap.Make<TObject>(FObjectPrototype);
    InstallObject(*this);
    InstallFunction(*this);
    FArrayPrototype = InstallArray(*this);
    FStringPrototype = InstallString(*this);
    FNumberPrototype = InstallNumber(*this);
    FBooleanPrototype = InstallBoolean(*this);
    InstallMath(*this);
    InstallError(*this);
    FDatePrototype = InstallDate(*this);
    InstallGlobals(*this);
    FMovieClipPrototype = InstallMovieClip(*this);
    InstallBroadcaster(*this);
    InstallColor(*this);
    InstallStage(*this);
    InstallInput(*this);
    InstallGeom(*this);
    InstallBitmapData(*this);
    InstallFilters(*this);
    InstallClipLook(*this);
    InstallXml(*this);
    InstallLoadVars(*this);
    InstallSharedObject(*this);
    InstallDrag(*this);
    InstallSystem(*this);
    InstallSound(*this);
    InstallClipLoader(*this);
    InstallContextMenu(*this);
    InstallHostServices(*this);
    InstallMedia(*this);
    InstallNetwork(*this);
    InstallFileReference(*this);
}

void TMachine::Broadcast(const char* object, const std::string& event, std::span<const TValue> arguments) {
    TValue target = GetMember(TValue(FGlobal), object);
    std::vector<TValue> args{TValue(event)};
    args.insert(args.end(), arguments.begin(), arguments.end());
    try {
        CallMethod(target, "broadcastMessage", args);
    } catch (const TScriptThrow& thrown) {
        Log(std::string(object) + "." + event + ": uncaught " + ToString(thrown.Value()));
    } catch (const TScriptError& e) {
        Log(std::string(object) + "." + event + ": " + e.what());
    }
}

void TMachine::SetKey(bool down, int keyCode, int ascii) {
    if (keyCode >= 0 && keyCode < 256) {
        if (down && !FHostState.KeysDown[size_t(keyCode)])
            FHostState.KeysToggled.flip(size_t(keyCode));
        FHostState.KeysDown[size_t(keyCode)] = down;
    }
    FHostState.LastKeyCode = keyCode;
    FHostState.LastAscii = ascii;
}

TMachine::~TMachine() = default;

void TMachine::Log(const std::string& line) const {
    if (FDebugLog)
        FDebugLog(line);
}

void TMachine::LogOnce(const std::string& key, const std::string& line) {
    constexpr size_t kMaxKeys = 1000;
    if (FReported.size() >= kMaxKeys || !FReported.insert(key).second)
        return;
    Log(line);
}

void TMachine::Trace(const std::string& line) const {
    if (FTraceOutput)
        FTraceOutput(line);
}

void TMachine::RequestUrl(const TUrlRequest& request) {
    if (FUrlRequests)
        FUrlRequests(request);
    else
        LogOnce("GetURL", "getURL: no host takes URL requests; \"" + request.Url + "\" skipped");
}

namespace {

int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void TMachine::Refill() {
    FTicksSinceClock = 0;
    if (!FPerFrame) {
        FTimeUp = false;
        FDeadlineMs = SteadyMs() + FTimeLimitMs;
    }
    FRunAllowance = FPerFrame ? std::min(FInstructionBudget, FFrameLeft) : FInstructionBudget;
    FInstructionsLeft = FTimeUp ? 0 : FRunAllowance;
}

void TMachine::BeginFrame() {
    FPerFrame = true;
    FTimeUp = false;
    FFrameLeft = FFrameBudget;
    FDeadlineMs = SteadyMs() + FTimeLimitMs;
}

size_t TMachine::AccountedBytes() const {
    return FHeap.BytesAtCollect() + FHeap.BytesSinceCollect() + TStringData::LiveBytes();
}

void TMachine::CheckMemory() {
    // Outside scripts the host is the one allocating; the next run's end collects.
    if (!Running() || AccountedBytes() <= FMemoryLimit)
        return;
    // Garbage is freed only between scripts, when nothing on the C++ stack can hold
    // it; what a run leaves over the limit first goes at the end of the run before.
    throw TScriptError("script stopped: its objects and strings passed " + std::to_string(FMemoryLimit >> 20) +
                       " MB");
}

bool TMachine::FrameLeft() const { return !FPerFrame || (!FTimeUp && FFrameLeft > 0); }

void TMachine::CheckLimits(uint64_t units) {
    bool frameScope = FPerFrame && (FTimeUp || FRunAllowance < FInstructionBudget);
    if (!FTimeUp && units > FInstructionsLeft) {
        FInstructionsLeft = 0;
        if (frameScope)
            throw TScriptError("script stopped: this frame's scripts ran past their budget of " +
                               std::to_string(FFrameBudget) + " actions");
        throw TScriptError("script stopped: it ran past its budget of " + std::to_string(FInstructionBudget) +
                           " actions");
    }
    // The clock is read now and then: often enough to stop within the limit, seldom
    // enough to cost nothing.
    if (units >= 1024 || (FTicksSinceClock & 1023) == 0)
        CheckMemory();
    if (FTimeUp || units >= 1024 || (FTicksSinceClock & 1023) == 0) {
        if (FTimeUp || SteadyMs() > FDeadlineMs) {
            FTimeUp = true;
            FInstructionsLeft = 0;
            throw TScriptError(std::string("script stopped: ") + (FPerFrame ? "this frame's scripts" : "it") +
                               " ran longer than " + std::to_string(FTimeLimitMs) + " ms");
        }
    }
    FInstructionsLeft -= units;
}

uint32_t TMachine::NextRandom() {
    // xorshift32: Math.random and RandomNumber need no better.
    FRandomState ^= FRandomState << 13;
    FRandomState ^= FRandomState >> 17;
    FRandomState ^= FRandomState << 5;
    return FRandomState;
}

// ---- running ----

void TMachine::Run(std::span<const uint8_t> bytes, TObject* target) { Run(FCodeCache.CodeFor(bytes), target); }

void TMachine::Run(const TCode& code, TObject* target) {
    if (!code.Bytes || code.Begin > code.End || code.End > code.Bytes->size())
        throw TScriptError("action code lies outside its buffer");
    {
        TEntry entry(*this);
        // A host hook may run a block from inside a script (a goto that runs the
        // new frame's actions at once); such nesting counts as a call.
        std::optional<TNesting> depth;
        if (FEntries > 1)
            depth.emplace(*this, "calls");
        TFrame frame;
        frame.Code = code;
        frame.Registers.resize(4);
        frame.Scope.reserve(2);  // one allocation for the whole chain
        frame.Scope.push_back(FGlobal);
        if (target)
            frame.Scope.push_back(target);
        frame.Locals = frame.Timeline = frame.Target = target;
        frame.This = target ? TValue(target) : TValue();
        frame.StackBase = FStack.size();
        TInterpreter(*this, frame).Execute();
        if (FStack.size() > frame.StackBase)
            FStack.resize(frame.StackBase);
    }
    if (FEntries == 0 &&
        (FHeap.AllocatedSinceCollect() > kCollectThreshold || FHeap.BytesSinceCollect() > FCollectStep))
        Collect();
}

TValue TMachine::Call(const TValue& function, const TValue& self, TArgs args) {
    return CallWithBase(function, self, args, nullptr);
}

TValue TMachine::CallWithBase(const TValue& function, const TValue& self, TArgs args, TObject* baseProto) {
    TObject* f = function.ObjectOrNull();
    if (!f || !f->IsFunction())
        return TValue();
    TEntry entry(*this);
    TNesting depth(*this, "calls");
    if (auto* script = f->AsScriptFunction())
        return CallScript(script, self, args, baseProto);
    if (auto* native = f->AsNativeFunction())
        return native->CallHandler()(*this, self, args);
    return TValue();
}

TValue TMachine::CallScript(TScriptFunction* function, const TValue& self, TArgs args, TObject* baseProto) {
    TFrame frame;
    frame.Code = function->Body;
    frame.Constants = function->Constants;
    // Room for the activation object too: one allocation for the whole chain.
    frame.Scope.reserve(function->Scope.size() + 1);
    frame.Scope.assign(function->Scope.begin(), function->Scope.end());
    frame.Timeline = frame.Target = function->Target;
    frame.This = self;
    frame.Callee = function;
    frame.StackBase = FStack.size();

    TObject* activation = FHeap.Make<TObject>(nullptr);
    frame.Scope.push_back(activation);
    frame.Locals = activation;
    if (baseProto)
        frame.Super = FHeap.Make<TSuperObject>(self, baseProto);

    const TFunctionShape& shape = function->Shape();
    const uint16_t flags = shape.Version2 ? shape.Flags : 0;
    ChargeElements(args.size());
    // A DefineFunction2 function that suppresses arguments and does not preload them has
    // no way to reach the object, so none is made.
    const bool argumentsReachable =
        !shape.Version2 || (flags & ffPreloadArguments) || !(flags & ffSuppressArguments);
    TArrayObject* arguments = argumentsReachable ? MakeArguments(function, args) : nullptr;

    if (shape.Version2) {
        frame.Registers.resize(std::max<size_t>(shape.RegisterCount, 1));
        size_t next = 1;
        auto preload = [&](uint16_t flag, auto value) {
            if ((flags & flag) && next < frame.Registers.size())
                frame.Registers[next++] = value();
        };
        TClipObject* timeline = ClipOf(function->Target);
        preload(ffPreloadThis, [&] { return self; });
        preload(ffPreloadArguments, [&] { return TValue(arguments); });
        preload(ffPreloadSuper, [&] { return frame.Super ? TValue(frame.Super) : TValue(); });
        preload(ffPreloadRoot, [&] { return timeline ? TValue(timeline->RootClip()) : TValue(); });
        preload(ffPreloadParent,
                [&] { return timeline && timeline->ParentClip() ? TValue(timeline->ParentClip()) : TValue(); });
        preload(ffPreloadGlobal, [&] { return TValue(FGlobal); });
        if (!(flags & (ffPreloadArguments | ffSuppressArguments)))
            activation->Define("arguments", TValue(arguments));
        if (flags & ffSuppressThis)
            frame.This = TValue();
        if (flags & ffSuppressSuper)
            frame.Super = nullptr;
    } else {
        frame.Registers.resize(4);
        activation->Define("arguments", TValue(arguments));
    }
    for (size_t i = 0; i < shape.Parameters.size(); ++i) {
        const TParameter& p = shape.Parameters[i];
        TValue value = i < args.size() ? args[i] : TValue();
        if (shape.Version2 && p.Register != 0) {
            if (p.Register < frame.Registers.size())
                frame.Registers[p.Register] = std::move(value);
        } else {
            activation->Define(p.Name, std::move(value));
        }
    }

    struct TRunning {
        TScriptFunction*& Slot;
        TScriptFunction* Outer;
        ~TRunning() { Slot = Outer; }
    } running{FRunningFunction, FRunningFunction};
    FRunningFunction = function;
    TValue result = TInterpreter(*this, frame).Execute();
    if (FStack.size() > frame.StackBase)
        FStack.resize(frame.StackBase);
    return result;
}

TArrayObject* TMachine::MakeArguments(TScriptFunction* function, TArgs args) {
    TArrayObject* arguments = NewArray(std::vector<TValue>(args.begin(), args.end()));
    arguments->Define("callee", TValue(function), pfDontEnum);
    // caller: the script function this call came from, null from a frame's script.
    arguments->Define("caller", FRunningFunction ? TValue(FRunningFunction) : TValue::Null(), pfDontEnum);
    return arguments;
}

TValue TMachine::CallMethod(const TValue& object, const std::string& name, TArgs args) {
    TValue method;
    TObject* holder = nullptr;
    if (TObject* o = object.ObjectOrNull())
        Lookup(o, name, object, method, &holder);
    else
        method = GetMember(object, name);
    return CallWithBase(method, object, args, holder);
}

TObject* TMachine::Construct(const TValue& constructor, TArgs args) {
    TObject* f = constructor.ObjectOrNull();
    if (!f || !f->IsFunction())
        return nullptr;
    TObject* prototype = GetMember(constructor, "prototype").ObjectOrNull();
    if (!prototype)
        prototype = FObjectPrototype;
    if (auto* native = f->AsNativeFunction(); native && native->ConstructHandler()) {
        TEntry entry(*this);
        TNesting depth(*this, "calls");
        return native->ConstructHandler()(*this, prototype, args);
    }
    TObject* made = FHeap.Make<TObject>(prototype);
    made->Define("__constructor__", constructor, pfDontEnum);
    CallWithBase(constructor, TValue(made), args, prototype);
    return made;
}

void TMachine::RegisterClass(const std::string& symbol, const TValue& constructor) {
    TObject* f = constructor.ObjectOrNull();
    if (f && f->IsFunction())
        FRegisteredClasses[symbol] = constructor;
    else
        FRegisteredClasses.erase(symbol);
}

bool TMachine::ConstructRegistered(TObject* clip, const std::string& symbol) {
    auto it = FRegisteredClasses.find(symbol);
    if (!clip || it == FRegisteredClasses.end())
        return false;
    const TValue constructor = it->second;
    TObject* prototype = GetMember(constructor, "prototype").ObjectOrNull();
    if (prototype)
        clip->SetProto(prototype);
    clip->Define("__constructor__", constructor, pfDontEnum);
    CallWithBase(constructor, TValue(clip), {}, prototype);
    return true;
}

// ---- conversions ----

TValue TMachine::ToPrimitive(const TValue& v, THint hint) {
    TObject* o = v.ObjectOrNull();
    if (!o)
        return v;
    // A clip reads as its path, as in trace(clip); one that was removed, as the empty string.
    if (auto* clip = ClipOf(o))
        return clip->OnStage() ? clip->DotPath() : std::string();
    if (hint == THint::Default)
        hint = dynamic_cast<TDateObject*>(o) ? THint::String : THint::Number;
    const char* order[2] = {"valueOf", "toString"};
    if (hint == THint::String)
        std::swap(order[0], order[1]);
    for (const char* name : order) {
        TValue method;
        if (Lookup(o, name, v, method) && method.IsObject() && method.AsObject()->IsFunction()) {
            TValue result = Call(method, v, {});
            if (result.IsPrimitive())
                return result;
        }
    }
    return std::string(o->IsFunction() ? "[type Function]" : "[type Object]");
}

double TMachine::ToNumber(const TValue& v) {
    if (v.IsObject())
        return PrimitiveToNumber(ToPrimitive(v, THint::Number), FSwfVersion);
    return PrimitiveToNumber(v, FSwfVersion);
}

std::string TMachine::ToString(const TValue& v) {
    // The text is copied out of the shared string: charged by its length.
    std::string s = PrimitiveToString(v.IsObject() ? ToPrimitive(v, THint::String) : v, FSwfVersion);
    ChargeBytes(s.size());
    return s;
}

TObject* TMachine::ToObject(const TValue& v) {
    switch (v.Kind()) {
    case TValueKind::Object: return v.AsObject();
    case TValueKind::String: return FHeap.Make<TBoxObject>(FStringPrototype, v);
    case TValueKind::Number: return FHeap.Make<TBoxObject>(FNumberPrototype, v);
    case TValueKind::Boolean: return FHeap.Make<TBoxObject>(FBooleanPrototype, v);
    default: return nullptr;
    }
}

std::string TMachine::TypeOf(const TValue& v) const {
    if (v.IsObject())
        return v.AsObject()->TypeOf();
    return PrimitiveTypeName(v.Kind());
}

// ---- members ----

bool TMachine::Lookup(TObject* o, const std::string& name, const TValue& self, TValue& out, TObject** holder) {
    // Compared as a view: its length first, so most names cost no byte comparison.
    if (std::string_view(name) == "__proto__" && o) {
        out = o->Proto() ? TValue(o->Proto()) : TValue();
        if (holder)
            *holder = o;
        return o->Proto() != nullptr;
    }
    // Scripts can make prototype cycles; a chain this long is one.
    for (int depth = 0; o && depth < kMaxCallDepth; ++depth, o = o->Proto()) {
        if (o->GetOwn(*this, name, self, out)) {
            if (holder)
                *holder = o;
            return true;
        }
    }
    return false;
}

bool TMachine::LookupMember(TObject* o, const std::string& name, const TValue& self, TValue& out,
                            TObject** holder) {
    if (Lookup(o, name, self, out, holder))
        return true;
    if (!ResolveEverDefined() || std::string_view(name) == "__resolve")
        return false;
    TValue resolve;
    if (!Lookup(o, "__resolve", self, resolve) || !resolve.IsObject() || !resolve.AsObject()->IsFunction())
        return false;
    const TValue missing[] = {TValue(name)};
    out = Call(resolve, self, missing);
    return true;
}

bool TMachine::HasProperty(TObject* o, const std::string& name) {
    for (int depth = 0; o && depth < kMaxCallDepth; ++depth, o = o->Proto())
        if (o->HasOwn(name))
            return true;
    return false;
}

TValue TMachine::GetMember(const TValue& object, const std::string& name) {
    TValue out;
    switch (object.Kind()) {
    case TValueKind::Object: Lookup(object.AsObject(), name, object, out); break;
    case TValueKind::String:
        if (std::string_view(name) == "length") {
            ChargeBytes(object.AsString().size());  // counting characters reads it whole
            return static_cast<double>(Utf8Length(object.AsString()));
        }
        Lookup(FStringPrototype, name, object, out);
        break;
    case TValueKind::Number: Lookup(FNumberPrototype, name, object, out); break;
    case TValueKind::Boolean: Lookup(FBooleanPrototype, name, object, out); break;
    default: break;
    }
    return out;
}

void TMachine::SetMember(const TValue& object, const std::string& name, const TValue& value) {
    TObject* o = object.ObjectOrNull();
    if (!o)
        return;
    if (std::string_view(name) == "__proto__") {
        if (value.IsObject() || value.IsNull())
            o->SetProto(value.ObjectOrNull());
        return;
    }
    TValue stored = value;
    if (TWatch* watch = o->FindWatch(name); watch && !watch->Active) {
        // The watcher sees the old and new values and decides what is stored. It may
        // unwatch or watch again while it runs, so it is looked up anew afterwards.
        TValue callback = watch->Callback;
        TValue userData = watch->UserData;
        watch->Active = true;
        struct TReset {
            TObject* Object;
            const std::string& Name;
            ~TReset() {
                if (TWatch* w = Object->FindWatch(Name))
                    w->Active = false;
            }
        } reset{o, name};
        TValue old = GetMember(object, name);
        TValue args[] = {TValue(name), old, value, userData};
        stored = Call(callback, object, args);
    }
    if (!o->HasOwn(name)) {
        // A setter made by addProperty on a prototype applies to its instances.
        TObject* p = o->Proto();
        for (int depth = 0; p && depth < kMaxCallDepth; ++depth, p = p->Proto()) {
            const TProperty* property = p->FindOwn(name);
            if (property && (property->Setter || property->Getter)) {
                if (property->Setter) {
                    TValue args[] = {stored};
                    Call(TValue(property->Setter), object, args);
                }
                return;
            }
        }
    }
    o->SetOwn(*this, name, stored);
}

bool TMachine::InstanceOf(const TValue& v, TObject* constructor) {
    TObject* o = v.ObjectOrNull();
    if (!o || !constructor)
        return false;
    TObject* prototype = GetMember(TValue(constructor), "prototype").ObjectOrNull();
    if (!prototype)
        return false;
    TObject* p = o->Proto();
    for (int depth = 0; p && depth < kMaxCallDepth; ++depth, p = p->Proto()) {
        Charge(1);
        if (p == prototype)
            return true;
        if (const TProperty* interfaces = p->FindOwn(kInterfacesKey)) {
            if (auto* list = dynamic_cast<TArrayObject*>(interfaces->Value.ObjectOrNull())) {
                // A copy: reading prototype may run a getter that changes the list.
                std::vector<TValue> items = list->Items();
                for (const TValue& i : items) {
                    Charge(1);
                    if (i.IsObject() && GetMember(i, "prototype").ObjectOrNull() == prototype)
                        return true;
                }
            }
        }
    }
    return false;
}

// ---- factories ----

TObject* TMachine::NewObject() { return FHeap.Make<TObject>(FObjectPrototype); }

TArrayObject* TMachine::NewArray(std::vector<TValue> items) {
    Account(items.size() * sizeof(TValue));
    auto* array = FHeap.Make<TArrayObject>(FArrayPrototype);
    array->Items() = std::move(items);
    return array;
}

TNativeFunction* TMachine::NewFunction(TNativeCall call, TNativeConstruct construct) {
    return FHeap.Make<TNativeFunction>(FFunctionPrototype, std::move(call), std::move(construct));
}

TNativeFunction* TMachine::DefineMethod(TObject* on, const std::string& name, TNativeCall call) {
    TNativeFunction* f = NewFunction(std::move(call));
    on->Define(name, TValue(f), pfDontEnum);
    return f;
}

TNativeFunction* TMachine::DefineClass(const std::string& name, TObject* prototype, TNativeCall call,
                                       TNativeConstruct construct) {
    TNativeFunction* f = NewFunction(std::move(call), std::move(construct));
    f->Define("prototype", TValue(prototype), pfDontEnum | pfDontDelete);
    prototype->Define("constructor", TValue(f), pfDontEnum);
    FGlobal->Define(name, TValue(f), pfDontEnum);
    return f;
}

// ---- timers ----

int TMachine::AddInterval(TValue target, std::string method, std::vector<TValue> args, double periodMs) {
    return AddTimer(std::move(target), std::move(method), std::move(args), periodMs, false);
}

int TMachine::AddTimeout(TValue target, std::string method, std::vector<TValue> args, double delayMs) {
    return AddTimer(std::move(target), std::move(method), std::move(args), delayMs, true);
}

int TMachine::AddTimer(TValue target, std::string method, std::vector<TValue> args, double periodMs, bool once) {
    if (FIntervals.size() >= kMaxIntervals)
        return 0;
    ChargeElements(args.size());
    Account(sizeof(TInterval) + method.size() + args.size() * sizeof(TValue));
    // Shorter periods than a millisecond, or none, fire at every chance.
    double period = std::isnan(periodMs) || periodMs < 1 ? 1 : periodMs;
    int id = FNextIntervalId++;
    FIntervals[id] = TInterval{std::move(target), std::move(method), std::move(args), period,
                               FClock.NowUtcMs() + period, once};
    return id;
}

bool TMachine::ClearInterval(int id) { return FIntervals.erase(id) > 0; }

void TMachine::RunIntervals() {
    const double now = FClock.NowUtcMs();
    // Ids first: a timer's call may set or clear timers, its own among them.
    std::vector<int> ids;
    for (const auto& [id, interval] : FIntervals)
        if (interval.DueMs <= now)
            ids.push_back(id);
    for (int id : ids) {
        auto it = FIntervals.find(id);
        if (it == FIntervals.end() || it->second.DueMs > now)
            continue;
        if (!FrameLeft())
            return;
        it->second.DueMs = now + it->second.PeriodMs;
        // Copies: the call may clear the timer. They are reached from FIntervals or not
        // used again once the call is over, so no collection can miss them. A timeout ends
        // before its call, so a call that throws or sets a new timeout still runs once.
        TValue target = it->second.Target;
        std::string method = it->second.Method;
        std::vector<TValue> args = it->second.Args;
        if (it->second.Once)
            FIntervals.erase(it);
        try {
            if (method.empty())
                Call(target, TValue(), args);
            else
                CallMethod(target, method, args);
        } catch (const TScriptError& e) {
            Log("interval " + std::to_string(id) + ": " + e.what());
        }
    }
}

// ---- garbage ----

void TMachine::MarkRoots(TTracer& tracer) {
    for (TObject* root : {FGlobal, FObjectPrototype, FFunctionPrototype, FArrayPrototype, FStringPrototype,
                          FNumberPrototype, FBooleanPrototype, FDatePrototype, FMovieClipPrototype})
        tracer.Mark(root);
    for (const TValue& v : FStack)
        tracer.Mark(v);
    for (auto& [symbol, constructor] : FRegisteredClasses)
        tracer.Mark(constructor);
    for (auto& [id, interval] : FIntervals) {
        tracer.Mark(interval.Target);
        for (const TValue& v : interval.Args)
            tracer.Mark(v);
    }
}

void TMachine::Collect() {
    if (Running())
        return;
    FHeap.Collect([this](TTracer& tracer) { MarkRoots(tracer); });
}

bool TMachine::CollectDue() const {
    // Relative to what survived the last collection, so that a large live heap is not
    // walked over and over for a little garbage.
    return FCollectStep == 0 || FHeap.BytesSinceCollect() > std::max(FCollectStep, FHeap.BytesAtCollect() / 2);
}

void TMachine::CollectBetweenFrames() {
    const size_t step = std::max(std::min(FCollectStep, kFrameGarbageStep), FHeap.BytesAtCollect() / 2);
    if (FCollectStep == 0 || FHeap.BytesSinceCollect() > step) Collect();
}

void TMachine::CollectDuring(const TFrame& frame, const TValue& returned) {
    FHeap.Collect([&](TTracer& tracer) {
        MarkRoots(tracer);
        for (const TValue& v : frame.Registers)
            tracer.Mark(v);
        for (TObject* o : frame.Scope)
            tracer.Mark(o);
        for (const TWithScope& with : frame.Withs)
            tracer.Mark(with.Object);
        for (TObject* o : {frame.Locals, frame.Timeline, frame.Target, static_cast<TObject*>(frame.Callee),
                           frame.Super})
            tracer.Mark(o);
        tracer.Mark(frame.This);
        tracer.Mark(returned);
    });
}

}  // namespace quorlin::avm1
