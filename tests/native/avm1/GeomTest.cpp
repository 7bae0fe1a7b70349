// flash.geom's value classes called as a script calls them, through the machine.
#include "ScriptHarness.h"

using namespace quorlin::avm1;
using namespace quorlin::avm1::test;

namespace {

// Fixture that reaches flash.geom's classes only through script-visible lookups on the machine, so
// each test exercises the same path a script would.
class Geom : public TScriptTest {
protected:
    TValue Package() {
        // The path Global, then flash, then geom is looked up again on every call, so once a test
        // replaces flash, later calls here no longer reach the package.
        return FMachine.GetMember(FMachine.GetMember(TValue(FMachine.Global()), "flash"), "geom");
    }
    TValue Class(const std::string& name) { return FMachine.GetMember(Package(), name); }
    TValue New(const std::string& name, std::vector<TValue> args = {}) {
        // Construct runs on whatever Class(name) currently returns, so it depends on Package still
        // resolving.
        return TValue(FMachine.Construct(Class(name), args));
    }
    TValue Call(const TValue& on, const std::string& method, std::vector<TValue> args = {}) {
        return FMachine.CallMethod(on, method, args);
    }
    // A method that changes its object, then the object as text.
    std::string After(TValue on, const std::string& method, std::vector<TValue> args = {}) {
        // The method's return value is dropped; only the text of `on` afterwards is checked.
        Call(on, method, std::move(args));
        return FMachine.ToString(on);
    }
    TValue Point(double x, double y) { return New("Point", {x, y}); }
    TValue Rect(double x, double y, double w, double h) { return New("Rectangle", {x, y, w, h}); }
};

}  // namespace

TEST_F(Geom, PointArithmeticAndItsStaticFunctions) {
    EXPECT_EQ(Show(New("Point")), "object (x=0, y=0)");
    EXPECT_EQ(Show(FMachine.GetMember(Point(3, 4), "length")), "number 5");
    EXPECT_EQ(Show(Call(Point(1, 2), "add", {Point(3, 4)})), "object (x=4, y=6)");
    EXPECT_EQ(Show(Call(Point(1, 2), "subtract", {Point(3, 5)})), "object (x=-2, y=-3)");
    // normalize scales the point to the given length: (3,4) has length 5, so each coordinate is
    // multiplied by 10/5 = 2, giving (6,8).
    EXPECT_EQ(After(Point(3, 4), "normalize", {10}), "(x=6, y=8)");
    EXPECT_EQ(After(Point(0, 0), "normalize", {10}), "(x=0, y=0)") << "no direction to keep";
    EXPECT_EQ(After(Point(1, 1), "offset", {2, -3}), "(x=3, y=-2)");
    EXPECT_EQ(Show(Call(Point(1, 2), "equals", {Point(1, 2)})), "boolean true");
    EXPECT_EQ(Show(Call(Point(1, 2), "equals", {TValue()})), "boolean false");
    const TValue point = Class("Point");
    EXPECT_EQ(Show(Call(point, "distance", {Point(1, 1), Point(4, 5)})), "number 5");
    // The fraction weights the first point: 0.25*0 + 0.75*10 = 7.5 and 0.25*0 + 0.75*20 = 15.
    EXPECT_EQ(Show(Call(point, "interpolate", {Point(0, 0), Point(10, 20), 0.25})), "object (x=7.5, y=15)");
    // polar takes a length and an angle; angle 0 puts the whole length on x.
    EXPECT_EQ(Show(Call(point, "polar", {2, 0})), "object (x=2, y=0)");
    // What the methods make is an instance of the class.
    EXPECT_TRUE(FMachine.InstanceOf(Call(Point(1, 2), "clone"), point.ObjectOrNull()));
}

TEST_F(Geom, RectangleEdgesKeepTheOppositeEdgeInPlace) {
    const TValue r = Rect(10, 20, 30, 40);
    EXPECT_EQ(FMachine.ToString(r), "(x=10, y=20, w=30, h=40)");
    EXPECT_EQ(Show(FMachine.GetMember(r, "right")), "number 40");
    EXPECT_EQ(Show(FMachine.GetMember(r, "bottomRight")), "object (x=40, y=60)");
    // Moving left keeps right in place: x goes 10 to 0 and right stays 40, so w becomes 40.
    FMachine.SetMember(r, "left", 0);
    EXPECT_EQ(FMachine.ToString(r), "(x=0, y=20, w=40, h=40)");
    // Setting bottom keeps y: 100 - 20 gives h = 80.
    FMachine.SetMember(r, "bottom", 100);
    EXPECT_EQ(FMachine.ToString(r), "(x=0, y=20, w=40, h=80)");
    // topLeft (10,30) keeps right 40 and bottom 100, so w = 30 and h = 70.
    FMachine.SetMember(r, "topLeft", Point(10, 30));
    EXPECT_EQ(FMachine.ToString(r), "(x=10, y=30, w=30, h=70)");
    // size sets w and h directly and leaves x and y alone.
    FMachine.SetMember(r, "size", Point(5, 6));
    EXPECT_EQ(FMachine.ToString(r), "(x=10, y=30, w=5, h=6)");
}

TEST_F(Geom, RectangleTestsAndCombinations) {
    struct Case {
        TValue On;
        const char* Method;
        std::vector<TValue> Args;
        const char* Result;
    };
    const Case cases[] = {
        {Rect(0, 0, 10, 10), "contains", {0, 0}, "boolean true"},
        {Rect(0, 0, 10, 10), "contains", {10, 5}, "boolean false"},  // the right edge is outside
        {Rect(0, 0, 10, 10), "containsPoint", {Point(9.5, 9.5)}, "boolean true"},
        {Rect(0, 0, 10, 10), "containsRectangle", {Rect(2, 2, 8, 8)}, "boolean true"},
        {Rect(0, 0, 10, 10), "containsRectangle", {Rect(2, 2, 9, 8)}, "boolean false"},
        {Rect(0, 0, 0, 10), "isEmpty", {}, "boolean true"},
        {Rect(0, 0, 10, 10), "intersection", {Rect(5, 8, 100, 100)}, "object (x=5, y=8, w=5, h=2)"},
        {Rect(0, 0, 10, 10), "intersection", {Rect(10, 0, 5, 5)}, "object (x=0, y=0, w=0, h=0)"},
        {Rect(0, 0, 10, 10), "intersects", {Rect(10, 0, 5, 5)}, "boolean false"},
        {Rect(0, 0, 10, 10), "union", {Rect(20, -5, 5, 5)}, "object (x=0, y=-5, w=25, h=15)"},
        {Rect(0, 0, 0, 0), "union", {Rect(20, -5, 5, 5)}, "object (x=20, y=-5, w=5, h=5)"},
        {Rect(1, 2, 3, 4), "equals", {Rect(1, 2, 3, 4)}, "boolean true"},
        {Rect(1, 2, 3, 4), "clone", {}, "object (x=1, y=2, w=3, h=4)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(Call(c.On, c.Method, c.Args)), c.Result) << c.Method << " on " << FMachine.ToString(c.On);
    EXPECT_EQ(After(Rect(10, 10, 10, 10), "inflate", {2, 3}), "(x=8, y=7, w=14, h=16)");
    EXPECT_EQ(After(Rect(10, 10, 10, 10), "offsetPoint", {Point(-10, 5)}), "(x=0, y=15, w=10, h=10)");
    EXPECT_EQ(After(Rect(10, 10, 10, 10), "setEmpty"), "(x=0, y=0, w=0, h=0)");
}

TEST_F(Geom, MatrixConcatenatesInTheOrderItsMethodsAreCalled) {
    EXPECT_EQ(FMachine.ToString(New("Matrix")), "(a=1, b=0, c=0, d=1, tx=0, ty=0)");
    const TValue m = New("Matrix");
    Call(m, "translate", {10, 0});
    // translate then scale: tx = 10 * 2 = 20, so the earlier move is scaled by the later call.
    EXPECT_EQ(After(m, "scale", {2, 3}), "(a=2, b=0, c=0, d=3, tx=20, ty=0)") << "the move is scaled too";
    // x = 2*1 + 20 = 22 and y = 3*1 + 0 = 3.
    EXPECT_EQ(Show(Call(m, "transformPoint", {Point(1, 1)})), "object (x=22, y=3)");
    // deltaTransformPoint drops tx and ty, so only the scale applies.
    EXPECT_EQ(Show(Call(m, "deltaTransformPoint", {Point(1, 1)})), "object (x=2, y=3)");
    // Inverting diag(2,4) gives a = 0.5 and d = 0.25; tx = -6*0.5 = -3 and ty = -8*0.25 = -2.
    EXPECT_EQ(After(New("Matrix", {2, 0, 0, 4, 6, 8}), "invert"), "(a=0.5, b=0, c=0, d=0.25, tx=-3, ty=-2)");
    const TValue a = New("Matrix", {1, 2, 3, 4, 5, 6});
    // The argument swaps x and y and then moves, applied after this matrix: a = 1*0 + 2*1 = 2, b =
    // 1, c = 4, d = 3, tx = 6 + 10 = 16, ty = 5 + 20 = 25.
    EXPECT_EQ(After(a, "concat", {New("Matrix", {0, 1, 1, 0, 10, 20})}), "(a=2, b=1, c=4, d=3, tx=16, ty=25)");
    EXPECT_EQ(After(New("Matrix"), "createBox", {2, 3, 0, 10, 20}), "(a=2, b=0, c=0, d=3, tx=10, ty=20)");
    // a = 3276.8 / 1638.4 = 2 and d = 1638.4 / 1638.4 = 1; tx = 100 + 3276.8/2 = 1738.4 and ty = 0
    // + 1638.4/2 = 819.2.
    EXPECT_EQ(After(New("Matrix"), "createGradientBox", {3276.8, 1638.4, 0, 100, 0}),
              "(a=2, b=0, c=0, d=1, tx=1738.4, ty=819.2)");
    const TValue turned = New("Matrix");
    Call(turned, "rotate", {std::acos(-1.0)});
    // The sine of the double nearest pi is not exactly 0, so y prints as a tiny number; only the
    // 13-character prefix up to x is compared.
    EXPECT_EQ(Show(Call(turned, "transformPoint", {Point(2, 0)})).substr(0, 13), "object (x=-2,");
}

TEST_F(Geom, ColorTransformColourAndConcatenation) {
    EXPECT_EQ(FMachine.ToString(New("ColorTransform")),
              "(redMultiplier=1, greenMultiplier=1, blueMultiplier=1, alphaMultiplier=1, redOffset=0, greenOffset=0, "
              "blueOffset=0, alphaOffset=0)");
    const TValue tint = New("ColorTransform");
    // Setting rgb zeroes the three colour multipliers and splits the value into byte offsets 51,
    // 102 and 153; alpha is untouched.
    FMachine.SetMember(tint, "rgb", 0x336699);
    EXPECT_EQ(FMachine.ToString(tint),
              "(redMultiplier=0, greenMultiplier=0, blueMultiplier=0, alphaMultiplier=1, redOffset=51, greenOffset=102, "
              "blueOffset=153, alphaOffset=0)");
    // Reading rgb rebuilds it from the offsets: 51*65536 + 102*256 + 153 = 3368601.
    EXPECT_EQ(Show(FMachine.GetMember(tint, "rgb")), "number 3368601");
    // The argument's transform applies first: its offsets go through this one's multipliers.
    const TValue doubled = New("ColorTransform", {2, 2, 2, 1, 10, 0, 0, 0});
    // Red: multiplier 2*0.5 = 1 and offset 10 + 2*5 = 20. Green: multiplier 2*1 = 2 and offset 0 +
    // 2*1 = 2.
    EXPECT_EQ(After(doubled, "concat", {New("ColorTransform", {0.5, 1, 1, 1, 5, 1, 0, 0})}),
              "(redMultiplier=1, greenMultiplier=2, blueMultiplier=2, alphaMultiplier=1, redOffset=20, greenOffset=2, "
              "blueOffset=0, alphaOffset=0)");
}

TEST_F(Geom, MethodsStillAnswerWhenAScriptHasTakenTheClassAway) {
    const TValue r = Rect(1, 2, 3, 4);
    // Point is removed from the package, yet topLeft still builds a point.
    FMachine.SetMember(Package(), "Point", TValue());
    EXPECT_EQ(Show(FMachine.GetMember(FMachine.GetMember(r, "topLeft"), "y")), "number 2");
    // With flash itself gone, clone still makes a Rectangle. Package() can no longer be used after
    // this line.
    FMachine.SetMember(FMachine.Global(), "flash", TValue());
    EXPECT_EQ(Show(FMachine.GetMember(Call(r, "clone"), "width")), "number 3");
}
