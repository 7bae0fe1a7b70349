// Scripts written to break the machine: built-ins whose input changes under them, deep
// nesting on a small stack, huge strings copied about, and work that one action hides.
// Each ends in a result or a clear error, quickly and in modest memory.
#include "ScriptHarness.h"

#include "player/avm1/Array.h"

#include <pthread.h>

using namespace quorlin::avm1;
using namespace quorlin::avm1::test;

namespace {

using TBytes = std::vector<uint8_t>;

class Hostile : public TScriptTest {
protected:
    // The message of the error that stops the script, or "" when it ends normally.
    std::string ErrorOf(const TBytes& bytes) {
        try {
            FMachine.Run(bytes, FRoot);
        } catch (const TScriptError& e) {
            return e.what();
        }
        return "";
    }
    std::string ErrorOf(const TActionAssembler& a) { return ErrorOf(a.Assemble()); }
};

// a = [5, 4, 3, 2, 1]
void MakeArray(TActionAssembler& a) {
    a.Push({S("a"), I(1), I(2), I(3), I(4), I(5), I(5)}).Op(ActionCode::InitArray).Op(ActionCode::SetVariable);
}

// A function body that empties a, and with refill pushes 100 strings back, so that the
// array's storage moves: what a built-in still holds of the old storage is gone.
TActionAssembler Shrink(bool refill) {
    TActionAssembler b;
    b.Push({S("a")}).Op(ActionCode::GetVariable).Push({S("length"), I(0)}).Op(ActionCode::SetMember);
    if (!refill)
        return b;
    b.Push({S("i"), I(0)}).Op(ActionCode::DefineLocal);
    b.Label("fill").Push({S("junk"), I(1), S("a")}).Op(ActionCode::GetVariable).Push({S("push")});
    b.Op(ActionCode::CallMethod).Op(ActionCode::Pop);
    b.Push({S("i"), S("i")}).Op(ActionCode::GetVariable).Op(ActionCode::Increment).Op(ActionCode::DefineLocal);
    b.Push({S("i")}).Op(ActionCode::GetVariable).Push({I(100)}).Op(ActionCode::Less2).If("fill");
    return b;
}

// o = {}; o[method] = function () { Shrink; return value; }
void Saboteur(TActionAssembler& a, const std::string& method, TPushValue value, bool refill) {
    TActionAssembler body = Shrink(refill);
    body.Push({value}).Op(ActionCode::Return);
    a.Push({S("o"), I(0)}).Op(ActionCode::InitObject).Op(ActionCode::SetVariable);
    a.Push({S("o")}).Op(ActionCode::GetVariable).Push({S(method)}).DefineFunction("", {}, body);
    a.Op(ActionCode::SetMember);
}

// Calls a.method(o, last) and leaves the result on the stack.
void CallWithSaboteur(TActionAssembler& a, const std::string& method, int last) {
    a.Push({I(last), S("o")}).Op(ActionCode::GetVariable).Push({I(2), S("a")}).Op(ActionCode::GetVariable);
    a.Push({S(method)}).Op(ActionCode::CallMethod);
}

// Runs f on a thread with a 1 MB stack, a Windows main thread's. The sanitizers make
// every frame larger, so they get more.
std::string OnSmallStack(const std::function<std::string()>& f) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr size_t StackSize = size_t{4} << 20;
#else
    constexpr size_t StackSize = size_t{1} << 20;
#endif
    struct TJob {
        const std::function<std::string()>* F;
        std::string Result;
    } job{&f, {}};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, StackSize);
    pthread_t thread;
    int rc = pthread_create(
        &thread, &attr,
        [](void* p) -> void* {
            auto* j = static_cast<TJob*>(p);
            j->Result = (*j->F)();
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(rc, 0);
    if (rc == 0)
        pthread_join(thread, nullptr);
    return job.Result;
}

// Raw bytes of depth Try blocks, each the try body of the one around it; the innermost
// sets a variable. A catch variable named e, no catch or finally bodies.
TBytes NestedTries(size_t depth) {
    const TBytes inner = {0x96, 0x08, 0x00, 0x00, 'd', 'e', 'e', 'p', 0x00, 0x05, 0x01, 0x1D};
    constexpr size_t Header = 12;  // 0x8F, length, flags, three sizes, "e\0"
    TBytes out;
    for (size_t level = 0; level < depth; ++level) {
        size_t body = (depth - 1 - level) * Header + inner.size();
        out.insert(out.end(), {0x8F, 0x09, 0x00, 0x01, uint8_t(body), uint8_t(body >> 8), 0, 0, 0, 0, 'e', 0x00});
    }
    out.insert(out.end(), inner.begin(), inner.end());
    return out;
}

// depth With blocks on the string "w", one inside the other, around a variable read.
TBytes NestedWiths(size_t depth) {
    const TBytes inner = {0x96, 0x03, 0x00, 0x00, 'x', 0x00, 0x1C, 0x17};  // push "x", GetVariable, Pop
    constexpr size_t Header = 11;  // push "w" (6 bytes), With (5 bytes)
    TBytes out;
    for (size_t level = 0; level < depth; ++level) {
        size_t body = (depth - 1 - level) * Header + inner.size();
        out.insert(out.end(), {0x96, 0x03, 0x00, 0x00, 'w', 0x00, 0x94, 0x02, 0x00, uint8_t(body), uint8_t(body >> 8)});
    }
    out.insert(out.end(), inner.begin(), inner.end());
    return out;
}

}  // namespace

TEST_F(Hostile, BuiltinsSurviveTheirArrayChangingUnderThem) {
    // Each case empties and refills a while the built-in works on it; the built-in
    // keeps to the elements it started with.
    struct Case {
        const char* name;
        std::function<void(TActionAssembler&)> call;  // leaves the result on the stack
        const char* result;
    };
    const Case cases[] = {
        {"sort with a compare function",
         [](TActionAssembler& a) {
             TActionAssembler compare = Shrink(true);
             compare.Push({S("x")}).Op(ActionCode::GetVariable).Push({S("y")}).Op(ActionCode::GetVariable);
             compare.Op(ActionCode::Subtract).Op(ActionCode::Return);
             a.DefineFunction("", {"x", "y"}, compare).Push({I(1), S("a")}).Op(ActionCode::GetVariable);
             a.Push({S("sort")}).Op(ActionCode::CallMethod);
         },
         "1,2,3,4,5"},
        {"sort by a toString",
         [](TActionAssembler& a) {
             Saboteur(a, "toString", S("o"), true);
             a.Push({S("a")}).Op(ActionCode::GetVariable).Push({I(2), S("o")}).Op(ActionCode::GetVariable);
             a.Op(ActionCode::SetMember);  // a[2] = o
             a.Push({I(0), S("a")}).Op(ActionCode::GetVariable).Push({S("sort")}).Op(ActionCode::CallMethod);
         },
         "1,2,4,5,o"},
        {"sortOn a key with a toString",
         [](TActionAssembler& a) {
             // a = [{k: "b"}, {k: o}, {k: "a"}]; a.sortOn("k")
             Saboteur(a, "toString", S("c"), true);
             a.Push({S("a"), S("k"), S("a"), I(1)}).Op(ActionCode::InitObject).Push({S("k"), S("o")});
             a.Op(ActionCode::GetVariable).Push({I(1)}).Op(ActionCode::InitObject).Push({S("k"), S("b"), I(1)});
             a.Op(ActionCode::InitObject).Push({I(3)}).Op(ActionCode::InitArray).Op(ActionCode::SetVariable);
             a.Push({S("k"), I(1), S("a")}).Op(ActionCode::GetVariable).Push({S("sortOn")}).Op(ActionCode::CallMethod);
         },
         "[object Object],[object Object],[object Object]"},
        {"slice with a valueOf", [](TActionAssembler& a) {
             Saboteur(a, "valueOf", I(0), false);
             CallWithSaboteur(a, "slice", 5);
         },
         ""},
        {"splice with a valueOf", [](TActionAssembler& a) {
             Saboteur(a, "valueOf", I(3), false);
             CallWithSaboteur(a, "splice", 5);
         },
         ""},
    };
    for (const Case& c : cases) {
        TActionAssembler a;
        MakeArray(a);
        a.Push({S("result")});
        c.call(a);
        a.Op(ActionCode::SetVariable);
        std::string error = ErrorOf(a);
        EXPECT_EQ(error, "") << c.name;
        EXPECT_EQ(FMachine.ToString(Var("result")), c.result) << c.name;
    }

    // ASSetPropFlags(t, [o, "q"], 1), where o's toString refills the names array.
    TActionAssembler a;
    a.Push({S("t"), S("p"), I(1), S("q"), I(2), I(2)}).Op(ActionCode::InitObject).Op(ActionCode::SetVariable);
    Saboteur(a, "toString", S("p"), true);
    a.Push({S("a"), S("q"), S("o")}).Op(ActionCode::GetVariable).Push({I(2)}).Op(ActionCode::InitArray);
    a.Op(ActionCode::SetVariable);
    a.Push({I(1), S("a")}).Op(ActionCode::GetVariable).Push({S("t")}).Op(ActionCode::GetVariable);
    a.Push({I(3), S("ASSetPropFlags")}).Op(ActionCode::CallFunction).Op(ActionCode::Pop);
    for (const char* name : {"p", "q"}) {
        a.Push({S(std::string("hidden_") + name), S(name), I(1), S("t")}).Op(ActionCode::GetVariable);
        a.Push({S("isPropertyEnumerable")}).Op(ActionCode::CallMethod).Op(ActionCode::Not).Op(ActionCode::SetVariable);
    }
    EXPECT_EQ(ErrorOf(a), "");
    EXPECT_EQ(Show(Var("hidden_p")), "boolean true");
    EXPECT_EQ(Show(Var("hidden_q")), "boolean true");
}

TEST_F(Hostile, NestingIsCountedOnASmallStack) {
    // Nested try blocks recurse on the C++ stack: past the limit they stop the script.
    std::string tries = OnSmallStack([&] { return ErrorOf(NestedTries(3000)); });
    EXPECT_NE(tries.find("try blocks nested deeper than 256"), std::string::npos) << tries;
    EXPECT_TRUE(Var("deep").IsUndefined());
    EXPECT_EQ(OnSmallStack([&] { return ErrorOf(NestedTries(200)); }), "");
    EXPECT_EQ(Show(Var("deep")), "boolean true");

    // With blocks count toward the same limit.
    std::string withs = ErrorOf(NestedWiths(4000));
    EXPECT_NE(withs.find("with blocks nested deeper than 256"), std::string::npos) << withs;
    EXPECT_EQ(ErrorOf(NestedWiths(250)), "");

    // The deepest calls allowed fit a 1 MB stack too; so do try blocks inside them.
    // function f(n) { try { if (n > 0) f(n - 1); } }
    TActionAssembler body;
    quorlin::swf::TTryBlock block;
    block.TryBody.Push({S("n")}).Op(ActionCode::GetVariable).Push({I(0)}).Op(ActionCode::Greater).Op(ActionCode::Not);
    block.TryBody.If("done").Push({S("n")}).Op(ActionCode::GetVariable).Op(ActionCode::Decrement);
    block.TryBody.Push({I(1), S("f")}).Op(ActionCode::CallFunction).Op(ActionCode::Pop).Label("done");
    block.CatchName = "e";
    body.Try(block);
    TActionAssembler calls;
    calls.DefineFunction("f", {"n"}, body).Push({I(1000), I(1), S("f")}).Op(ActionCode::CallFunction);
    std::string mixed = OnSmallStack([&] { return ErrorOf(calls); });
    EXPECT_NE(mixed.find("nested deeper than 256"), std::string::npos) << mixed;
    EXPECT_EQ(Eval([](TActionAssembler& a) { a.Push({S("fine")}); }), "string fine");
}

TEST_F(Hostile, HugeStringsAreSharedNotCopied) {
    // s = "x" doubled to 16 MB, then pushed and duplicated until the stack is full. The
    // doubling is charged by the byte, so this one gets a larger budget.
    FMachine.SetInstructionBudget(4000000);
    TActionAssembler a;
    a.Push({S("s"), S("x")}).Op(ActionCode::SetVariable);
    a.Push({S("n"), I(0)}).Op(ActionCode::SetVariable);
    a.Label("double").Push({S("s"), S("s")}).Op(ActionCode::GetVariable).Push({S("s")}).Op(ActionCode::GetVariable);
    a.Op(ActionCode::Add2).Op(ActionCode::SetVariable);
    a.Push({S("n"), S("n")}).Op(ActionCode::GetVariable).Op(ActionCode::Increment).Op(ActionCode::SetVariable);
    a.Push({S("n")}).Op(ActionCode::GetVariable).Push({I(24)}).Op(ActionCode::Less2).If("double");
    a.Push({S("s")}).Op(ActionCode::GetVariable);
    a.Label("copy").Op(ActionCode::PushDuplicate).Jump("copy");
    std::string error = ErrorOf(a);
    EXPECT_NE(error.find("stack grew past"), std::string::npos) << error;
    EXPECT_EQ(FMachine.ToNumber(FMachine.GetMember(Var("s"), "length")), 16777216.0);
    EXPECT_LT(TStringData::LiveBytes(), size_t{64} << 20);
}

namespace {

// s = "x" doubled times times.
void Doubled(TActionAssembler& a, const std::string& name, int times) {
    a.Push({S(name), S("x")}).Op(ActionCode::SetVariable);
    for (int i = 0; i < times; ++i) {
        a.Push({S(name), S(name)}).Op(ActionCode::GetVariable).Op(ActionCode::PushDuplicate).Op(ActionCode::Add2);
        a.Op(ActionCode::SetVariable);
    }
}

// Leaves a new Array(n) on the stack.
void NewArray(TActionAssembler& a, int n) {
    a.Push({I(n), I(1), S("Array")}).Op(ActionCode::NewObject);
}

}  // namespace

TEST_F(Hostile, WorkIsChargedInProportionToItsData) {
    // Each loop does a lot of work in a few actions; charged for that work, it stops on
    // the budget long before a million such actions would have run.
    FMachine.SetTimeLimitMs(600000);  // the budget is under test, not the machine's speed
    struct Case {
        const char* name;
        std::function<void(TActionAssembler&)> setup, step;
    };
    const Case cases[] = {
        {"s + s of 8 MB",
         [](TActionAssembler& a) { Doubled(a, "s", 23); },
         [](TActionAssembler& a) {
             a.Push({S("s")}).Op(ActionCode::GetVariable).Op(ActionCode::PushDuplicate).Op(ActionCode::Add2);
             a.Op(ActionCode::Pop);
         }},
        {"sort of 2^20 elements",
         [](TActionAssembler& a) {
             a.Push({S("a")});
             NewArray(a, 1 << 20);
             a.Op(ActionCode::SetVariable);
         },
         [](TActionAssembler& a) {
             a.Push({I(0), S("a")}).Op(ActionCode::GetVariable).Push({S("sort")}).Op(ActionCode::CallMethod);
             a.Op(ActionCode::Pop);
         }},
        {"join of 2^20 elements",
         [](TActionAssembler& a) {
             a.Push({S("a")});
             NewArray(a, 1 << 20);
             a.Op(ActionCode::SetVariable);
         },
         [](TActionAssembler& a) {
             a.Push({I(0), S("a")}).Op(ActionCode::GetVariable).Push({S("join")}).Op(ActionCode::CallMethod);
             a.Op(ActionCode::Pop);
         }},
        {"escape of 4 MB",
         [](TActionAssembler& a) { Doubled(a, "s", 22); },
         [](TActionAssembler& a) {
             a.Push({S("s"), I(1), S("escape")}).Op(ActionCode::CallFunction).Op(ActionCode::Pop);
         }},
        {"apply with 2^20 arguments, recursing",
         [](TActionAssembler& a) {
             // function f() { f.apply(null, big); }
             TActionAssembler body;
             body.Push({S("big")}).Op(ActionCode::GetVariable).Push({Null(), I(2), S("f")});
             body.Op(ActionCode::GetVariable).Push({S("apply")}).Op(ActionCode::CallMethod);
             a.DefineFunction("f", {}, body).Push({S("big")});
             NewArray(a, 1 << 20);
             a.Op(ActionCode::SetVariable);
         },
         [](TActionAssembler& a) { a.Push({I(0), S("f")}).Op(ActionCode::CallFunction).Op(ActionCode::Pop); }},
        {"charAt of 8 MB",
         [](TActionAssembler& a) { Doubled(a, "s", 23); },
         [](TActionAssembler& a) {
             a.Push({I(0), I(1), S("s")}).Op(ActionCode::GetVariable).Push({S("charAt")}).Op(ActionCode::CallMethod);
             a.Op(ActionCode::Pop);
         }},
    };
    for (const Case& c : cases) {
        TActionAssembler a;
        c.setup(a);
        a.Label("loop");
        c.step(a);
        a.Jump("loop");
        std::string error = ErrorOf(a);
        EXPECT_NE(error.find("budget of 1000000 actions"), std::string::npos) << c.name << ": " << error;
        Run(TActionAssembler().Push({S("s"), I(0)}).Op(ActionCode::SetVariable).Push({S("a"), I(0)}).Op(
            ActionCode::SetVariable));
    }
}

TEST_F(Hostile, WalksOfScopesAndPrototypesAreCharged) {
    // 250 with blocks around an endless loop of variable reads.
    TBytes withs = NestedWiths(250);
    // The innermost body: push "x", GetVariable, Pop, then jump back to the push.
    withs.insert(withs.end(), {0x99, 0x02, 0x00, 0xF3, 0xFF});  // back 13 bytes
    for (size_t level = 0; level < 250; ++level) {
        size_t at = level * 11 + 9;  // the With's size field
        size_t size = withs[at] | withs[at + 1] << 8;
        withs[at] = uint8_t(size + 5);
        withs[at + 1] = uint8_t((size + 5) >> 8);
    }
    FMachine.SetTimeLimitMs(600000);  // the budget is under test, not the machine's speed
    std::string error = ErrorOf(withs);
    EXPECT_NE(error.find("budget"), std::string::npos) << error;

    // instanceof over a prototype chain that loops, each link with 2^16 interfaces.
    FMachine.SetInstructionBudget(3000000);
    TActionAssembler a;
    a.DefineFunction("C", {}, TActionAssembler()).DefineFunction("I", {}, TActionAssembler());
    a.Push({S("p"), S("C")}).Op(ActionCode::GetVariable).Push({S("prototype")}).Op(ActionCode::GetMember);
    a.Op(ActionCode::SetVariable);
    a.Push({S("p")}).Op(ActionCode::GetVariable).Push({S("__proto__"), S("p")}).Op(ActionCode::GetVariable);
    a.Op(ActionCode::SetMember);  // C.prototype.__proto__ = C.prototype
    a.Push({S("n"), I(1 << 16)}).Op(ActionCode::SetVariable);
    a.Label("push").Push({S("I")}).Op(ActionCode::GetVariable);
    a.Push({S("n"), S("n")}).Op(ActionCode::GetVariable).Op(ActionCode::Decrement).StoreRegister(0);
    a.Op(ActionCode::SetVariable).Push({R(0)}).If("push");
    a.Push({I(1 << 16), S("C")}).Op(ActionCode::GetVariable).Op(ActionCode::ImplementsOp);
    a.Push({S("x"), I(0), S("C")}).Op(ActionCode::NewObject).Op(ActionCode::SetVariable);
    a.Push({S("never"), S("x")}).Op(ActionCode::GetVariable).Push({S("Object")}).Op(ActionCode::GetVariable);
    a.Op(ActionCode::InstanceOf).Op(ActionCode::SetVariable);
    error = ErrorOf(a);
    EXPECT_NE(error.find("budget"), std::string::npos) << error;
    EXPECT_TRUE(Var("never").IsUndefined());
    EXPECT_EQ(Show(Var("n")), "number 0");
}

TEST_F(Hostile, WallClockLimitStopsWhatTheBudgetDoesNot) {
    FMachine.SetInstructionBudget(uint64_t{1} << 50);
    FMachine.SetTimeLimitMs(30);
    TActionAssembler loop;
    loop.Label("top").Jump("top");
    std::string error = ErrorOf(loop);
    EXPECT_NE(error.find("ran longer than 30 ms"), std::string::npos) << error;
    EXPECT_EQ(Eval([](TActionAssembler& a) { a.Push({S("next run is fine")}); }), "string next run is fine");

    // Within a frame the time is shared: once it is up, the frame's other scripts stop
    // at once; after the frame, runs have their own time again.
    FMachine.BeginFrame();
    error = ErrorOf(loop);
    EXPECT_NE(error.find("this frame's scripts ran longer than 30 ms"), std::string::npos) << error;
    EXPECT_FALSE(FMachine.FrameLeft());
    error = ErrorOf(TActionAssembler().Push({S("late"), B(true)}).Op(ActionCode::SetVariable));
    EXPECT_NE(error.find("ran longer than 30 ms"), std::string::npos) << error;
    EXPECT_TRUE(Var("late").IsUndefined());
    FMachine.EndFrame();
    EXPECT_EQ(Eval([](TActionAssembler& a) { a.Push({S("between frames")}); }), "string between frames");
}

TEST_F(Hostile, AConstantPoolInALoopIsReadOnce) {
    // 2,000 rounds of a pool of 10,000 strings and a function that captures it, each
    // function kept.
    std::vector<std::string> strings;
    for (int i = 0; i < 10000; ++i) strings.push_back(std::to_string(i % 10));
    TActionAssembler a;
    a.Push({S("kept"), I(0)}).Op(ActionCode::InitArray).Op(ActionCode::SetVariable);
    a.Push({S("n"), I(2000)}).Op(ActionCode::SetVariable);
    a.Label("top").ConstantPool(strings);
    a.DefineFunction("", {}, TActionAssembler()).Push({I(1), S("kept")}).Op(ActionCode::GetVariable);
    a.Push({S("push")}).Op(ActionCode::CallMethod).Op(ActionCode::Pop);
    a.Push({S("n"), S("n")}).Op(ActionCode::GetVariable).Op(ActionCode::Decrement).StoreRegister(0);
    a.Op(ActionCode::SetVariable).Push({R(0)}).If("top");
    size_t before = TStringData::LiveBytes();
    EXPECT_EQ(ErrorOf(a), "");
    EXPECT_EQ(Show(Var("n")), "number 0");
    EXPECT_LT(int64_t(TStringData::LiveBytes()) - int64_t(before), int64_t(4) << 20);
}

TEST_F(Hostile, ScriptMemoryHasALimit) {
    FMachine.SetMemoryLimit(size_t(32) << 20);
    // Memory is what this test is about: a loaded machine must not end a script on time first.
    FMachine.SetTimeLimitMs(600000);
    // kept = []; while (true) kept.push(new Array(1048576));
    TActionAssembler a;
    a.Push({S("kept"), I(0)}).Op(ActionCode::InitArray).Op(ActionCode::SetVariable);
    a.Label("top");
    NewArray(a, 1 << 20);
    a.Push({I(1), S("kept")}).Op(ActionCode::GetVariable).Push({S("push")}).Op(ActionCode::CallMethod);
    a.Op(ActionCode::Pop).Jump("top");
    std::string error = ErrorOf(a);
    EXPECT_NE(error.find("objects and strings passed 32 MB"), std::string::npos) << error;
    EXPECT_LT(FMachine.AccountedBytes(), size_t(80) << 20);

    // Once the script lets go of them, the collection at the frame's end frees them.
    Run(TActionAssembler().Push({S("kept"), I(0)}).Op(ActionCode::SetVariable));
    FMachine.Collect();
    EXPECT_LT(FMachine.AccountedBytes(), size_t(1) << 20);
    EXPECT_EQ(Eval([](TActionAssembler& a) {
                  NewArray(a, 1000);
                  a.Push({S("length")}).Op(ActionCode::GetMember);
              }),
              "number 1000");

    // Arrays dropped as fast as they are made are collected while the loop runs: 40 of
    // them, a gigabyte in all, stay under a limit that six would pass.
    FMachine.SetMemoryLimit(size_t(128) << 20);
    FMachine.SetInstructionBudget(20000000);
    TActionAssembler churn;
    churn.Push({S("n"), I(40)}).Op(ActionCode::SetVariable);
    churn.Label("top").Push({S("x")});
    NewArray(churn, 1 << 20);
    churn.Op(ActionCode::SetVariable);
    churn.Push({S("n"), S("n")}).Op(ActionCode::GetVariable).Op(ActionCode::Decrement).StoreRegister(0);
    churn.Op(ActionCode::SetVariable).Push({R(0)}).If("top");
    EXPECT_EQ(ErrorOf(churn), "");
    EXPECT_EQ(Show(Var("n")), "number 0");
    EXPECT_LT(FMachine.AccountedBytes(), size_t(128) << 20);
}

TEST_F(Hostile, CollectingBetweenActionsKeepsWhatTheFrameReaches) {
    // Collected before every action the outermost frame runs: what registers, the stack,
    // with blocks, variables and functions hold must all survive.
    FMachine.SetCollectStep(0);
    TActionAssembler inc;  // function (x) { return x + 1; }
    inc.Push({S("x")}).Op(ActionCode::GetVariable).Push({I(1)}).Op(ActionCode::Add2).Op(ActionCode::Return);
    TActionAssembler a;
    a.DefineFunction("inc", {"x"}, inc);
    // r1 = {a: 1}; arr = [r1]; nothing else holds r1's object but the register.
    a.Push({S("a"), I(1), I(1)}).Op(ActionCode::InitObject).StoreRegister(1).Op(ActionCode::Pop);
    a.Push({R(1), I(1)}).Op(ActionCode::InitArray).Push({S("arr")}).Op(ActionCode::StackSwap).Op(ActionCode::SetVariable);
    // with (r1) { a = inc(a); }, the object pushed a few actions before the with reads it.
    TActionAssembler body;
    body.Push({S("a"), S("a")}).Op(ActionCode::GetVariable).Push({I(1), S("inc")}).Op(ActionCode::CallFunction);
    body.Op(ActionCode::SetVariable);
    a.Push({R(1)}).Op(ActionCode::PushDuplicate).Op(ActionCode::Pop).With(body);
    // 200 objects made in a loop, each kept by the array; garbage strings between.
    a.Push({S("i"), I(0)}).Op(ActionCode::SetVariable);
    a.Label("top").Push({S("k"), S("i")}).Op(ActionCode::GetVariable).Push({I(1)}).Op(ActionCode::InitObject);
    a.Push({I(1), S("arr")}).Op(ActionCode::GetVariable).Push({S("push")}).Op(ActionCode::CallMethod).Op(ActionCode::Pop);
    a.Push({S("junk"), I(0)}).Op(ActionCode::InitArray).Op(ActionCode::SetVariable);
    a.Push({S("i"), S("i")}).Op(ActionCode::GetVariable).Op(ActionCode::Increment).Op(ActionCode::SetVariable);
    a.Push({S("i")}).Op(ActionCode::GetVariable).Push({I(200)}).Op(ActionCode::Less2).If("top");
    a.Push({S("fromRegister"), R(1), S("a")}).Op(ActionCode::GetMember).Op(ActionCode::SetVariable);
    a.Push({S("last"), S("arr")}).Op(ActionCode::GetVariable).Push({I(200)}).Op(ActionCode::GetMember);
    a.Push({S("k")}).Op(ActionCode::GetMember).Op(ActionCode::SetVariable);
    a.Push({S("called"), I(41), I(1), S("inc")}).Op(ActionCode::CallFunction).Op(ActionCode::SetVariable);
    EXPECT_EQ(ErrorOf(a), "");
    EXPECT_EQ(Show(Var("fromRegister")), "number 2");
    EXPECT_EQ(Show(Var("last")), "number 199");
    EXPECT_EQ(Show(Var("called")), "number 42");
    EXPECT_EQ(FMachine.ToString(FMachine.GetMember(Var("arr"), "length")), "201");
}
