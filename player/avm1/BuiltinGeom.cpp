// flash.geom: Point, Rectangle, Matrix and ColorTransform, the value classes of SWF 8
// scripts, and Transform, a clip's matrix and colour transform as those values (also
// MovieClip's transform property). The value classes' fields are plain properties that
// scripts may set to anything; methods read them through the machine's conversions, and
// every result is a new object of the class that flash.geom names at the time of the
// call (an object with the prototype and fields alone when a script has taken the class
// away).

#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/ClipObject.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

namespace quorlin::avm1 {

namespace {

// The width and height of the square that createGradientBox maps a gradient's
// -819.2 .. 819.2 span onto.
constexpr double kGradientSpan = 1638.4;

using TFields = std::initializer_list<std::pair<const char*, double>>;

// Each method rereads fields through GetMember and ToNumber on every use, so a field a script has
// set to a string or to undefined yields whatever that conversion gives, and nothing is cached
// between calls.
double Field(TMachine& m, const TValue& object, const char* name) { return m.ToNumber(m.GetMember(object, name)); }

// Writes the pairs one at a time in list order, each through SetMember.
void SetFields(TMachine& m, const TValue& object, TFields fields) {
    for (const auto& [name, value] : fields) m.SetMember(object, name, TValue(value));
}

// A new instance of flash.geom.<name> with the given fields.
TValue Make(TMachine& m, const char* name, TFields fields) {
    // The class is looked up from the global object at call time, so results follow whatever
    // flash.geom.<name> is when the method runs. The constructor gets no arguments and its
    // defaults are then overwritten by the given fields.
    const TValue flash = m.GetMember(TValue(m.Global()), "flash");
    const TValue geom = m.GetMember(flash, "geom");
    TObject* made = m.Construct(m.GetMember(geom, name), {});
    // When construction yields nothing, a new object is used instead and still receives every
    // field below.
    if (!made) made = m.NewObject();
    SetFields(m, TValue(made), fields);
    return TValue(made);
}

TValue MakePoint(TMachine& m, double x, double y) { return Make(m, "Point", {{"x", x}, {"y", y}}); }

// "(name=value, ...)" with each field as the script sees it.
std::string Describe(TMachine& m, const TValue& self, std::initializer_list<std::pair<const char*, const char*>> shown) {
    std::string text = "(";
    for (const auto& [label, field] : shown) {
        // The length test is true once anything follows the opening parenthesis, so only later
        // fields get a separator: x=3, y=4 gives "(x=3, y=4)".
        if (text.size() > 1) text += ", ";
        text += std::string(label) + "=" + m.ToString(m.GetMember(self, field));
    }
    return text + ")";
}

// Sets the fields that the constructor's arguments give, the rest to their defaults;
// with no arguments at all every field takes its default.
void InitFields(TMachine& m, const TValue& self, TArgs args, TFields defaults) {
    // The index walks the arguments in step with the defaults' order, and extra arguments are
    // ignored. Only undefined takes the default, so new Point(undefined, 5) gives x 0 and y 5,
    // while null is stored as given.
    size_t i = 0;
    for (const auto& [name, fallback] : defaults) {
        const TValue given = Arg(args, i++);
        m.SetMember(self, name, given.IsUndefined() ? TValue(fallback) : given);
    }
}

// Links a new prototype and the native constructor to each other, publishes the constructor in the
// package and returns the prototype for the caller's methods. Every link is hidden from
// enumeration, and the prototype link cannot be deleted.
TObject* DefineGeomClass(TMachine& m, TObject* package, const char* name, TNativeCall constructor) {
    TObject* proto = m.NewObject();
    TNativeFunction* f = m.NewFunction(std::move(constructor));
    f->Define("prototype", TValue(proto), pfDontEnum | pfDontDelete);
    proto->Define("constructor", TValue(f), pfDontEnum);
    package->Define(name, TValue(f), pfDontEnum);
    return proto;
}

// ---- Point ----

void InstallPoint(TMachine& m, TObject* package) {
    TObject* proto = DefineGeomClass(m, package, "Point", [](TMachine& m, const TValue& self, TArgs args) {
        InitFields(m, self, args, {{"x", 0}, {"y", 0}});
        return TValue();
    });
    // The constructor just published, found again so that distance, interpolate and polar go on
    // the class itself rather than on instances.
    TObject* point = package->FindOwn("Point")->Value.ObjectOrNull();
    DefineGetter(m, proto, "length", [](TMachine& m, const TValue& self, TArgs) {
        // Recomputed from the current fields on each read: x 3 and y 4 give 5.
        return TValue(std::hypot(Field(m, self, "x"), Field(m, self, "y")));
    });
    m.DefineMethod(proto, "add", [](TMachine& m, const TValue& self, TArgs args) {
        // Any object with x and y fields serves as the argument. The sum is a new Point and this
        // point is left unchanged.
        const TValue v = Arg(args, 0);
        return MakePoint(m, Field(m, self, "x") + Field(m, v, "x"), Field(m, self, "y") + Field(m, v, "y"));
    });
    m.DefineMethod(proto, "subtract", [](TMachine& m, const TValue& self, TArgs args) {
        const TValue v = Arg(args, 0);
        return MakePoint(m, Field(m, self, "x") - Field(m, v, "x"), Field(m, self, "y") - Field(m, v, "y"));
    });
    m.DefineMethod(proto, "clone", [](TMachine& m, const TValue& self, TArgs) {
        return MakePoint(m, Field(m, self, "x"), Field(m, self, "y"));
    });
    m.DefineMethod(proto, "equals", [](TMachine& m, const TValue& self, TArgs args) {
        const TValue other = Arg(args, 0);
        // A non-object argument is never equal. Otherwise the converted fields are compared
        // exactly, so a NaN field makes the points unequal.
        if (!other.ObjectOrNull()) return TValue(false);
        return TValue(Field(m, self, "x") == Field(m, other, "x") && Field(m, self, "y") == Field(m, other, "y"));
    });
    m.DefineMethod(proto, "normalize", [](TMachine& m, const TValue& self, TArgs args) {
        // A zero-length point is left as it is. Otherwise both fields are scaled to the requested
        // length: (3, 4) normalized to 10 gives scale 2 and (6, 8).
        const double x = Field(m, self, "x"), y = Field(m, self, "y"), length = std::hypot(x, y);
        if (length > 0) {
            const double scale = NumberArg(m, args, 0, 0) / length;
            SetFields(m, self, {{"x", x * scale}, {"y", y * scale}});
        }
        return TValue();
    });
    m.DefineMethod(proto, "offset", [](TMachine& m, const TValue& self, TArgs args) {
        // Moves this point in place and returns undefined.
        SetFields(m, self, {{"x", Field(m, self, "x") + NumberArg(m, args, 0, NAN)},
                            {"y", Field(m, self, "y") + NumberArg(m, args, 1, NAN)}});
        return TValue();
    });
    m.DefineMethod(proto, "toString", [](TMachine& m, const TValue& self, TArgs) {
        return TValue(Describe(m, self, {{"x", "x"}, {"y", "y"}}));
    });
    m.DefineMethod(point, "distance", [](TMachine& m, const TValue&, TArgs args) {
        const TValue a = Arg(args, 0), b = Arg(args, 1);
        // A static method: this is ignored and the distance between the two arguments is the
        // hypotenuse of their differences.
        return TValue(std::hypot(Field(m, a, "x") - Field(m, b, "x"), Field(m, a, "y") - Field(m, b, "y")));
    });
    // At f = 1 the first point, at f = 0 the second.
    m.DefineMethod(point, "interpolate", [](TMachine& m, const TValue&, TArgs args) {
        const TValue a = Arg(args, 0), b = Arg(args, 1);
        const double f = NumberArg(m, args, 2, NAN);
        const double bx = Field(m, b, "x"), by = Field(m, b, "y");
        // Moves from the second point towards the first by f: a (10, 0), b (0, 0) and f 0.25 give
        // (2.5, 0).
        return MakePoint(m, bx + f * (Field(m, a, "x") - bx), by + f * (Field(m, a, "y") - by));
    });
    m.DefineMethod(point, "polar", [](TMachine& m, const TValue&, TArgs args) {
        // The angle goes straight to cos and sin, so it is in radians: polar(2, 0) gives (2, 0).
        const double length = NumberArg(m, args, 0, NAN), angle = NumberArg(m, args, 1, NAN);
        return MakePoint(m, length * std::cos(angle), length * std::sin(angle));
    });
}

// ---- Rectangle ----

struct TBox {
    // A snapshot of a Rectangle's four fields as numbers. Changes reach the script object only
    // through SetBox.
    double X, Y, Width, Height;
    double Right() const { return X + Width; }
    double Bottom() const { return Y + Height; }
    // Written as a negation so that a NaN size counts as empty, as do zero and negative sizes.
    bool Empty() const { return !(Width > 0 && Height > 0); }
};

TBox BoxOf(TMachine& m, const TValue& v) {
    return {Field(m, v, "x"), Field(m, v, "y"), Field(m, v, "width"), Field(m, v, "height")};
}

TValue MakeRectangle(TMachine& m, const TBox& b) {
    return Make(m, "Rectangle", {{"x", b.X}, {"y", b.Y}, {"width", b.Width}, {"height", b.Height}});
}

void SetBox(TMachine& m, const TValue& self, const TBox& b) {
    SetFields(m, self, {{"x", b.X}, {"y", b.Y}, {"width", b.Width}, {"height", b.Height}});
}

// The edges as properties: moving the left or top edge keeps the opposite edge in place.
void InstallRectangleEdges(TMachine& m, TObject* proto) {
    DefineAccessor(
        m, proto, "left", [](TMachine& m, const TValue& self, TArgs) { return TValue(Field(m, self, "x")); },
        [](TMachine& m, const TValue& self, TArgs args) {
            TBox b = BoxOf(m, self);
            const double left = NumberArg(m, args, 0, NAN);
            // Keeps the right edge fixed: x 10 and width 20 (right 30) set to left 5 give x 5 and
            // width 25.
            SetBox(m, self, {left, b.Y, b.Right() - left, b.Height});
            return TValue();
        });
    DefineAccessor(
        m, proto, "top", [](TMachine& m, const TValue& self, TArgs) { return TValue(Field(m, self, "y")); },
        [](TMachine& m, const TValue& self, TArgs args) {
            TBox b = BoxOf(m, self);
            const double top = NumberArg(m, args, 0, NAN);
            // Keeps the bottom edge fixed, the same way left keeps the right edge.
            SetBox(m, self, {b.X, top, b.Width, b.Bottom() - top});
            return TValue();
        });
    DefineAccessor(
        m, proto, "right", [](TMachine& m, const TValue& self, TArgs) { return TValue(BoxOf(m, self).Right()); },
        [](TMachine& m, const TValue& self, TArgs args) {
            // Only the width changes, so x stays put: x 10 with right set to 50 gives width 40.
            m.SetMember(self, "width", TValue(NumberArg(m, args, 0, NAN) - Field(m, self, "x")));
            return TValue();
        });
    DefineAccessor(
        m, proto, "bottom", [](TMachine& m, const TValue& self, TArgs) { return TValue(BoxOf(m, self).Bottom()); },
        [](TMachine& m, const TValue& self, TArgs args) {
            m.SetMember(self, "height", TValue(NumberArg(m, args, 0, NAN) - Field(m, self, "y")));
            return TValue();
        });
    DefineAccessor(
        m, proto, "topLeft",
        [](TMachine& m, const TValue& self, TArgs) { return MakePoint(m, Field(m, self, "x"), Field(m, self, "y")); },
        [](TMachine& m, const TValue& self, TArgs args) {
            TBox b = BoxOf(m, self);
            // The argument's x and y become the corner, while the right and bottom edges keep
            // their old positions.
            const double x = Field(m, Arg(args, 0), "x"), y = Field(m, Arg(args, 0), "y");
            SetBox(m, self, {x, y, b.Right() - x, b.Bottom() - y});
            return TValue();
        });
    DefineAccessor(
        m, proto, "bottomRight",
        [](TMachine& m, const TValue& self, TArgs) {
            TBox b = BoxOf(m, self);
            return MakePoint(m, b.Right(), b.Bottom());
        },
        [](TMachine& m, const TValue& self, TArgs args) {
            TBox b = BoxOf(m, self);
            // Only width and height change, measured from the unchanged x and y.
            SetFields(m, self, {{"width", Field(m, Arg(args, 0), "x") - b.X}, {"height", Field(m, Arg(args, 0), "y") - b.Y}});
            return TValue();
        });
    DefineAccessor(
        m, proto, "size",
        [](TMachine& m, const TValue& self, TArgs) {
            return MakePoint(m, Field(m, self, "width"), Field(m, self, "height"));
        },
        [](TMachine& m, const TValue& self, TArgs args) {
            // The point's x and y become width and height, and the position is untouched.
            SetFields(m, self, {{"width", Field(m, Arg(args, 0), "x")}, {"height", Field(m, Arg(args, 0), "y")}});
            return TValue();
        });
}

// Half-open bounds: the left and top edges are inside, the right and bottom edges outside. For the
// box (0, 0, 10, 10), (0, 0) is contained and (10, 5) is not. An empty box or a NaN coordinate
// contains nothing.
bool Contains(const TBox& b, double x, double y) { return x >= b.X && x < b.Right() && y >= b.Y && y < b.Bottom(); }

TBox Intersection(const TBox& a, const TBox& b) {
    // The overlap runs from the larger of the starts to the smaller of the ends: (0, 0, 10, 10)
    // and (5, 5, 10, 10) give (5, 5, 5, 5).
    const double x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
    const double x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
    // An empty input, or an overlap without positive width and height (edges that merely touch),
    // gives the all-zero box.
    if (a.Empty() || b.Empty() || !(x1 > x0 && y1 > y0)) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

void InstallRectangleTests(TMachine& m, TObject* proto) {
    m.DefineMethod(proto, "isEmpty", [](TMachine& m, const TValue& self, TArgs) { return TValue(BoxOf(m, self).Empty()); });
    m.DefineMethod(proto, "contains", [](TMachine& m, const TValue& self, TArgs args) {
        return TValue(Contains(BoxOf(m, self), NumberArg(m, args, 0, NAN), NumberArg(m, args, 1, NAN)));
    });
    m.DefineMethod(proto, "containsPoint", [](TMachine& m, const TValue& self, TArgs args) {
        return TValue(Contains(BoxOf(m, self), Field(m, Arg(args, 0), "x"), Field(m, Arg(args, 0), "y")));
    });
    m.DefineMethod(proto, "containsRectangle", [](TMachine& m, const TValue& self, TArgs args) {
        const TBox a = BoxOf(m, self), b = BoxOf(m, Arg(args, 0));
        // Both boxes must be non-empty, and the inner box's edges may coincide with the outer
        // box's.
        return TValue(!a.Empty() && !b.Empty() && b.X >= a.X && b.Y >= a.Y && b.Right() <= a.Right() &&
                      b.Bottom() <= a.Bottom());
    });
    m.DefineMethod(proto, "equals", [](TMachine& m, const TValue& self, TArgs args) {
        if (!Arg(args, 0).ObjectOrNull()) return TValue(false);
        const TBox a = BoxOf(m, self), b = BoxOf(m, Arg(args, 0));
        // All four converted fields must match exactly, so a NaN field makes the boxes unequal.
        return TValue(a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height);
    });
    m.DefineMethod(proto, "intersects", [](TMachine& m, const TValue& self, TArgs args) {
        // Boxes that only share an edge do not intersect, since their overlap has zero width.
        return TValue(!Intersection(BoxOf(m, self), BoxOf(m, Arg(args, 0))).Empty());
    });
    m.DefineMethod(proto, "intersection", [](TMachine& m, const TValue& self, TArgs args) {
        return MakeRectangle(m, Intersection(BoxOf(m, self), BoxOf(m, Arg(args, 0))));
    });
    m.DefineMethod(proto, "union", [](TMachine& m, const TValue& self, TArgs args) {
        const TBox a = BoxOf(m, self), b = BoxOf(m, Arg(args, 0));
        // An empty side is ignored and the result copies the other side. Otherwise the bounding
        // box is taken: (0, 0, 10, 10) with (20, 5, 5, 5) gives (0, 0, 25, 10).
        if (a.Empty()) return MakeRectangle(m, b);
        if (b.Empty()) return MakeRectangle(m, a);
        const double x0 = std::min(a.X, b.X), y0 = std::min(a.Y, b.Y);
        return MakeRectangle(m, {x0, y0, std::max(a.Right(), b.Right()) - x0, std::max(a.Bottom(), b.Bottom()) - y0});
    });
}

void InstallRectangle(TMachine& m, TObject* package) {
    TObject* proto = DefineGeomClass(m, package, "Rectangle", [](TMachine& m, const TValue& self, TArgs args) {
        InitFields(m, self, args, {{"x", 0}, {"y", 0}, {"width", 0}, {"height", 0}});
        return TValue();
    });
    InstallRectangleEdges(m, proto);
    InstallRectangleTests(m, proto);
    m.DefineMethod(proto, "clone", [](TMachine& m, const TValue& self, TArgs) { return MakeRectangle(m, BoxOf(m, self)); });
    m.DefineMethod(proto, "setEmpty", [](TMachine& m, const TValue& self, TArgs) {
        // Zeroes position and size alike.
        SetBox(m, self, {0, 0, 0, 0});
        return TValue();
    });
    m.DefineMethod(proto, "offset", [](TMachine& m, const TValue& self, TArgs args) {
        SetFields(m, self, {{"x", Field(m, self, "x") + NumberArg(m, args, 0, NAN)},
                            {"y", Field(m, self, "y") + NumberArg(m, args, 1, NAN)}});
        return TValue();
    });
    m.DefineMethod(proto, "offsetPoint", [](TMachine& m, const TValue& self, TArgs args) {
        SetFields(m, self, {{"x", Field(m, self, "x") + Field(m, Arg(args, 0), "x")},
                            {"y", Field(m, self, "y") + Field(m, Arg(args, 0), "y")}});
        return TValue();
    });
    // Grows every edge outwards by dx and dy.
    auto inflate = [](TMachine& m, const TValue& self, double dx, double dy) {
        TBox b = BoxOf(m, self);
        // Each side moves out by the delta, so the size grows by twice it: (10, 10, 20, 20)
        // inflated by (2, 3) gives (8, 7, 24, 26). Negative deltas shrink the box.
        SetBox(m, self, {b.X - dx, b.Y - dy, b.Width + 2 * dx, b.Height + 2 * dy});
    };
    m.DefineMethod(proto, "inflate", [inflate](TMachine& m, const TValue& self, TArgs args) {
        inflate(m, self, NumberArg(m, args, 0, NAN), NumberArg(m, args, 1, NAN));
        return TValue();
    });
    m.DefineMethod(proto, "inflatePoint", [inflate](TMachine& m, const TValue& self, TArgs args) {
        inflate(m, self, Field(m, Arg(args, 0), "x"), Field(m, Arg(args, 0), "y"));
        return TValue();
    });
    m.DefineMethod(proto, "toString", [](TMachine& m, const TValue& self, TArgs) {
        // Width and height are labelled w and h in the text.
        return TValue(Describe(m, self, {{"x", "x"}, {"y", "y"}, {"w", "width"}, {"h", "height"}}));
    });
}

// ---- Matrix ----

// x' = a x + c y + tx, y' = b x + d y + ty
struct TTerms {
    // Fields in the order SetTerms and the identity literal use: a, b, c, d, tx, ty.
    double A, B, C, D, Tx, Ty;
};

TTerms TermsOf(TMachine& m, const TValue& v) {
    return {Field(m, v, "a"), Field(m, v, "b"), Field(m, v, "c"), Field(m, v, "d"), Field(m, v, "tx"), Field(m, v, "ty")};
}

void SetTerms(TMachine& m, const TValue& self, const TTerms& t) {
    SetFields(m, self, {{"a", t.A}, {"b", t.B}, {"c", t.C}, {"d", t.D}, {"tx", t.Tx}, {"ty", t.Ty}});
}

// first, then second: what concat makes of this matrix and its argument.
TTerms Then(const TTerms& first, const TTerms& second) {
    const TTerms& f = first;
    const TTerms& s = second;
    // Row-vector composition: a point goes through first and then second. With first scaling by 2
    // and second translating tx by 5, (1, 0) goes to (7, 0). In the other order the translation is
    // scaled too, so tx becomes 10 and (1, 0) goes to (12, 0).
    return {f.A * s.A + f.B * s.C,          f.A * s.B + f.B * s.D,          f.C * s.A + f.D * s.C,
            f.C * s.B + f.D * s.D,          f.Tx * s.A + f.Ty * s.C + s.Tx, f.Tx * s.B + f.Ty * s.D + s.Ty};
}

TTerms Box(double scaleX, double scaleY, double rotation, double tx, double ty) {
    const double c = std::cos(rotation), s = std::sin(rotation);
    // Rotation is in radians. b takes scaleY and c takes scaleX: Box(2, 3, 0, 0, 0) gives a 2, b
    // 0, c 0, d 3.
    return {scaleX * c, scaleY * s, -scaleX * s, scaleY * c, tx, ty};
}

void InstallMatrixBuilders(TMachine& m, TObject* proto) {
    m.DefineMethod(proto, "identity", [](TMachine& m, const TValue& self, TArgs) {
        SetTerms(m, self, {1, 0, 0, 1, 0, 0});
        return TValue();
    });
    m.DefineMethod(proto, "createBox", [](TMachine& m, const TValue& self, TArgs args) {
        // Rotation and translation come from optional arguments that fall back to 0, and the two
        // scales to NaN.
        SetTerms(m, self, Box(NumberArg(m, args, 0, NAN), NumberArg(m, args, 1, NAN), NumberArg(m, args, 2, 0),
                              NumberArg(m, args, 3, 0), NumberArg(m, args, 4, 0)));
        return TValue();
    });
    // The box that a gradient's square fills: width by height, centred in it.
    m.DefineMethod(proto, "createGradientBox", [](TMachine& m, const TValue& self, TArgs args) {
        const double width = NumberArg(m, args, 0, NAN), height = NumberArg(m, args, 1, NAN);
        // Width 200 and height 100 give a 200 / 1638.4 and d 100 / 1638.4, with tx 100 and ty 50.
        // The square's x edges, -819.2 and 819.2, land at 0 and 200.
        SetTerms(m, self, Box(width / kGradientSpan, height / kGradientSpan, NumberArg(m, args, 2, 0),
                              NumberArg(m, args, 3, 0) + width / 2, NumberArg(m, args, 4, 0) + height / 2));
        return TValue();
    });
    m.DefineMethod(proto, "concat", [](TMachine& m, const TValue& self, TArgs args) {
        // This matrix is applied first and the argument second, and the product replaces this
        // one's terms.
        SetTerms(m, self, Then(TermsOf(m, self), TermsOf(m, Arg(args, 0))));
        return TValue();
    });
    m.DefineMethod(proto, "rotate", [](TMachine& m, const TValue& self, TArgs args) {
        // The rotation comes after the current terms, so an existing translation is rotated about
        // the origin as well.
        SetTerms(m, self, Then(TermsOf(m, self), Box(1, 1, NumberArg(m, args, 0, NAN), 0, 0)));
        return TValue();
    });
    m.DefineMethod(proto, "scale", [](TMachine& m, const TValue& self, TArgs args) {
        // Appended after the current terms, so the translation is scaled too: tx 10 with scale(2,
        // 2) becomes 20.
        SetTerms(m, self, Then(TermsOf(m, self), Box(NumberArg(m, args, 0, NAN), NumberArg(m, args, 1, NAN), 0, 0, 0)));
        return TValue();
    });
    m.DefineMethod(proto, "translate", [](TMachine& m, const TValue& self, TArgs args) {
        // Adds to tx and ty alone. Unlike rotate and scale, the earlier terms are not composed.
        SetFields(m, self, {{"tx", Field(m, self, "tx") + NumberArg(m, args, 0, NAN)},
                            {"ty", Field(m, self, "ty") + NumberArg(m, args, 1, NAN)}});
        return TValue();
    });
    // A matrix that flattens the plane has no inverse: its terms come out infinite or NaN.
    m.DefineMethod(proto, "invert", [](TMachine& m, const TValue& self, TArgs) {
        const TTerms t = TermsOf(m, self);
        const double det = t.A * t.D - t.B * t.C;
        // The inverse through the determinant: a 2, d 2 and tx 10 give det 4, a 0.5 and tx (0 -
        // 20) / 4, which is -5, undoing x' = 2x + 10.
        SetTerms(m, self, {t.D / det, -t.B / det, -t.C / det, t.A / det, (t.C * t.Ty - t.D * t.Tx) / det,
                           (t.B * t.Tx - t.A * t.Ty) / det});
        return TValue();
    });
}

void InstallMatrix(TMachine& m, TObject* package) {
    TObject* proto = DefineGeomClass(m, package, "Matrix", [](TMachine& m, const TValue& self, TArgs args) {
        // With no arguments the terms form the identity.
        InitFields(m, self, args, {{"a", 1}, {"b", 0}, {"c", 0}, {"d", 1}, {"tx", 0}, {"ty", 0}});
        return TValue();
    });
    InstallMatrixBuilders(m, proto);
    m.DefineMethod(proto, "clone", [](TMachine& m, const TValue& self, TArgs) {
        const TTerms t = TermsOf(m, self);
        // Built through Make so the copy is an instance of the current flash.geom.Matrix.
        return Make(m, "Matrix", {{"a", t.A}, {"b", t.B}, {"c", t.C}, {"d", t.D}, {"tx", t.Tx}, {"ty", t.Ty}});
    });
    m.DefineMethod(proto, "transformPoint", [](TMachine& m, const TValue& self, TArgs args) {
        const TTerms t = TermsOf(m, self);
        const double x = Field(m, Arg(args, 0), "x"), y = Field(m, Arg(args, 0), "y");
        // Applies the full mapping, translation included.
        return MakePoint(m, t.A * x + t.C * y + t.Tx, t.B * x + t.D * y + t.Ty);
    });
    m.DefineMethod(proto, "deltaTransformPoint", [](TMachine& m, const TValue& self, TArgs args) {
        const TTerms t = TermsOf(m, self);
        const double x = Field(m, Arg(args, 0), "x"), y = Field(m, Arg(args, 0), "y");
        // Leaves out tx and ty, for directions and distances rather than positions.
        return MakePoint(m, t.A * x + t.C * y, t.B * x + t.D * y);
    });
    m.DefineMethod(proto, "toString", [](TMachine& m, const TValue& self, TArgs) {
        return TValue(Describe(m, self, {{"a", "a"}, {"b", "b"}, {"c", "c"}, {"d", "d"}, {"tx", "tx"}, {"ty", "ty"}}));
    });
}

// ---- ColorTransform ----

constexpr const char* kMultipliers[] = {"redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier"};
// Parallel to kMultipliers, with both indexed by channel in the order red, green, blue, alpha.
// ColorValue, ClipColor and both concat loops rely on that shared order.
constexpr const char* kOffsets[] = {"redOffset", "greenOffset", "blueOffset", "alphaOffset"};

void InstallColorTransform(TMachine& m, TObject* package) {
    TObject* proto = DefineGeomClass(m, package, "ColorTransform", [](TMachine& m, const TValue& self, TArgs args) {
        // Defaults are the identity colour transform: multipliers 1 and offsets 0.
        InitFields(m, self, args,
                  {{"redMultiplier", 1}, {"greenMultiplier", 1}, {"blueMultiplier", 1}, {"alphaMultiplier", 1},
                   {"redOffset", 0}, {"greenOffset", 0}, {"blueOffset", 0}, {"alphaOffset", 0}});
        return TValue();
    });
    // The colour that the offsets add, as 0xRRGGBB; setting it also zeroes the colour
    // multipliers, so that the colour replaces the clip's own.
    DefineAccessor(
        m, proto, "rgb",
        [](TMachine& m, const TValue& self, TArgs) {
            const int32_t r = ToInt32(Field(m, self, "redOffset")), g = ToInt32(Field(m, self, "greenOffset")),
                          b = ToInt32(Field(m, self, "blueOffset"));
            // Each offset goes through ToInt32 before packing: red 255, green 128 and blue 0 give
            // 0xFF8000, which is 16744448.
            return TValue(double((r << 16) | (g << 8) | b));
        },
        [](TMachine& m, const TValue& self, TArgs args) {
            const uint32_t rgb = uint32_t(ToInt32(NumberArg(m, args, 0, NAN)));
            // 0xFF8000 sets red offset 255, green 128 and blue 0, and zeroes the three colour
            // multipliers. Alpha's multiplier and offset are left as they were.
            SetFields(m, self,
                      {{"redMultiplier", 0}, {"greenMultiplier", 0}, {"blueMultiplier", 0}, {"redOffset", double((rgb >> 16) & 0xFF)},
                       {"greenOffset", double((rgb >> 8) & 0xFF)}, {"blueOffset", double(rgb & 0xFF)}});
            return TValue();
        });
    // The argument's transform first, then this one's.
    m.DefineMethod(proto, "concat", [](TMachine& m, const TValue& self, TArgs args) {
        const TValue second = Arg(args, 0);
        for (int i = 0; i < 4; ++i) {
            const double multiplier = Field(m, self, kMultipliers[i]);
            // The offset is written using the multiplier read before the loop overwrites it. With
            // this side's multiplier 0.5 and offset 10 and the argument's 2 and 20, the offset
            // becomes 20 and the multiplier 1, so c maps to c + 20.
            m.SetMember(self, kOffsets[i],
                        TValue(Field(m, self, kOffsets[i]) + multiplier * Field(m, second, kOffsets[i])));
            m.SetMember(self, kMultipliers[i], TValue(multiplier * Field(m, second, kMultipliers[i])));
        }
        return TValue();
    });
    m.DefineMethod(proto, "toString", [](TMachine& m, const TValue& self, TArgs) {
        return TValue(Describe(m, self, {{"redMultiplier", "redMultiplier"}, {"greenMultiplier", "greenMultiplier"},
                                         {"blueMultiplier", "blueMultiplier"}, {"alphaMultiplier", "alphaMultiplier"},
                                         {"redOffset", "redOffset"}, {"greenOffset", "greenOffset"},
                                         {"blueOffset", "blueOffset"}, {"alphaOffset", "alphaOffset"}}));
    });
}

// ---- Transform ----

// Where a Transform keeps its clip; no identifier can spell it.
constexpr const char* kClipKey = "\x01clip";

// Only an own property is consulted, and it must hold a clip object. Otherwise the result is null
// and the Transform's accessors return undefined or do nothing.
TClipObject* ClipOf(const TValue& transform) {
    TObject* object = transform.ObjectOrNull();
    const TProperty* p = object ? object->FindOwn(kClipKey) : nullptr;
    return p ? dynamic_cast<TClipObject*>(p->Value.ObjectOrNull()) : nullptr;
}

// Script matrices translate in pixels, clips in twips.
TValue MatrixValue(TMachine& m, const geom::TMatrix& t) {
    // One pixel is 20 twips, so a clip's tx of 2000 reads as 100.
    return Make(m, "Matrix", {{"a", t.A}, {"b", t.B}, {"c", t.C}, {"d", t.D}, {"tx", t.Tx / 20}, {"ty", t.Ty / 20}});
}

geom::TMatrix ClipMatrix(TMachine& m, const TValue& v) {
    const TTerms t = TermsOf(m, v);
    // The reverse of MatrixValue: a tx of 100 pixels is stored as 2000 twips. The other terms pass
    // through unchanged.
    return {t.A, t.B, t.C, t.D, t.Tx * 20, t.Ty * 20};
}

// The file's terms are 8.8 fixed-point multipliers and whole offsets.
struct TColorTerms {
    // Multipliers as plain fractions and offsets as whole channel values, in channel order.
    double Mult[4];
    double Add[4];
};

TColorTerms TermsOf(const swf::TColorTransform& c) {
    // 256 stands for 1.0: a multiplier of 128 reads as 0.5.
    return {{c.RedMult / 256.0, c.GreenMult / 256.0, c.BlueMult / 256.0, c.AlphaMult / 256.0},
            {double(c.RedAdd), double(c.GreenAdd), double(c.BlueAdd), double(c.AlphaAdd)}};
}

TValue ColorValue(TMachine& m, const TColorTerms& t) {
    return Make(m, "ColorTransform",
                {{kMultipliers[0], t.Mult[0]}, {kMultipliers[1], t.Mult[1]}, {kMultipliers[2], t.Mult[2]},
                 {kMultipliers[3], t.Mult[3]}, {kOffsets[0], t.Add[0]}, {kOffsets[1], t.Add[1]}, {kOffsets[2], t.Add[2]},
                 {kOffsets[3], t.Add[3]}});
}

int16_t FixedTerm(double value) {
    if (std::isnan(value)) return 0;
    // NaN becomes 0. Other values are truncated toward zero and clamped to the 16-bit range: 384.9
    // gives 384, 1e6 gives 32767 and -0.9 gives 0.
    return int16_t(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

swf::TColorTransform ClipColor(TMachine& m, const TValue& v) {
    swf::TColorTransform c;
    int16_t* mults[] = {&c.RedMult, &c.GreenMult, &c.BlueMult, &c.AlphaMult};
    int16_t* adds[] = {&c.RedAdd, &c.GreenAdd, &c.BlueAdd, &c.AlphaAdd};
    // Multipliers are scaled by 256 before truncation, so 0.5 stores 128. Offsets are truncated as
    // they are, so 10.7 stores 10.
    for (int i = 0; i < 4; ++i) {
        *mults[i] = FixedTerm(Field(m, v, kMultipliers[i]) * 256);
        *adds[i] = FixedTerm(Field(m, v, kOffsets[i]));
    }
    return c;
}

// The clip's colour transform inside each of its parents' in turn.
TColorTerms ConcatenatedColor(TClipObject* clip) {
    TColorTerms total = TermsOf(clip->ColorTransform());
    // The walk goes outwards one parent at a time, so each ancestor wraps everything inside it.
    for (TClipObject* parent = clip->ParentClip(); parent; parent = parent->ParentClip()) {
        const TColorTerms outer = TermsOf(parent->ColorTransform());
        for (int i = 0; i < 4; ++i) {
            // The parent scales the inner offset and adds its own: inner multiplier 0.5 and offset
            // 10 under a parent with 2 and 20 give offset 40 and multiplier 1.
            total.Add[i] = outer.Mult[i] * total.Add[i] + outer.Add[i];
            total.Mult[i] *= outer.Mult[i];
        }
    }
    return total;
}

// Applies what a Transform (or any object with its fields) holds to a clip.
void ApplyTransform(TMachine& m, TClipObject* clip, const TValue& from) {
    // A missing clip or a non-object source changes nothing. Each of matrix and colorTransform is
    // applied only when it reads as an object, so one can be set without the other.
    if (!clip || !from.ObjectOrNull()) return;
    const TValue matrix = m.GetMember(from, "matrix");
    if (matrix.ObjectOrNull()) clip->SetMatrix(ClipMatrix(m, matrix));
    const TValue color = m.GetMember(from, "colorTransform");
    if (color.ObjectOrNull()) clip->SetColorTransform(ClipColor(m, color));
}

void InstallTransform(TMachine& m, TObject* package) {
    TObject* proto = DefineGeomClass(m, package, "Transform", [](TMachine&, const TValue& self, TArgs args) {
        // Whatever the first argument is gets stored, hidden from enumeration. ClipOf later
        // discards anything that is not a clip.
        if (TObject* transform = self.ObjectOrNull()) transform->Define(kClipKey, Arg(args, 0), pfDontEnum);
        return TValue();
    });
    DefineAccessor(
        m, proto, "matrix",
        [](TMachine& m, const TValue& self, TArgs) {
            TClipObject* clip = ClipOf(self);
            // Each read builds a new Matrix detached from the clip, so changing it affects the
            // clip only once it is assigned back to matrix.
            return clip ? MatrixValue(m, clip->Matrix()) : TValue();
        },
        [](TMachine& m, const TValue& self, TArgs args) {
            TClipObject* clip = ClipOf(self);
            // Non-object values are ignored. The matrix's translation is converted from pixels to
            // twips on the way in.
            if (clip && Arg(args, 0).ObjectOrNull()) clip->SetMatrix(ClipMatrix(m, Arg(args, 0)));
            return TValue();
        });
    DefineGetter(m, proto, "concatenatedMatrix", [](TMachine& m, const TValue& self, TArgs) {
        TClipObject* clip = ClipOf(self);
        // Read-only. The clip's matrix combined with its parents' is converted to pixels like the
        // plain matrix.
        return clip ? MatrixValue(m, clip->ConcatenatedMatrix()) : TValue();
    });
    DefineAccessor(
        m, proto, "colorTransform",
        [](TMachine& m, const TValue& self, TArgs) {
            TClipObject* clip = ClipOf(self);
            // Each read is a fresh ColorTransform in script units. Changing it leaves the clip
            // alone until it is assigned back.
            return clip ? ColorValue(m, TermsOf(clip->ColorTransform())) : TValue();
        },
        [](TMachine& m, const TValue& self, TArgs args) {
            TClipObject* clip = ClipOf(self);
            // Non-object values are ignored. Multipliers are stored in 8.8 form and offsets are
            // truncated, as ClipColor does.
            if (clip && Arg(args, 0).ObjectOrNull()) clip->SetColorTransform(ClipColor(m, Arg(args, 0)));
            return TValue();
        });
    DefineGetter(m, proto, "concatenatedColorTransform", [](TMachine& m, const TValue& self, TArgs) {
        TClipObject* clip = ClipOf(self);
        // Read-only, and combined with each ancestor's transform by ConcatenatedColor.
        return clip ? ColorValue(m, ConcatenatedColor(clip)) : TValue();
    });
    // A clip's transform: read, a new Transform of the clip; written, the matrix and
    // colour transform of the Transform given are copied onto the clip.
    DefineAccessor(
        m, m.MovieClipPrototype(), "transform",
        [](TMachine& m, const TValue& self, TArgs) {
            const TValue flash = m.GetMember(TValue(m.Global()), "flash");
            const TValue clip[] = {self};
            // The current flash.geom.Transform is constructed with this clip as its one argument.
            // If construction yields nothing, the read gives undefined.
            TObject* made = m.Construct(m.GetMember(m.GetMember(flash, "geom"), "Transform"), clip);
            return made ? TValue(made) : TValue();
        },
        [](TMachine& m, const TValue& self, TArgs args) {
            // Does nothing when this is not a clip object. The argument may be any object with
            // matrix and colorTransform fields, not only a Transform.
            ApplyTransform(m, dynamic_cast<TClipObject*>(self.ObjectOrNull()), Arg(args, 0));
            return TValue();
        });
}

}  // namespace

void InstallGeom(TMachine& m) {
    // Make and the transform getter reach these classes by walking the global flash and then geom
    // at each call. The objects defined here are that path until a script replaces them.
    TObject* flash = m.NewObject();
    TObject* package = m.NewObject();
    flash->Define("geom", TValue(package), pfDontEnum);
    m.Global()->Define("flash", TValue(flash), pfDontEnum);
    InstallPoint(m, package);
    InstallRectangle(m, package);
    InstallMatrix(m, package);
    InstallColorTransform(m, package);
    InstallTransform(m, package);
}

}  // namespace quorlin::avm1
