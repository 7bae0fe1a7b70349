// Functions, closures, prototypes, exceptions, with and enumeration, as compiled
// ActionScript 2 arranges them.
#include "ScriptHarness.h"

#include <algorithm>

using namespace quorlin::avm1;
using namespace quorlin::avm1::test;
namespace Flag = quorlin::swf::Function2Flag;

namespace {

using Functions = TScriptTest;

// name = value of the expression the caller pushed after name.
void Set(TActionAssembler& a, const std::string& name, std::vector<TPushValue> values, ActionCode op) {
    values.insert(values.begin(), S(name));
    a.Push(values).Op(op).Op(ActionCode::SetVariable);
}

}  // namespace

TEST_F(Functions, Function2KeepsParametersInRegisters) {
    quorlin::swf::TFunction2 add("add", Flag::kSuppressThis | Flag::kSuppressArguments | Flag::kSuppressSuper);
    uint8_t ra = add.Param("a"), rb = add.Param("b");
    add.Body.Push({R(ra), R(rb)}).Op(ActionCode::Subtract).Op(ActionCode::Return);
    TActionAssembler a;
    a.DefineFunction2(add);
    Set(a, "result", {I(3), I(10), I(2), S("add")}, ActionCode::CallFunction);  // add(10, 3)
    Set(a, "missing", {I(10), I(1), S("add")}, ActionCode::CallFunction);       // add(10): b undefined
    Run(a);
    EXPECT_EQ(Show(Var("result")), "number 7");
    EXPECT_EQ(Show(Var("missing")), "number NaN");
    // Register parameters are no variables of the call.
    EXPECT_TRUE(Var("a").IsUndefined());
}

TEST_F(Functions, Function2PreloadsThisArgumentsRootAndGlobal) {
    quorlin::swf::TFunction2 probe("", Flag::kPreloadThis | Flag::kPreloadArguments | Flag::kPreloadRoot |
                                           Flag::kPreloadGlobal);
    auto& body = probe.Body;
    // seen = [this.tag, arguments.length, _root === _level0, typeof _global.Math]
    body.Push({R(probe.Register("_global")), S("Math")}).Op(ActionCode::GetMember).Op(ActionCode::TypeOf);
    body.Push({R(probe.Register("_root")), S("_level0")}).Op(ActionCode::GetVariable).Op(ActionCode::StrictEquals);
    body.Push({R(probe.Register("arguments")), S("length")}).Op(ActionCode::GetMember);
    body.Push({R(probe.Register("this")), S("tag")}).Op(ActionCode::GetMember);
    body.Push({I(4)}).Op(ActionCode::InitArray).Op(ActionCode::Return);

    TActionAssembler a;
    a.Push({S("o"), S("tag"), S("mine"), I(1)}).Op(ActionCode::InitObject).Op(ActionCode::SetVariable);
    a.Push({S("o")}).Op(ActionCode::GetVariable).Push({S("probe")}).DefineFunction2(probe).Op(ActionCode::SetMember);
    a.Push({S("seen"), I(30), I(20), I(10), I(3), S("o")}).Op(ActionCode::GetVariable);
    a.Push({S("probe")}).Op(ActionCode::CallMethod).Op(ActionCode::SetVariable);
    Run(a);
    EXPECT_EQ(FMachine.ToString(Var("seen")), "mine,3,true,object");
}

TEST_F(Functions, ClosuresKeepTheirOwnActivation) {
    // function makeCounter() { var n = 0; return function () { n = n + 1; return n; }; }
    TActionAssembler inner;
    inner.Push({S("n"), S("n")}).Op(ActionCode::GetVariable).Push({I(1)}).Op(ActionCode::Add2);
    inner.Op(ActionCode::SetVariable).Push({S("n")}).Op(ActionCode::GetVariable).Op(ActionCode::Return);
    TActionAssembler make;
    make.Push({S("n"), I(0)}).Op(ActionCode::DefineLocal).DefineFunction("", {}, inner).Op(ActionCode::Return);

    TActionAssembler a;
    a.DefineFunction("makeCounter", {}, make);
    Set(a, "c1", {I(0), S("makeCounter")}, ActionCode::CallFunction);
    Set(a, "c2", {I(0), S("makeCounter")}, ActionCode::CallFunction);
    for (int i = 0; i < 2; ++i)
        a.Push({I(0), S("c1")}).Op(ActionCode::CallFunction).Op(ActionCode::Pop);
    Set(a, "r1", {I(0), S("c1")}, ActionCode::CallFunction);
    Set(a, "r2", {I(0), S("c2")}, ActionCode::CallFunction);
    Run(a);
    EXPECT_EQ(Show(Var("r1")), "number 3");
    EXPECT_EQ(Show(Var("r2")), "number 1");
    EXPECT_TRUE(Var("n").IsUndefined());
}

TEST_F(Functions, ArgumentsNameTheCalleeAndTheCaller) {
    // function who() { return arguments.caller; }  function outer() { return who(); }
    TActionAssembler who;
    who.Push({S("arguments")}).Op(ActionCode::GetVariable).Push({S("caller")}).Op(ActionCode::GetMember);
    who.Op(ActionCode::Return);
    TActionAssembler outer;
    outer.Push({I(0), S("who")}).Op(ActionCode::CallFunction).Op(ActionCode::Return);
    TActionAssembler a;
    a.DefineFunction("who", {}, who).DefineFunction("outer", {}, outer);
    a.Push({S("fromOuter"), I(0), S("outer")}).Op(ActionCode::CallFunction);
    a.Push({S("outer")}).Op(ActionCode::GetVariable).Op(ActionCode::StrictEquals).Op(ActionCode::SetVariable);
    Set(a, "fromFrame", {I(0), S("who")}, ActionCode::CallFunction);
    // After the calls the running function is the frame's again: no caller.
    Set(a, "again", {I(0), S("who")}, ActionCode::CallFunction);
    Run(a);
    EXPECT_EQ(Show(Var("fromOuter")), "boolean true");
    EXPECT_EQ(Show(Var("fromFrame")), "null null");
    EXPECT_EQ(Show(Var("again")), "null null");
}

TEST_F(Functions, FunctionsOutliveTheBlockThatDefinedThem) {
    // A later frame calls a closure that an earlier block made; a collection in
    // between must keep its body bytes, its scope and its constant pool.
    TActionAssembler inner;  // reads the pool of the block that defined it
    inner.Push({TPushValue::Constant(0), TPushValue::Constant(0)}).Op(ActionCode::GetVariable);
    inner.Op(ActionCode::Increment).Op(ActionCode::SetVariable);
    inner.Push({TPushValue::Constant(0)}).Op(ActionCode::GetVariable).Op(ActionCode::Return);
    TActionAssembler make;
    make.Push({S("n"), I(10)}).Op(ActionCode::DefineLocal).DefineFunction("", {}, inner).Op(ActionCode::Return);
    TActionAssembler first;
    first.ConstantPool({"n"}).DefineFunction("make", {}, make).Push({S("counter"), I(0), S("make")}).Op(ActionCode::CallFunction);
    first.Op(ActionCode::SetVariable);
    Run(first);
    FMachine.Collect();
    TActionAssembler later;
    later.Push({I(0), S("counter")}).Op(ActionCode::CallFunction).Op(ActionCode::Pop);
    later.Push({S("seen"), I(0), S("counter")}).Op(ActionCode::CallFunction).Op(ActionCode::SetVariable);
    Run(later);
    FMachine.Collect();
    Run(later);
    EXPECT_EQ(Show(Var("seen")), "number 14");
}

TEST_F(Functions, UndeclaredNamesLandOnTheTimelineLocalsDoNot) {
    // function f(p) { leaked = p; var kept = 2; } f(1);
    TActionAssembler body;
    body.Push({S("leaked"), S("p")}).Op(ActionCode::GetVariable).Op(ActionCode::SetVariable);
    body.Push({S("kept"), I(2)}).Op(ActionCode::DefineLocal);
    TActionAssembler a;
    a.DefineFunction("f", {"p"}, body).Push({I(1), I(1), S("f")}).Op(ActionCode::CallFunction).Op(ActionCode::Pop);
    Run(a);
    EXPECT_EQ(Show(Var("leaked")), "number 1");
    EXPECT_TRUE(Var("kept").IsUndefined());
    EXPECT_TRUE(Var("p").IsUndefined());
}

TEST_F(Functions, CallAndApplyChooseThis) {
    // function f(x, y) { return this.v + x + y; }
    TActionAssembler body;
    body.Push({S("this")}).Op(ActionCode::GetVariable).Push({S("v")}).Op(ActionCode::GetMember);
    body.Push({S("x")}).Op(ActionCode::GetVariable).Op(ActionCode::Add2);
    body.Push({S("y")}).Op(ActionCode::GetVariable).Op(ActionCode::Add2).Op(ActionCode::Return);
    TActionAssembler a;
    a.DefineFunction("f", {"x", "y"}, body);
    a.Push({S("o"), S("v"), S("o:"), I(1)}).Op(ActionCode::InitObject).Op(ActionCode::SetVariable);
    // viaCall = f.call(o, 1, 2); viaApply = f.apply(o, [3, 4])
    a.Push({S("viaCall"), I(2), I(1), S("o")}).Op(ActionCode::GetVariable).Push({I(3), S("f")});
    a.Op(ActionCode::GetVariable).Push({S("call")}).Op(ActionCode::CallMethod).Op(ActionCode::SetVariable);
    a.Push({S("viaApply"), I(4), I(3), I(2)}).Op(ActionCode::InitArray).Push({S("o")}).Op(ActionCode::GetVariable);
    a.Push({I(2), S("f")}).Op(ActionCode::GetVariable).Push({S("apply")}).Op(ActionCode::CallMethod);
    a.Op(ActionCode::SetVariable);
    Run(a);
    EXPECT_EQ(Show(Var("viaCall")), "string o:12");
    EXPECT_EQ(Show(Var("viaApply")), "string o:34");
}

TEST_F(Functions, PrototypesExtendsSuperAndInstanceOf) {
    // function Animal(name) { this.name = name; }
    TActionAssembler animal;
    animal.Push({S("this")}).Op(ActionCode::GetVariable).Push({S("name"), S("name")});
    animal.Op(ActionCode::GetVariable).Op(ActionCode::SetMember);
    // Animal.prototype.speak = function () { return this.name + " speaks"; }
    TActionAssembler speak;
    speak.Push({S("this")}).Op(ActionCode::GetVariable).Push({S("name")}).Op(ActionCode::GetMember);
    speak.Push({S(" speaks")}).Op(ActionCode::Add2).Op(ActionCode::Return);
    // function Dog(name) { super(name); }
    quorlin::swf::TFunction2 dog("Dog", Flag::kPreloadSuper | Flag::kSuppressArguments);
    uint8_t name = dog.Param("name");
    dog.Body.Push({R(name), I(1), R(dog.Register("super")), Undef()}).Op(ActionCode::CallMethod).Op(ActionCode::Pop);
    // Dog.prototype.speak = function () { return super.speak() + " loudly"; }
    quorlin::swf::TFunction2 loud("", Flag::kPreloadSuper | Flag::kSuppressArguments);
    loud.Body.Push({I(0), R(loud.Register("super")), S("speak")}).Op(ActionCode::CallMethod);
    loud.Body.Push({S(" loudly")}).Op(ActionCode::Add2).Op(ActionCode::Return);

    TActionAssembler a;
    a.DefineFunction("Animal", {"name"}, animal);
    a.Push({S("Animal")}).Op(ActionCode::GetVariable).Push({S("prototype")}).Op(ActionCode::GetMember);
    a.Push({S("speak")}).DefineFunction("", {}, speak).Op(ActionCode::SetMember);
    a.DefineFunction2(dog);
    a.Push({S("Dog")}).Op(ActionCode::GetVariable).Push({S("Animal")}).Op(ActionCode::GetVariable);
    a.Op(ActionCode::Extends);
    a.Push({S("Dog")}).Op(ActionCode::GetVariable).Push({S("prototype")}).Op(ActionCode::GetMember);
    a.Push({S("speak")}).DefineFunction2(loud).Op(ActionCode::SetMember);
    Set(a, "d", {S("Rex"), I(1), S("Dog")}, ActionCode::NewObject);
    a.Push({S("said"), I(0), S("d")}).Op(ActionCode::GetVariable).Push({S("speak")});
    a.Op(ActionCode::CallMethod).Op(ActionCode::SetVariable);
    auto instanceOf = [&](const char* result, std::vector<TPushValue> make, const char* ctor) {
        a.Push({S(result)}).Push(make);
        if (make.size() == 1)
            a.Op(ActionCode::GetVariable);
        else
            a.Op(ActionCode::NewObject);
        a.Push({S(ctor)}).Op(ActionCode::GetVariable).Op(ActionCode::InstanceOf).Op(ActionCode::SetVariable);
    };
    instanceOf("dogIsAnimal", {S("d")}, "Animal");
    instanceOf("dogIsDog", {S("d")}, "Dog");
    instanceOf("dogIsArray", {S("d")}, "Array");
    instanceOf("animalIsDog", {S("x"), I(1), S("Animal")}, "Dog");
    Run(a);
    EXPECT_EQ(Show(Var("said")), "string Rex speaks loudly");
    EXPECT_EQ(Show(Var("dogIsAnimal")), "boolean true");
    EXPECT_EQ(Show(Var("dogIsDog")), "boolean true");
    EXPECT_EQ(Show(Var("dogIsArray")), "boolean false");
    EXPECT_EQ(Show(Var("animalIsDog")), "boolean false");
}

TEST_F(Functions, TryCatchFinallyAndThrowsAcrossCalls) {
    // function fail() { throw "boom"; }
    TActionAssembler fail;
    fail.Push({S("boom")}).Op(ActionCode::Throw);
    quorlin::swf::TTryBlock block;
    block.TryBody.Push({I(0), S("fail")}).Op(ActionCode::CallFunction).Push({S("notReached"), B(true)});
    block.TryBody.Op(ActionCode::SetVariable);
    block.CatchBody.emplace().Push({S("caught"), S("e")}).Op(ActionCode::GetVariable).Op(ActionCode::SetVariable);
    block.CatchName = "e";
    block.FinallyBody.emplace().Push({S("cleaned"), B(true)}).Op(ActionCode::SetVariable);
    TActionAssembler a;
    a.DefineFunction("fail", {}, fail).Try(block).Push({S("after"), B(true)}).Op(ActionCode::SetVariable);
    Run(a);
    EXPECT_EQ(Show(Var("caught")), "string boom");
    EXPECT_EQ(Show(Var("cleaned")), "boolean true");
    EXPECT_EQ(Show(Var("after")), "boolean true");
    EXPECT_TRUE(Var("notReached").IsUndefined());

    // Uncaught, the value stops the script; finally still runs on the way out.
    quorlin::swf::TTryBlock bare;
    bare.TryBody.Push({S("lost")}).Op(ActionCode::Throw);
    bare.FinallyBody.emplace().Push({S("finally"), B(true)}).Op(ActionCode::SetVariable);
    TActionAssembler b;
    b.Try(bare).Push({S("afterBare"), B(true)}).Op(ActionCode::SetVariable);
    try {
        Run(b);
        FAIL() << "an uncaught throw must stop the script";
    } catch (const TScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("uncaught exception lost"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Show(Var("finally")), "boolean true");
    EXPECT_TRUE(Var("afterBare").IsUndefined());

    // throw new Error("bad time") reaches the caller with its message.
    TActionAssembler c;
    c.Push({S("bad time"), I(1), S("Error")}).Op(ActionCode::NewObject).Op(ActionCode::Throw);
    try {
        Run(c);
        FAIL() << "the Error must stop the script";
    } catch (const TScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("uncaught exception bad time"), std::string::npos) << e.what();
    }
}

TEST_F(Functions, AThrowReachingTheHostIsAScriptError) {
    // o.toString = function () { throw "no text"; }; the host converts o.
    TActionAssembler body;
    body.Push({S("no text")}).Op(ActionCode::Throw);
    TActionAssembler a;
    a.Push({S("o"), I(0)}).Op(ActionCode::InitObject).Op(ActionCode::SetVariable);
    a.Push({S("o")}).Op(ActionCode::GetVariable).Push({S("toString")}).DefineFunction("", {}, body);
    a.Op(ActionCode::SetMember);
    Run(a);
    EXPECT_THROW(FMachine.ToString(Var("o")), TScriptError);
    EXPECT_EQ(Eval([](TActionAssembler& a) { a.Push({S("next")}); }), "string next");
}

TEST_F(Functions, WithPutsAnObjectOnTheScopeChain) {
    // o = {x: 5}; with (o) { seen = x; x = 7; } outside = x;
    TActionAssembler body;
    body.Push({S("seen"), S("x")}).Op(ActionCode::GetVariable).Op(ActionCode::SetVariable);
    body.Push({S("x"), I(7)}).Op(ActionCode::SetVariable);
    TActionAssembler a;
    a.Push({S("o"), S("x"), I(5), I(1)}).Op(ActionCode::InitObject).Op(ActionCode::SetVariable);
    a.Push({S("o")}).Op(ActionCode::GetVariable).With(body);
    a.Push({S("outside"), S("x")}).Op(ActionCode::GetVariable).Op(ActionCode::SetVariable);
    Run(a);
    EXPECT_EQ(Show(Var("seen")), "number 5");
    EXPECT_EQ(Show(FMachine.GetMember(Var("o"), "x")), "number 7");
    EXPECT_TRUE(Var("outside").IsUndefined());
    EXPECT_TRUE(Var("seen").IsNumber());
}

TEST_F(Functions, EnumerationSkipsDontEnumNames) {
    // o = {a: 1, b: 2, c: 3}; ASSetPropFlags(o, "b", 1); for (k in o) s += k;
    TActionAssembler a;
    a.Push({S("o"), S("a"), I(1), S("b"), I(2), S("c"), I(3), I(3)}).Op(ActionCode::InitObject);
    a.Op(ActionCode::SetVariable);
    a.Push({I(1), S("b"), S("o")}).Op(ActionCode::GetVariable).Push({I(3), S("ASSetPropFlags")});
    a.Op(ActionCode::CallFunction).Op(ActionCode::Pop);
    a.Push({S("s"), S("")}).Op(ActionCode::SetVariable);
    a.Push({S("o")}).Op(ActionCode::GetVariable).Op(ActionCode::Enumerate2);
    a.Label("loop").StoreRegister(0).Push({Null()}).Op(ActionCode::Equals2).If("done");
    a.Push({S("s"), S("s")}).Op(ActionCode::GetVariable).Push({R(0)}).Op(ActionCode::Add2).Op(ActionCode::SetVariable);
    a.Jump("loop").Label("done");
    Run(a);
    std::string s = FMachine.ToString(Var("s"));
    std::sort(s.begin(), s.end());
    EXPECT_EQ(s, "ac");
}

TEST_F(Functions, WatchDecidesWhatAnAssignmentStores) {
    // function w(name, old, nv, data) { trace(name+":"+old+">"+nv+":"+data); this.x = 99; return nv * 2; }
    TActionAssembler body;
    body.Push({S("name")}).Op(ActionCode::GetVariable).Push({S(":")}).Op(ActionCode::Add2);
    body.Push({S("old")}).Op(ActionCode::GetVariable).Op(ActionCode::Add2).Push({S(">")}).Op(ActionCode::Add2);
    body.Push({S("nv")}).Op(ActionCode::GetVariable).Op(ActionCode::Add2).Push({S(":")}).Op(ActionCode::Add2);
    body.Push({S("data")}).Op(ActionCode::GetVariable).Op(ActionCode::Add2).Op(ActionCode::Trace);
    // Assigning the watched name inside the watcher does not call it again.
    body.Push({S("this")}).Op(ActionCode::GetVariable).Push({S("x"), I(99)}).Op(ActionCode::SetMember);
    body.Push({S("nv")}).Op(ActionCode::GetVariable).Push({I(2)}).Op(ActionCode::Multiply).Op(ActionCode::Return);

    TActionAssembler a;
    a.Push({S("o"), S("x"), I(1), I(1)}).Op(ActionCode::InitObject).Op(ActionCode::SetVariable);
    a.DefineFunction("w", {"name", "old", "nv", "data"}, body);
    // trace(o.watch("x", w, "u")); o.x = 5; trace(o.x);
    a.Push({S("u"), S("w")}).Op(ActionCode::GetVariable).Push({S("x"), I(3), S("o")}).Op(ActionCode::GetVariable);
    a.Push({S("watch")}).Op(ActionCode::CallMethod).Op(ActionCode::Trace);
    a.Push({S("o")}).Op(ActionCode::GetVariable).Push({S("x"), I(5)}).Op(ActionCode::SetMember);
    a.Push({S("o")}).Op(ActionCode::GetVariable).Push({S("x")}).Op(ActionCode::GetMember).Op(ActionCode::Trace);
    // trace(o.unwatch("x")); trace(o.unwatch("x")); o.x = 7; trace(o.x); trace(o.watch("y", 3));
    for (int i = 0; i < 2; ++i) {
        a.Push({S("x"), I(1), S("o")}).Op(ActionCode::GetVariable);
        a.Push({S("unwatch")}).Op(ActionCode::CallMethod).Op(ActionCode::Trace);
    }
    a.Push({S("o")}).Op(ActionCode::GetVariable).Push({S("x"), I(7)}).Op(ActionCode::SetMember);
    a.Push({S("o")}).Op(ActionCode::GetVariable).Push({S("x")}).Op(ActionCode::GetMember).Op(ActionCode::Trace);
    a.Push({I(3), S("y"), I(2), S("o")}).Op(ActionCode::GetVariable);
    a.Push({S("watch")}).Op(ActionCode::CallMethod).Op(ActionCode::Trace);
    Run(a);
    const std::vector<std::string> expected = {"true", "x:1>5:u", "10", "true", "false", "7", "false"};
    EXPECT_EQ(FTraces, expected);
}

TEST_F(Functions, AssigningAVariableKeepsEveryRuleOfAMemberWrite) {
    // A variable the timeline holds as a plain value is written in place; every other kind of
    // holder must still see the write as a member write would make it.
    FRoot->Define("fixed", 1.0, pfReadOnly);
    TTestClip* clip = FRoot->AddChild("mc");
    TActionAssembler twice;  // function twice(name, old, nv) { return nv * 2; }
    twice.Push({S("nv")}).Op(ActionCode::GetVariable).Push({I(2)}).Op(ActionCode::Multiply).Op(ActionCode::Return);
    TActionAssembler seven;  // function seven() { return 7; }
    seven.Push({I(7)}).Op(ActionCode::Return);
    TActionAssembler keep;  // function keep(v) { seen = v; }
    keep.Push({S("seen"), S("v")}).Op(ActionCode::GetVariable).Op(ActionCode::SetVariable);
    TActionAssembler a;
    a.DefineFunction("twice", {"name", "old", "nv"}, twice);
    a.DefineFunction("seven", {}, seven);
    a.DefineFunction("keep", {"v"}, keep);
    // plain = 1; plain = 2; fixed = 2;
    a.Push({S("plain"), I(1)}).Op(ActionCode::SetVariable).Push({S("plain"), I(2)}).Op(ActionCode::SetVariable);
    a.Push({S("fixed"), I(2)}).Op(ActionCode::SetVariable);
    // watched = 1; this.watch("watched", twice); watched = 5;
    a.Push({S("watched"), I(1)}).Op(ActionCode::SetVariable);
    a.Push({S("twice")}).Op(ActionCode::GetVariable).Push({S("watched"), I(2), S("this")}).Op(ActionCode::GetVariable);
    a.Push({S("watch")}).Op(ActionCode::CallMethod).Op(ActionCode::Pop);
    a.Push({S("watched"), I(5)}).Op(ActionCode::SetVariable);
    // this.addProperty("p", seven, keep); p = 3;
    a.Push({S("keep")}).Op(ActionCode::GetVariable).Push({S("seven")}).Op(ActionCode::GetVariable);
    a.Push({S("p"), I(3), S("this")}).Op(ActionCode::GetVariable).Push({S("addProperty")});
    a.Op(ActionCode::CallMethod).Op(ActionCode::Pop).Push({S("p"), I(3)}).Op(ActionCode::SetVariable);
    // list = [1, 2, 3]; o = {own: 1}; with (mc) { _x = 5; } with (list) { length = 1; } with (o) { own = 2; }
    a.Push({S("list"), I(3), I(2), I(1), I(3)}).Op(ActionCode::InitArray).Op(ActionCode::SetVariable);
    a.Push({S("o"), S("own"), I(1), I(1)}).Op(ActionCode::InitObject).Op(ActionCode::SetVariable);
    TActionAssembler moveClip, cutList, setOwn;
    moveClip.Push({S("_x"), I(5)}).Op(ActionCode::SetVariable);
    cutList.Push({S("length"), I(1)}).Op(ActionCode::SetVariable);
    setOwn.Push({S("own"), I(2)}).Op(ActionCode::SetVariable);
    a.Push({S("mc")}).Op(ActionCode::GetVariable).With(moveClip);
    a.Push({S("list")}).Op(ActionCode::GetVariable).With(cutList);
    a.Push({S("o")}).Op(ActionCode::GetVariable).With(setOwn);
    Run(a);

    const std::pair<std::string, TValue> expected[] = {
        {"plain", 2.0}, {"fixed", 1.0}, {"watched", 10.0}, {"seen", 3.0}, {"p", 7.0}, {"own", TValue()},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(FMachine.ToString(Var(name)), FMachine.ToString(value)) << name;
    EXPECT_EQ(FMachine.ToString(clip->GetProperty(quorlin::swf::PropertyIndex::X)), "5");
    EXPECT_EQ(FMachine.ToString(FMachine.GetMember(Var("list"), "length")), "1");
    EXPECT_EQ(FMachine.ToString(FMachine.GetMember(Var("o"), "own")), "2");
}

TEST_F(Functions, NamesIgnoreCaseUpToSwf6) {
    // myVar = 1; o = {Foo: 2}; o.FOO = 3; trace(MYVAR); trace(o.foo); trace(math.PI > 3);
    // and the first name for..in gives on o.
    for (int version : {6, 7}) {
        FMachine.SetSwfVersion(version);
        FTraces.clear();
        TActionAssembler a;
        a.Push({S("myVar"), I(1)}).Op(ActionCode::SetVariable);
        a.Push({S("o"), S("Foo"), I(2), I(1)}).Op(ActionCode::InitObject).Op(ActionCode::SetVariable);
        a.Push({S("o")}).Op(ActionCode::GetVariable).Push({S("FOO"), I(3)}).Op(ActionCode::SetMember);
        a.Push({S("MYVAR")}).Op(ActionCode::GetVariable).Op(ActionCode::Trace);
        a.Push({S("o")}).Op(ActionCode::GetVariable).Push({S("foo")}).Op(ActionCode::GetMember).Op(ActionCode::Trace);
        a.Push({S("math")}).Op(ActionCode::GetVariable).Push({S("PI")}).Op(ActionCode::GetMember);
        a.Push({I(3)}).Op(ActionCode::Greater).Op(ActionCode::Trace);
        // The property keeps the spelling it was made with.
        a.Push({S("o")}).Op(ActionCode::GetVariable).Op(ActionCode::Enumerate2).Op(ActionCode::Trace);
        Run(a);
        if (version == 6)
            EXPECT_EQ(FTraces, (std::vector<std::string>{"1", "3", "true", "Foo"}));
        else
            EXPECT_EQ(FTraces, (std::vector<std::string>{"undefined", "undefined", "undefined", "FOO"}));
        FMachine.SetMember(TValue(FRoot), "o", TValue());
        FMachine.SetMember(TValue(FRoot), "myVar", TValue());
    }
}

TEST_F(Functions, ResolveAnswersForMissingMembersAndMethods) {
    // o = {here: 1}; o.__resolve = function (name) { return function () { return "called " + name; }; };
    TActionAssembler called;
    called.Push({S("called "), S("name")}).Op(ActionCode::GetVariable).Op(ActionCode::Add2).Op(ActionCode::Return);
    TActionAssembler resolve;
    resolve.DefineFunction("", {}, called).Op(ActionCode::Return);
    TActionAssembler a;
    a.Push({S("o"), S("here"), I(1), I(1)}).Op(ActionCode::InitObject).Op(ActionCode::SetVariable);
    a.Push({S("o")}).Op(ActionCode::GetVariable).Push({S("__resolve")}).DefineFunction("", {"name"}, resolve);
    a.Op(ActionCode::SetMember);
    // viaCall = o.missing(); here = o.here; viaRead = typeof o.other; inherited = o.toString()
    a.Push({S("viaCall"), I(0), S("o")}).Op(ActionCode::GetVariable).Push({S("missing")}).Op(ActionCode::CallMethod);
    a.Op(ActionCode::SetVariable);
    a.Push({S("here"), S("o")}).Op(ActionCode::GetVariable).Push({S("here")}).Op(ActionCode::GetMember);
    a.Op(ActionCode::SetVariable);
    a.Push({S("viaRead"), S("o")}).Op(ActionCode::GetVariable).Push({S("other")}).Op(ActionCode::GetMember);
    a.Op(ActionCode::TypeOf).Op(ActionCode::SetVariable);
    a.Push({S("inherited"), I(0), S("o")}).Op(ActionCode::GetVariable).Push({S("toString")}).Op(ActionCode::CallMethod);
    a.Op(ActionCode::SetVariable);
    Run(a);
    EXPECT_EQ(Show(Var("viaCall")), "string called missing");
    EXPECT_EQ(Show(Var("here")), "number 1") << "a member that exists is no business of __resolve";
    EXPECT_EQ(Show(Var("viaRead")), "string function");
    EXPECT_EQ(Show(Var("inherited")), "string [object Object]");
    // The player's own reads (event handlers, conversions) do not ask.
    EXPECT_EQ(Text(FMachine.GetMember(Var("o"), "absent")), "undefined");
}

TEST_F(Functions, AFunctionsPrototypeReadsAsIfMadeWithIt) {
    // function f() {} f.tag = 1; trace(f.hasOwnProperty("prototype")); then every own name
    // made enumerable and listed, then f.prototype.constructor == f and new f() instanceof f.
    // The prototype is the first own property whenever it is first touched.
    TActionAssembler a;
    a.DefineFunction("f", {}, TActionAssembler());
    a.Push({S("f")}).Op(ActionCode::GetVariable).Push({S("tag"), I(1)}).Op(ActionCode::SetMember);
    a.Push({S("prototype"), I(1), S("f")}).Op(ActionCode::GetVariable).Push({S("hasOwnProperty")});
    a.Op(ActionCode::CallMethod).Op(ActionCode::Trace);
    a.Push({I(1), I(0), Null(), S("f")}).Op(ActionCode::GetVariable).Push({I(4), S("ASSetPropFlags")});
    a.Op(ActionCode::CallFunction).Op(ActionCode::Pop);
    a.Push({S("s"), S("")}).Op(ActionCode::SetVariable);
    a.Push({S("f")}).Op(ActionCode::GetVariable).Op(ActionCode::Enumerate2);
    a.Label("loop").StoreRegister(0).Push({Null()}).Op(ActionCode::Equals2).If("done");
    a.Push({S("s"), S("s")}).Op(ActionCode::GetVariable).Push({R(0)}).Op(ActionCode::Add2).Push({S(" ")});
    a.Op(ActionCode::Add2).Op(ActionCode::SetVariable).Jump("loop").Label("done");
    a.Push({S("s")}).Op(ActionCode::GetVariable).Op(ActionCode::Trace);
    a.Push({S("f")}).Op(ActionCode::GetVariable).Push({S("prototype")}).Op(ActionCode::GetMember);
    a.Push({S("constructor")}).Op(ActionCode::GetMember).Push({S("f")}).Op(ActionCode::GetVariable);
    a.Op(ActionCode::StrictEquals).Op(ActionCode::Trace);
    a.Push({I(0), S("f")}).Op(ActionCode::NewObject).Push({S("f")}).Op(ActionCode::GetVariable);
    a.Op(ActionCode::InstanceOf).Op(ActionCode::Trace);
    // A fresh function lists no own name until its prototype is flagged enumerable.
    a.DefineFunction("g", {}, TActionAssembler());
    a.Push({S("g")}).Op(ActionCode::GetVariable).Op(ActionCode::Enumerate2);
    a.Push({Null()}).Op(ActionCode::Equals2).Op(ActionCode::Trace);
    a.Push({I(1), I(0), S("prototype"), S("g")}).Op(ActionCode::GetVariable).Push({I(4), S("ASSetPropFlags")});
    a.Op(ActionCode::CallFunction).Op(ActionCode::Pop);
    a.Push({S("g")}).Op(ActionCode::GetVariable).Op(ActionCode::Enumerate2).Op(ActionCode::Trace);
    Run(a);
    const std::vector<std::string> expected = {"true", "tag prototype ", "true", "true", "true", "prototype"};
    EXPECT_EQ(FTraces, expected);
}

TEST_F(Functions, ABlockThatRunsAgainMakesNewFunctionsEachRun) {
    // function add(a) { return a + 1; } if (first == undefined) first = add;
    // same = first == add; sameProto = first.prototype == add.prototype; r = add(1)
    quorlin::swf::TFunction2 add("add", Flag::kSuppressThis | Flag::kSuppressArguments | Flag::kSuppressSuper);
    uint8_t ra = add.Param("a");
    add.Body.Push({R(ra), I(1)}).Op(ActionCode::Add2).Op(ActionCode::Return);
    TActionAssembler a;
    a.DefineFunction2(add);
    a.Push({S("first")}).Op(ActionCode::GetVariable).Push({Undef()}).Op(ActionCode::Equals2).Op(ActionCode::Not);
    a.If("known").Push({S("first"), S("add")}).Op(ActionCode::GetVariable).Op(ActionCode::SetVariable);
    a.Label("known");
    a.Push({S("same"), S("first")}).Op(ActionCode::GetVariable).Push({S("add")}).Op(ActionCode::GetVariable);
    a.Op(ActionCode::StrictEquals).Op(ActionCode::SetVariable);
    a.Push({S("sameProto"), S("first")}).Op(ActionCode::GetVariable).Push({S("prototype")}).Op(ActionCode::GetMember);
    a.Push({S("add")}).Op(ActionCode::GetVariable).Push({S("prototype")}).Op(ActionCode::GetMember);
    a.Op(ActionCode::StrictEquals).Op(ActionCode::SetVariable);
    Set(a, "r", {I(1), I(1), S("add")}, ActionCode::CallFunction);
    const std::vector<uint8_t> block = a.Assemble();
    FMachine.Run(block, FRoot);
    EXPECT_EQ(Show(Var("same")), "boolean true");
    FMachine.Run(block, FRoot);
    EXPECT_EQ(Show(Var("same")), "boolean false");
    EXPECT_EQ(Show(Var("sameProto")), "boolean false");
    EXPECT_EQ(Show(Var("r")), "number 2");
}
