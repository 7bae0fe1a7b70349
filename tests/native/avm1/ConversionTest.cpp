// Conversions, equality, comparison and Add2 as scripts see them in SWF 7.
#include "ScriptHarness.h"

using namespace quorlin::avm1;
using namespace quorlin::avm1::test;

namespace {

// Pushes one value of every kind a script can make.
using TMaker = std::function<void(TActionAssembler&)>;

TMaker Value(TPushValue v) {
    return [v](TActionAssembler& a) { a.Push({v}); };
}
const TMaker EmptyObject = [](TActionAssembler& a) { a.Push({I(0)}).Op(ActionCode::InitObject); };
const TMaker ArrayOfTwo = [](TActionAssembler& a) { a.Push({I(2), I(1), I(2)}).Op(ActionCode::InitArray); };

using Conversions = TScriptTest;

}  // namespace

TEST_F(Conversions, EveryTypeConvertsToNumberStringAndBoolean) {
    struct Case {
        const char* name;
        TMaker make;
        const char* number;
        const char* string;
        const char* boolean;
    };
    const Case cases[] = {
        {"undefined", Value(Undef()), "NaN", "undefined", "false"},
        {"null", Value(Null()), "NaN", "null", "false"},
        {"true", Value(B(true)), "1", "true", "true"},
        {"false", Value(B(false)), "0", "false", "false"},
        {"zero", Value(I(0)), "0", "0", "false"},
        {"NaN", Value(D(NAN)), "NaN", "NaN", "false"},
        {"fraction", Value(D(-2.5)), "-2.5", "-2.5", "true"},
        {"empty string", Value(S("")), "NaN", "", "false"},
        {"string zero", Value(S("0")), "0", "0", "true"},  // non-empty: true from SWF 7 on
        {"string false", Value(S("false")), "NaN", "false", "true"},
        {"numeric string", Value(S(" 42 ")), "42", " 42 ", "true"},
        {"object", EmptyObject, "NaN", "[object Object]", "true"},
        {"array", ArrayOfTwo, "NaN", "1,2", "true"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Eval([&](TActionAssembler& a) { c.make(a); a.Op(ActionCode::ToNumber); }),
                  std::string("number ") + c.number)
            << c.name;
        EXPECT_EQ(Eval([&](TActionAssembler& a) { c.make(a); a.Op(ActionCode::ToString); }),
                  std::string("string ") + c.string)
            << c.name;
        EXPECT_EQ(Eval([&](TActionAssembler& a) { c.make(a); a.Op(ActionCode::Not).Op(ActionCode::Not); }),
                  std::string("boolean ") + c.boolean)
            << c.name;
    }
}

TEST_F(Conversions, EqualityAndComparisonAcrossTypes) {
    struct Case {
        TPushValue a, b;
        ActionCode op;
        const char* result;
    };
    const Case cases[] = {
        {I(1), S("1"), ActionCode::Equals2, "boolean true"},
        {I(1), S("1"), ActionCode::StrictEquals, "boolean false"},
        {Null(), Undef(), ActionCode::Equals2, "boolean true"},
        {Null(), Undef(), ActionCode::StrictEquals, "boolean false"},
        {Null(), I(0), ActionCode::Equals2, "boolean false"},
        {Undef(), I(0), ActionCode::Equals2, "boolean false"},
        {B(true), I(1), ActionCode::Equals2, "boolean true"},
        {B(true), S("true"), ActionCode::Equals2, "boolean false"},  // true is 1, "true" is NaN
        {S("true"), S("true"), ActionCode::Equals2, "boolean true"},
        {S("TRUE"), S("true"), ActionCode::Equals2, "boolean false"},
        {S(""), I(0), ActionCode::Equals2, "boolean false"},          // "" is NaN in SWF 7
        {D(NAN), D(NAN), ActionCode::Equals2, "boolean false"},       // NaN equals nothing, itself included
        {D(NAN), D(NAN), ActionCode::StrictEquals, "boolean false"},
        {D(NAN), I(0), ActionCode::Equals2, "boolean false"},
        {S("abc"), S("abd"), ActionCode::Less2, "boolean true"},
        {S("10"), S("9"), ActionCode::Less2, "boolean true"},         // both strings: by characters
        {I(10), S("9"), ActionCode::Less2, "boolean false"},          // a number: numerically
        {Undef(), I(1), ActionCode::Less2, "undefined undefined"},    // NaN compares to nothing
        {S("a"), I(1), ActionCode::Greater, "undefined undefined"},
        {I(2), I(1), ActionCode::Greater, "boolean true"},
        {Null(), I(1), ActionCode::Less2, "undefined undefined"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval([&](TActionAssembler& a) { a.Push({c.a, c.b}).Op(c.op); }), c.result)
            << c.a.String << c.a.Number << " op " << int(c.op) << ' ' << c.b.String << c.b.Number;
}

TEST_F(Conversions, ObjectsCompareByIdentityAndByTheirPrimitive) {
    // o = {}; o == o, o == {} and an array against the text it joins to.
    TActionAssembler a;
    a.Push({S("o"), I(0)}).Op(ActionCode::InitObject).Op(ActionCode::SetVariable);
    a.Push({S("same"), S("o")}).Op(ActionCode::GetVariable).Push({S("o")}).Op(ActionCode::GetVariable);
    a.Op(ActionCode::Equals2).Op(ActionCode::SetVariable);
    a.Push({S("other"), S("o")}).Op(ActionCode::GetVariable).Push({I(0)}).Op(ActionCode::InitObject);
    a.Op(ActionCode::Equals2).Op(ActionCode::SetVariable);
    a.Push({S("joined"), I(2), I(1), I(2)}).Op(ActionCode::InitArray).Push({S("1,2")});
    a.Op(ActionCode::Equals2).Op(ActionCode::SetVariable);
    Run(a);
    EXPECT_EQ(Show(Var("same")), "boolean true");
    EXPECT_EQ(Show(Var("other")), "boolean false");
    EXPECT_EQ(Show(Var("joined")), "boolean true");
}

TEST_F(Conversions, Add2ConcatenatesWhenEitherSideIsAString) {
    struct Case {
        TMaker a, b;
        const char* result;
    };
    const Case cases[] = {
        {Value(S("1")), Value(I(2)), "string 12"},
        {Value(I(1)), Value(I(2)), "number 3"},
        {Value(I(1)), Value(B(true)), "number 2"},
        {Value(S("a")), Value(Undef()), "string aundefined"},
        {Value(S("a")), Value(Null()), "string anull"},
        {Value(I(1)), Value(Undef()), "number NaN"},
        {Value(D(0.5)), Value(S("")), "string 0.5"},
        {ArrayOfTwo, Value(S("x")), "string 1,2x"},
        {EmptyObject, Value(I(1)), "string [object Object]1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval([&](TActionAssembler& a) { c.a(a); c.b(a); a.Op(ActionCode::Add2); }), c.result);
    // The SWF 4 Add is numeric whatever the operands.
    EXPECT_EQ(Eval([](TActionAssembler& a) { a.Push({S("1"), I(2)}).Op(ActionCode::Add); }), "number 3");
}

TEST_F(Conversions, TypeOfEveryKind) {
    struct Case {
        TMaker make;
        const char* type;
    };
    const Case cases[] = {
        {Value(Undef()), "undefined"}, {Value(Null()), "null"},   {Value(B(true)), "boolean"},
        {Value(I(1)), "number"},       {Value(S("")), "string"},  {EmptyObject, "object"},
        {[](TActionAssembler& a) { a.Push({S("Math")}).Op(ActionCode::GetVariable).Push({S("floor")}).Op(ActionCode::GetMember); },
         "function"},
        {[](TActionAssembler& a) { a.Push({S("this")}).Op(ActionCode::GetVariable); }, "movieclip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval([&](TActionAssembler& a) { c.make(a); a.Op(ActionCode::TypeOf); }),
                  std::string("string ") + c.type);
}

// The rules that changed between versions: undefined and null as numbers and text,
// strings as booleans, and SWF 4's numeric truth values.
TEST_F(Conversions, OlderVersionsConvertByTheirOwnRules) {
    struct Case {
        const char* name;
        std::function<void(TActionAssembler&)> expression;
        const char* swf4;
        const char* swf6;
        const char* swf7;
    };
    auto unary = [](TPushValue v, ActionCode op) {
        return [v, op](TActionAssembler& a) { a.Push({v}).Op(op); };
    };
    auto binary = [](TPushValue x, TPushValue y, ActionCode op) {
        return [x, y, op](TActionAssembler& a) { a.Push({x, y}).Op(op); };
    };
    const Case cases[] = {
        {"Number(undefined)", unary(Undef(), ActionCode::ToNumber), "number 0", "number 0", "number NaN"},
        {"Number(null)", unary(Null(), ActionCode::ToNumber), "number 0", "number 0", "number NaN"},
        {"String(undefined)", unary(Undef(), ActionCode::ToString), "string ", "string ", "string undefined"},
        {"\"a\" + undefined", binary(S("a"), Undef(), ActionCode::Add2), "string a", "string a", "string aundefined"},
        {"undefined + 1", binary(Undef(), I(1), ActionCode::Add2), "number 1", "number 1", "number NaN"},
        {"undefined < 1", binary(Undef(), I(1), ActionCode::Less2), "boolean true", "boolean true",
         "undefined undefined"},
        {"!!\"0\"", [](TActionAssembler& a) { a.Push({S("0")}).Op(ActionCode::Not).Op(ActionCode::Not); },
         "number 0", "boolean false", "boolean true"},
        {"!!\"abc\"", [](TActionAssembler& a) { a.Push({S("abc")}).Op(ActionCode::Not).Op(ActionCode::Not); },
         "number 0", "boolean false", "boolean true"},
        {"!!\"2\"", [](TActionAssembler& a) { a.Push({S("2")}).Op(ActionCode::Not).Op(ActionCode::Not); },
         "number 1", "boolean true", "boolean true"},
        {"1 == 1 (SWF 4)", binary(I(1), I(1), ActionCode::Equals), "number 1", "boolean true", "boolean true"},
        {"\"a\" lt \"b\"", binary(S("a"), S("b"), ActionCode::StringLess), "number 1", "boolean true",
         "boolean true"},
        {"1 and 0", binary(I(1), I(0), ActionCode::And), "number 0", "boolean false", "boolean false"},
        // SWF 4's arithmetic reads what is no number as 0 and has no infinities.
        {"\"abc\" + 1 (SWF 4 Add)", binary(S("abc"), I(1), ActionCode::Add), "number 1", "number NaN",
         "number NaN"},
        {"\"x\" = 0 (SWF 4 Equals)", binary(S("x"), I(0), ActionCode::Equals), "number 1", "boolean false",
         "boolean false"},
        {"1 / 0", binary(I(1), I(0), ActionCode::Divide), "string #ERROR#", "number Infinity", "number Infinity"},
        {"0 / \"z\"", binary(I(0), S("z"), ActionCode::Divide), "string #ERROR#", "number NaN", "number NaN"},
        {"6 / 4", binary(I(6), I(4), ActionCode::Divide), "number 1.5", "number 1.5", "number 1.5"},
    };
    for (int version : {4, 6, 7}) {
        FMachine.SetSwfVersion(version);
        for (const Case& c : cases)
            EXPECT_EQ(Eval(c.expression), version == 4 ? c.swf4 : version == 6 ? c.swf6 : c.swf7)
                << c.name << " in SWF " << version;
    }
}

TEST_F(Conversions, TraceNamesUndefinedInEveryVersion) {
    for (int version : {5, 6, 7}) {
        FMachine.SetSwfVersion(version);
        FTraces.clear();
        TActionAssembler a;
        a.Push({Undef()}).Op(ActionCode::Trace);
        a.Push({S("x"), Undef()}).Op(ActionCode::Add2).Op(ActionCode::Trace);
        Run(a);
        const std::vector<std::string> expected = {"undefined", version >= 7 ? "xundefined" : "x"};
        EXPECT_EQ(FTraces, expected) << "SWF " << version;
    }
}

namespace {

// name = {valueOf: function () { trace(label + ".valueOf"); return value; },
//         toString: function () { trace(label + ".toString"); return text; }}
void DefineProbe(TActionAssembler& a, const std::string& name, const std::string& label, const TMaker& value,
                 TPushValue text) {
    TActionAssembler valueOf, toString;
    valueOf.Push({S(label + ".valueOf")}).Op(ActionCode::Trace);
    value(valueOf);
    valueOf.Op(ActionCode::Return);
    toString.Push({S(label + ".toString")}).Op(ActionCode::Trace).Push({text}).Op(ActionCode::Return);
    a.Push({S(name), S("valueOf")}).DefineFunction("", {}, valueOf).Push({S("toString")}).DefineFunction("", {}, toString);
    a.Push({I(2)}).Op(ActionCode::InitObject).Op(ActionCode::SetVariable);
}

TMaker Read(const std::string& name) {
    return [name](TActionAssembler& a) { a.Push({S(name)}).Op(ActionCode::GetVariable); };
}

}  // namespace

// Which of valueOf and toString each operation calls, and for which operand first: the
// operators of SWF 5 on take the left operand first (Greater was added to keep that order,
// which Swap + Less2 turned round); the SWF 4 actions convert the value they pop first,
// the right one. Text asks toString first, numbers and + valueOf, a Date in + toString.
TEST_F(Conversions, ScriptConversionsRunInTheirOrder) {
    auto binary = [](TMaker x, TMaker y, ActionCode op) {
        return [x, y, op](TActionAssembler& a) { x(a); y(a); a.Op(op); };
    };
    auto unary = [](TMaker x, ActionCode op) { return [x, op](TActionAssembler& a) { x(a); a.Op(op); }; };
    const TMaker date = [](TActionAssembler& a) { a.Push({I(0), I(1), S("Date")}).Op(ActionCode::NewObject); };
    struct Case {
        const char* name;
        TMaker expression;
        std::vector<std::string> traces;
    };
    const Case cases[] = {
        {"l + r", binary(Read("l"), Read("r"), ActionCode::Add2), {"L.valueOf", "R.valueOf", "3"}},
        {"l < r", binary(Read("l"), Read("r"), ActionCode::Less2), {"L.valueOf", "R.valueOf", "true"}},
        {"l > r", binary(Read("l"), Read("r"), ActionCode::Greater), {"L.valueOf", "R.valueOf", "false"}},
        {"l == 1", binary(Read("l"), Value(I(1)), ActionCode::Equals2), {"L.valueOf", "true"}},
        {"l == r", binary(Read("l"), Read("r"), ActionCode::Equals2), {"false"}},  // two objects: identity
        {"l - r (SWF 4)", binary(Read("l"), Read("r"), ActionCode::Subtract), {"R.valueOf", "L.valueOf", "-1"}},
        {"l add r (SWF 4)", binary(Read("l"), Read("r"), ActionCode::StringAdd), {"R.toString", "L.toString", "xy"}},
        {"String(l)", unary(Read("l"), ActionCode::ToString), {"L.toString", "x"}},
        {"Number(l)", unary(Read("l"), ActionCode::ToNumber), {"L.valueOf", "1"}},
        {"[l].join()", [](TActionAssembler& a) { Read("l")(a); a.Push({I(1)}).Op(ActionCode::InitArray); },
         {"L.toString", "x"}},
        {"w + 1", binary(Read("w"), Value(I(1)), ActionCode::Add2), {"W.valueOf", "W.toString", "w1"}},
        {"date + 1", binary(date, Value(I(1)), ActionCode::Add2), {"Thu Jan 1 01:00:00 GMT+0100 19701"}},
        {"date - 1", binary(date, Value(I(1)), ActionCode::Subtract), {"-1"}},
    };
    for (const Case& c : cases) {
        FTraces.clear();
        TActionAssembler a;
        DefineProbe(a, "l", "L", Value(I(1)), S("x"));
        DefineProbe(a, "r", "R", Value(I(2)), S("y"));
        // valueOf gives an object: + goes on to toString.
        DefineProbe(a, "w", "W", EmptyObject, S("w"));
        c.expression(a);
        a.Op(ActionCode::Trace);
        Run(a);
        EXPECT_EQ(FTraces, c.traces) << c.name;
    }
}
