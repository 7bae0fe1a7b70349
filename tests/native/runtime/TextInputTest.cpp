// The keyboard's focus and Selection, typing into input fields, and the pointer's look
// and roll-overs under a pointer that stands still.

#include <gtest/gtest.h>

#include "player/runtime/EditText.h"
#include "player/runtime/TextRestrict.h"
#include "player/swf/EditText.h"
#include "tests/native/runtime/ButtonMovie.h"
#include "tests/native/runtime/RuntimeFixture.h"

using namespace quorlin;
using namespace quorlin::runtime;
using namespace quorlin::runtime::test;
using swf::ActionCode;
using TStrings = std::vector<std::string>;

namespace {

constexpr int kBackspace = 8, kEnter = 13, kShift = 16, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kDelete = 46;

struct TInputScript : TScript {
    TInputScript& Call(const std::string& var, const std::string& object, const std::string& method,
                       const std::vector<swf::TPushValue>& args) {
        TScript::Call(var, object, method, args);
        return *this;
    }
    TInputScript& New(const std::string& var, const std::string& ctor, const std::vector<swf::TPushValue>& args) {
        TScript::New(var, ctor, args);
        return *this;
    }
    TInputScript& Set(const std::string& object, const std::string& name, const swf::TPushValue& value) {
        TScript::Set(object, name, value);
        return *this;
    }
    TInputScript& Trace(const std::string& path) {
        TScript::Trace(path);
        return *this;
    }
    // object.method = function (params...) { body }
    TInputScript& Handler(const std::string& object, const std::string& method, std::vector<std::string> params,
                          TScript& body) {
        body.A.End();
        A.Push({S(object)}).Op(ActionCode::GetVariable).Push({S(method)})
            .DefineFunction("", std::move(params), body.A).Op(ActionCode::SetMember);
        return *this;
    }
    // trace(label + variable.member)
    TInputScript& TraceMember(const std::string& label, const std::string& variable, const std::string& member) {
        A.Push({S(label), S(variable)}).Op(ActionCode::GetVariable).Push({S(member)}).Op(ActionCode::GetMember)
            .Op(ActionCode::Add2).Op(ActionCode::Trace);
        return *this;
    }
    // trace(object.method(args...))
    TInputScript& TraceCall(const std::string& object, const std::string& method,
                            const std::vector<swf::TPushValue>& args) {
        for (auto it = args.rbegin(); it != args.rend(); ++it) PushArg(A, *it);
        A.Push({swf::TPushValue::Int(int32_t(args.size())), S(object)}).Op(ActionCode::GetVariable)
            .Push({S(method)}).Op(ActionCode::CallMethod).Op(ActionCode::Trace);
        return *this;
    }
};

// A field of 200 x 20 pixels at the origin.
swf::TDefineEditText Field(uint16_t id, bool input, std::string text = "") {
    swf::TDefineEditText e;
    e.Id = id;
    e.Bounds = {0, 4000, 0, 400};
    e.ReadOnly = !input;
    e.InitialText = std::move(text);
    return e;
}

// Types text as a keyboard does: each key down, its character, the key up.
void Type(TPlayback& playback, const std::string& text) {
    for (const char c : text) {
        const int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
        playback.KeyDown(key, c);
        playback.Character(uint8_t(c));
        playback.KeyUp(key, c);
    }
}

void Press(TPlayback& playback, int key) {
    playback.KeyDown(key, 0);
    playback.KeyUp(key, 0);
}

TEditText& FieldAt(TRun& run, int depth) { return dynamic_cast<TEditText&>(*run.At({depth})); }

}  // namespace

TEST(Selection, FocusMovesWithItsEventsAndTheFocusedFieldsIndices) {
    TInputScript fSet, fKill, gSet, listener;
    fSet.TraceMember("f set ", "old", "_name");
    fKill.TraceMember("f kill ", "now", "_name");
    gSet.TraceMember("g set ", "old", "_name");
    listener.TraceMember("listener ", "now", "_name");
    TInputScript s;
    s.Handler("f", "onSetFocus", {"old"}, fSet).Handler("f", "onKillFocus", {"now"}, fKill)
        .Handler("g", "onSetFocus", {"old"}, gSet).New("l", "Object", {})
        .Handler("l", "onSetFocus", {"old", "now"}, listener).Call("", "Selection", "addListener", {V("l")})
        .TraceCall("Selection", "getFocus", {}).TraceCall("Selection", "setFocus", {V("f")})
        .TraceCall("Selection", "getFocus", {}).TraceCall("Selection", "getBeginIndex", {})
        .TraceCall("Selection", "getEndIndex", {}).Call("", "Selection", "setSelection", {N(4), N(1)})
        .TraceCall("Selection", "getBeginIndex", {}).TraceCall("Selection", "getCaretIndex", {})
        .TraceCall("Selection", "setFocus", {S("_root.g")}).TraceCall("Selection", "setFocus", {V("n")})
        .TraceCall("Selection", "getFocus", {}).TraceCall("Selection", "setFocus", {swf::TPushValue::Null()})
        .TraceCall("Selection", "getEndIndex", {});
    swf::TDefineEditText fixed = Field(4, false, "fixed");
    fixed.NoSelect = true;
    TRun run(MakeMovie({swf::WriteDefineEditText(Field(2, true, "hello")),
                        swf::WriteDefineEditText(Field(3, false, "dynamic")), swf::WriteDefineEditText(fixed),
                        Place(1, 2, "f"), Place(2, 3, "g"), Place(3, 4, "n"), s.Tag(), Show()}));
    EXPECT_EQ(run.Tick(), (TStrings{"null", "f set undefined", "listener f", "true", "_level0.f", "0", "5", "1", "1",
                                    "f kill g", "g set f", "listener g", "true", "false", "_level0.g",
                                    "listener undefined", "true", "-1"}));
}

TEST(TextInput, TypedCharactersGoToTheFocusedFieldAfterTheKeysListenersAndBeforeOnChanged) {
    TInputScript changed, key;
    changed.TraceMember("changed ", "f", "text");
    key.TraceMember("key ", "f", "text");
    TInputScript s;
    s.Call("", "Selection", "setFocus", {V("f")}).Handler("f", "onChanged", {}, changed).New("l", "Object", {})
        .Handler("l", "onKeyDown", {}, key).Call("", "Key", "addListener", {V("l")});
    swf::TDefineEditText field = Field(2, true);
    field.VariableName = "v";
    TRun run(MakeMovie({swf::WriteDefineEditText(field), Place(1, 2, "f"), s.Tag(), Show()}));
    run.Tick();
    run.Traces.clear();
    Type(run.Playback, "ab");
    EXPECT_EQ(run.Traces, (TStrings{"key ", "changed a", "key a", "changed ab"}));
    EXPECT_EQ(run.Scripts.Variable(run.Player.Root(), "v"), "ab");
    run.Traces.clear();
    Press(run.Playback, kLeft);  // moves the caret, changes nothing
    EXPECT_EQ(run.Traces, (TStrings{"key ab"}));
}

TEST(TextInput, KeysEditAndMoveTheCaret) {
    struct TCase {
        const char* what;
        bool multiline;
        size_t anchor, caret;
        std::vector<int> keys;  // a key code, or -c for the character c typed
        std::string text;
        size_t after;
    };
    const TCase cases[] = {
        {"backspace", false, 5, 5, {kBackspace}, "hell", 4},
        {"backspace at the start", false, 0, 0, {kBackspace}, "hello", 0},
        {"delete", false, 1, 1, {kDelete}, "hllo", 1},
        {"delete at the end", false, 5, 5, {kDelete}, "hello", 5},
        {"a character replaces the selection", false, 1, 4, {-'X'}, "hXo", 2},
        {"backspace takes the selection", false, 4, 1, {kBackspace}, "ho", 1},
        {"left twice", false, 5, 5, {kLeft, kLeft, -'X'}, "helXlo", 4},
        {"left ends a selection at its start", false, 1, 4, {kLeft, -'X'}, "hXello", 2},
        {"right ends a selection at its end", false, 1, 4, {kRight, -'X'}, "hellXo", 5},
        {"home and end", false, 2, 2, {kHome, -'A', kEnd, -'Z'}, "AhelloZ", 7},
        {"shift and right select", false, 1, 1, {kShift, kRight, kRight, kBackspace}, "hlo", 1},
        {"enter in one line", false, 2, 2, {kEnter}, "hello", 2},
        {"enter in many lines", true, 2, 2, {kEnter}, "he\rllo", 3},
    };
    for (const TCase& c : cases) {
        TScript s;
        s.Call("", "Selection", "setFocus", {V("f")});
        swf::TDefineEditText def = Field(2, true, "hello");
        def.Multiline = c.multiline;
        TRun run(MakeMovie({swf::WriteDefineEditText(def), Place(1, 2, "f"), s.Tag(), Show()}));
        run.Tick();
        TEditText& field = FieldAt(run, 1);
        field.Select(c.anchor, c.caret);
        for (const int key : c.keys) {
            if (key < 0) {
                run.Playback.KeyDown(-key, -key);
                run.Playback.Character(uint32_t(-key));
                run.Playback.KeyUp(-key, -key);
            } else if (key == kShift) {
                run.Playback.KeyDown(kShift, 0);
            } else {
                Press(run.Playback, key);
            }
        }
        EXPECT_EQ(field.Text(), c.text) << c.what;
        EXPECT_EQ(field.Caret(), c.after) << c.what;
    }
}

TEST(TextInput, RestrictNamesTheCharactersAUserMayType) {
    struct TCase {
        std::optional<std::string> restrict;
        std::string allowed, refused;
    };
    const TCase cases[] = {
        {std::nullopt, "aZ9 -", ""},
        {"", "", "a1 "},
        {"A-Z 0-9", "AZ0 9", "a-!"},
        {"^a-z", "A9!", "amz"},
        {"A-Z^Q", "APR", "Qa"},
        {"\\-\\^\\\\", "-^\\", "a"},
        {"0-9^5", "0469", "5"},
    };
    for (const TCase& c : cases) {
        for (const char ch : c.allowed) EXPECT_TRUE(RestrictAllows(c.restrict, uint8_t(ch))) << c.restrict.value_or("(null)") << " " << ch;
        for (const char ch : c.refused) EXPECT_FALSE(RestrictAllows(c.restrict, uint8_t(ch))) << c.restrict.value_or("(null)") << " " << ch;
    }
}

TEST(TextInput, RestrictMaxCharsAndTypeBoundWhatATypistAddsButNotAScript) {
    TInputScript changed;
    changed.TraceMember("changed ", "f", "text");
    TInputScript s;
    s.Set("f", "restrict", S("0-9")).Set("f", "maxChars", N(3)).Call("", "Selection", "setFocus", {V("f")})
        .Handler("f", "onChanged", {}, changed);
    TRun run(MakeMovie({swf::WriteDefineEditText(Field(2, true)), Place(1, 2, "f"), s.Tag(), Show()}));
    run.Tick();
    run.Traces.clear();
    Type(run.Playback, "1a2b34");
    EXPECT_EQ(run.Traces, (TStrings{"changed 1", "changed 12", "changed 123"}));
    TEditText& field = FieldAt(run, 1);
    field.Select(0, 1);
    Type(run.Playback, "9");  // in place of a selected character: still three
    EXPECT_EQ(field.Text(), "923");

    TInputScript edit;
    edit.Set("f", "text", S("hello")).Call("", "Selection", "setFocus", {V("f")})
        .Call("", "Selection", "setSelection", {N(1), N(3)}).Call("", "f", "replaceSel", {S("EY")})
        .Trace("f.text").TraceCall("Selection", "getCaretIndex", {}).Call("", "f", "replaceText", {N(0), N(1), S("J")})
        .Trace("f.text").Call("", "f", "replaceText", {N(4), N(2), S("x")}).Trace("f.text")
        .Set("f", "maxChars", N(2)).Call("", "f", "replaceSel", {S("long")}).Trace("f.text")
        .Set("f", "type", S("dynamic")).Trace("f.type");
    TRun script(MakeMovie({swf::WriteDefineEditText(Field(2, true)), Place(1, 2, "f"), edit.Tag(), Show()}));
    EXPECT_EQ(script.Tick(), (TStrings{"hEYlo", "3", "JEYlo", "JEYlo", "JlongEYlo", "dynamic"}));
    Type(script.Playback, "z");
    EXPECT_EQ(FieldAt(script, 1).Text(), "JlongEYlo");  // no longer input
}

TEST(TextInput, AClickFocusesAFieldAtThePointerAndAPressElsewhereTakesTheFocusAway) {
    swf::TDefineEditText fixed = Field(3, false, "fixed");
    fixed.NoSelect = true;
    TRun run(MakeMovie({swf::WriteDefineEditText(Field(2, true, "hello")), swf::WriteDefineEditText(fixed),
                        Place(1, 2, "f"), Place(2, 3, "n", swf::TMatrix::Translation(0, 2000)), Show()}));
    run.Tick();
    TFocus& focus = run.Scripts.Focus();
    TEditText& field = FieldAt(run, 1);
    run.Playback.MouseMove(150, 10);  // right of the text
    EXPECT_EQ(run.Playback.Cursor(), TCursor::IBeam);
    run.Playback.MouseDown(150, 10);
    run.Playback.MouseUp(150, 10);
    EXPECT_EQ(focus.Focused(), &field);
    EXPECT_EQ(field.Caret(), 5u);
    EXPECT_EQ(field.SelectionBegin(), 5u);
    run.Playback.MouseDown(1, 10);  // before the first letter, then dragged past the last
    run.Playback.MouseMove(120, 10);
    run.Playback.MouseUp();
    EXPECT_EQ(field.SelectionBegin(), 0u);
    EXPECT_EQ(field.SelectionEnd(), 5u);
    EXPECT_EQ(field.Caret(), 5u);
    run.Playback.MouseMove(10, 110);  // over the field that cannot be selected
    EXPECT_EQ(run.Playback.Cursor(), TCursor::Arrow);
    run.Playback.MouseDown();
    run.Playback.MouseUp();
    EXPECT_EQ(focus.Focused(), nullptr);
}

TEST(Pointer, AFrameThatMovesAClipUnderAStillPointerRollsOverAndOutOfIt) {
    TScript over, out;
    over.A.Push({S("rolled over")}).Op(ActionCode::Trace);
    out.A.Push({S("rolled out")}).Op(ActionCode::Trace);
    TScript s;
    s.Method("a", "onRollOver", over).Method("a", "onRollOut", out);
    TRun run(MakeMovie({ColorSquare(1, Red), Sprite(10, 1, {Place(1, 1), Show()}), Place(1, 10, "a"), s.Tag(), Show(),
                        Move(1, swf::TMatrix::Translation(800, 0)), Show(), Show()},
                       3));
    run.Tick();
    run.Playback.MouseMove(50, 10);  // beside the square
    EXPECT_EQ(run.Playback.Cursor(), TCursor::Arrow);
    run.Traces.clear();
    run.Playback.Tick();  // the square moves under the pointer
    EXPECT_EQ(run.Traces, TStrings{"rolled over"});
    EXPECT_EQ(run.Playback.Cursor(), TCursor::Hand);
    run.Traces.clear();
    run.Playback.Tick();  // nothing moves: nothing to hear
    EXPECT_EQ(run.Traces, TStrings{});

    TScript noHand;
    noHand.Set("a", "useHandCursor", swf::TPushValue::Bool(false)).Call("", "Mouse", "hide", {});
    TRun plain(MakeMovie({ColorSquare(1, Red), Sprite(10, 1, {Place(1, 1), Show()}), Place(1, 10, "a"), s.Tag(), noHand.Tag(),
                          Show()}));
    plain.Tick();
    plain.Playback.MouseMove(5, 5);
    EXPECT_EQ(plain.Playback.Cursor(), TCursor::Arrow);
    EXPECT_TRUE(plain.Playback.PointerHidden());
}
