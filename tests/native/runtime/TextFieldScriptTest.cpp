// TextField and TextFormat from scripts: fields that scripts make and fields the timeline
// places, read back through trace.

#include <gtest/gtest.h>

#include "player/swf/EditText.h"
#include "tests/native/runtime/RuntimeFixture.h"
#include "tests/support/TextFixtures.h"

using namespace quorlin;
using namespace quorlin::runtime;
using namespace quorlin::runtime::test;
using swf::ActionCode;

namespace {

// Statements over the frame-script helper.
struct TText : TScript {
    TText& Set(const std::string& object, const std::string& name, const swf::TPushValue& value) {
        TScript::Set(object, name, value);
        return *this;
    }
    TText& New(const std::string& var, const std::string& ctor, const std::vector<swf::TPushValue>& args) {
        TScript::New(var, ctor, args);
        return *this;
    }
    // _root.createTextField(name, depth, x, y, w, h)
    TText& Create(const std::string& name, double depth, double x, double y, double w, double h) {
        Call("", "_root", "createTextField", {S(name), N(depth), N(x), N(y), N(w), N(h)});
        return *this;
    }
    TText& Traces(std::initializer_list<std::string> paths) {
        for (const std::string& p : paths) Trace(p);
        return *this;
    }
    // trace(object.method(args...))
    TText& TraceCall(const std::string& object, const std::string& method, const std::vector<swf::TPushValue>& args,
                     const std::string& member = "") {
        for (auto it = args.rbegin(); it != args.rend(); ++it) PushArg(A, *it);
        A.Push({swf::TPushValue::Int(int32_t(args.size())), S(object)}).Op(ActionCode::GetVariable)
            .Push({S(method)}).Op(ActionCode::CallMethod);
        if (!member.empty()) A.Push({S(member)}).Op(ActionCode::GetMember);
        A.Op(ActionCode::Trace);
        return *this;
    }
};

swf::TPushValue B(bool b) { return swf::TPushValue::Bool(b); }

std::vector<std::string> RunTags(TTags tags, uint16_t frames = 1) {
    TRun run(MakeMovie(std::move(tags), frames));
    std::vector<std::string> all;
    for (int i = 0; i < frames; ++i)
        for (const std::string& line : run.Tick()) all.push_back(line);
    return all;
}

std::vector<std::string> RunScript(TText& script) { return RunTags({script.Tag(), Show()}); }

}  // namespace

TEST(TextFieldScript, MadeFieldsHaveTheDefaults) {
    TText s;
    s.Create("tf", 1, 10, 20, 100, 30)
        .Traces({"tf._name", "tf._x", "tf._y", "tf._width", "tf._height", "tf.text", "tf.html", "tf.border",
                 "tf.background", "tf.backgroundColor", "tf.borderColor", "tf.textColor", "tf.autoSize",
                 "tf.wordWrap", "tf.multiline", "tf.maxChars", "tf.variable", "tf.embedFonts", "tf.length",
                 "tf.scroll", "tf.maxscroll", "tf.type"});
    s.TraceCall("tf", "getDepth", {});
    s.TraceCall("tf", "getTextFormat", {}, "font");
    s.TraceCall("tf", "getTextFormat", {}, "size");
    // A field's own format has every paragraph field; a new TextFormat has none.
    s.TraceCall("tf", "getTextFormat", {}, "blockIndent");
    s.TraceCall("tf", "getTextFormat", {}, "bullet");
    s.TraceCall("tf", "getTextFormat", {}, "tabStops");
    EXPECT_EQ(RunScript(s), (std::vector<std::string>{"tf", "10", "20", "100", "30", "", "false", "false", "false",
                                                       "16777215", "0", "0", "none", "false", "false", "null",
                                                       "null", "false", "0", "1", "1", "dynamic", "1",
                                                       "Times New Roman", "12", "0", "false", "null"}));
}

TEST(TextFieldScript, PropertiesAndFormats) {
    struct TCase {
        const char* Name;
        std::function<void(TText&)> Body;
        std::vector<std::string> Traces;
    };
    const std::vector<TCase> cases = {
        {"text and length",
         [](TText& s) { s.Set("tf", "text", S("ab\ncd")).Traces({"tf.length"}); },
         {"5"}},
        {"html off keeps tags as text",
         [](TText& s) { s.Set("tf", "htmlText", S("<b>x</b>")).Traces({"tf.text"}); },
         {"<b>x</b>"}},
        {"html on parses them",
         [](TText& s) {
             s.Set("tf", "html", B(true)).Set("tf", "htmlText", S("<b>x</b>&amp;y")).Traces({"tf.text", "tf.length"});
             s.TraceCall("tf", "getTextFormat", {N(0)}, "bold");
             s.TraceCall("tf", "getTextFormat", {N(1)}, "bold");
             s.TraceCall("tf", "getTextFormat", {}, "bold");
         },
         {"x&y", "3", "true", "false", "null"}},
        {"look properties",
         [](TText& s) {
             s.Set("tf", "border", B(true)).Set("tf", "borderColor", N(0xFF0000)).Set("tf", "background", N(1))
                 .Set("tf", "autoSize", B(true)).Set("tf", "maxChars", N(4)).Set("tf", "wordWrap", B(true))
                 .Set("tf", "textColor", N(0x123456)).Set("tf", "textWidth", N(999))
                 .Traces({"tf.border", "tf.borderColor", "tf.background", "tf.autoSize", "tf.maxChars",
                          "tf.wordWrap", "tf.textColor", "tf.textWidth"});
         },
         {"true", "16711680", "true", "left", "4", "true", "1193046", "0"}},
        {"TextFormat fields",
         [](TText& s) {
             s.New("empty", "TextFormat", {}).New("full", "TextFormat", {S("Blocks"), N(20), N(0xFF0000), B(true)})
                 .Traces({"empty.font", "empty.size", "empty.align", "full.font", "full.size", "full.color",
                          "full.bold", "full.italic"});
         },
         {"null", "null", "null", "Blocks", "20", "16711680", "true", "null"}},
        {"setTextFormat over a range",
         [](TText& s) {
             s.Set("tf", "text", S("abc")).New("f", "TextFormat", {}).Set("f", "size", N(30));
             s.Call("", "tf", "setTextFormat", {N(1), N(2), V("f")});
             s.TraceCall("tf", "getTextFormat", {N(0)}, "size");
             s.TraceCall("tf", "getTextFormat", {N(1)}, "size");
             s.TraceCall("tf", "getTextFormat", {N(0), N(3)}, "size");
             s.TraceCall("tf", "getTextFormat", {N(0), N(3)}, "font");
             s.Call("", "tf", "setTextFormat", {V("f")});
             s.TraceCall("tf", "getTextFormat", {}, "size");
         },
         {"12", "30", "null", "Times New Roman", "30"}},
        {"new text takes the new format",
         [](TText& s) {
             s.Set("tf", "text", S("a")).New("f", "TextFormat", {S("Blocks"), N(20)});
             s.Call("", "tf", "setNewTextFormat", {V("f")});
             s.TraceCall("tf", "getNewTextFormat", {}, "font");
             s.TraceCall("tf", "getTextFormat", {}, "font");
             s.Set("tf", "text", S("ST"));
             s.TraceCall("tf", "getTextFormat", {}, "font");
         },
         {"Blocks", "Times New Roman", "Blocks"}},
        {"embedded font metrics and autoSize",
         [](TText& s) {
             s.New("f", "TextFormat", {S("Blocks"), N(20)}).Set("tf", "embedFonts", B(true));
             s.Call("", "tf", "setNewTextFormat", {V("f")});
             s.Set("tf", "text", S("ST")).Traces({"tf.textWidth", "tf.textHeight", "tf._width"});
             s.Set("tf", "autoSize", S("right")).Traces({"tf._width", "tf._x"});
         },
         // 100 wide at x 10; autoSize right keeps the right edge at 110.
         {"40", "25", "100", "44", "66"}},
        {"scroll within the lines",
         [](TText& s) {
             s.Set("tf", "multiline", B(true)).Set("tf", "text", S("a\nb\nc\nd\ne\nf"))
                 .Set("tf", "scroll", N(99)).Traces({"tf.maxscroll", "tf.scroll"});
         },
         // Six lines of 12-pixel device text in 30 pixels (26 inside the gutters) show one at a time.
         {"6", "6"}},
        {"rendering settings keep their documented ranges and names",
         [](TText& s) {
             s.Traces({"tf.antiAliasType", "tf.gridFitType", "tf.sharpness", "tf.thickness", "tf.mouseWheelEnabled"});
             s.Set("tf", "antiAliasType", S("advanced")).Set("tf", "gridFitType", S("subpixel"))
                 .Set("tf", "sharpness", N(1000)).Set("tf", "thickness", N(-500)).Set("tf", "mouseWheelEnabled", B(false))
                 .Traces({"tf.antiAliasType", "tf.gridFitType", "tf.sharpness", "tf.thickness", "tf.mouseWheelEnabled"});
             s.Set("tf", "antiAliasType", S("smooth")).Set("tf", "gridFitType", S("grid")).Set("tf", "sharpness", N(-12.5))
                 .Set("tf", "thickness", S("thick")).Traces({"tf.antiAliasType", "tf.gridFitType", "tf.sharpness",
                                                             "tf.thickness"});
         },
         {"normal", "pixel", "0", "0", "true", "advanced", "subpixel", "400", "-200", "false", "advanced", "subpixel",
          "-12.5", "-200"}},
        {"condenseWhite condenses HTML text set after it",
         [](TText& s) {
             s.Set("tf", "html", B(true)).Set("tf", "htmlText", S("a  b")).Traces({"tf.condenseWhite", "tf.length"});
             s.Set("tf", "condenseWhite", B(true)).Traces({"tf.condenseWhite", "tf.length"});
             s.Set("tf", "htmlText", S(" \n a \t\n <b> b</b>  ")).Traces({"tf.text", "tf.length"});
             // Breaks between paragraphs in the source are no text; p and br still break lines.
             s.Set("tf", "htmlText", S("<p>x </p>\n  <p> y<br>\n z</p>\n")).Traces({"tf.length"});
             // Plain text is taken as it is.
             s.Set("tf", "text", S("a  b")).Traces({"tf.length"});
         },
         {"false", "4", "true", "4", "a b", "3", "5", "4"}},
        {"hscroll stays within the overflow of a long line",
         [](TText& s) {
             s.Traces({"tf.hscroll", "tf.maxhscroll"});
             s.New("f", "TextFormat", {S("Blocks"), N(20)}).Set("tf", "embedFonts", B(true));
             s.Call("", "tf", "setNewTextFormat", {V("f")});
             s.Set("tf", "text", S("STSTSTSTST")).Traces({"tf.textWidth", "tf.maxhscroll"});
             s.Set("tf", "hscroll", N(50)).Traces({"tf.hscroll"});
             s.Set("tf", "hscroll", N(999)).Traces({"tf.hscroll"});
             s.Set("tf", "hscroll", N(-5)).Set("tf", "maxhscroll", N(7)).Traces({"tf.hscroll", "tf.maxhscroll"});
             s.Set("tf", "hscroll", N(30)).Set("tf", "text", S("ST")).Traces({"tf.hscroll", "tf.maxhscroll"});
         },
         // 200 pixels of text in 100 less the 2-pixel gutters either side.
         {"0", "0", "200", "104", "50", "104", "0", "104", "0", "0"}},
        {"styleSheet is undefined until set",
         [](TText& s) {
             s.Traces({"tf.styleSheet"});
             s.New("css", "Object", {}).Set("tf", "styleSheet", V("css"));
             s.A.Push({S("tf")}).Op(ActionCode::GetVariable).Push({S("styleSheet")}).Op(ActionCode::GetMember)
                 .Push({S("css")}).Op(ActionCode::GetVariable).Op(ActionCode::StrictEquals).Op(ActionCode::Trace);
         },
         {"undefined", "true"}},
        {"_width sizes the box",
         [](TText& s) { s.Set("tf", "_width", N(50)).Traces({"tf._width", "tf._xscale"}); },
         {"50", "100"}},
        {"removeTextField",
         [](TText& s) {
             s.Call("", "tf", "removeTextField", {});
             s.Traces({"tf"});
         },
         {"undefined"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TText s;
        s.Create("tf", 1, 10, 20, 100, 30);
        c.Body(s);
        TTags tags{swf::WriteDefineFont(testsupport::SquareTriangleFont(1, 2)), s.Tag(), Show()};
        EXPECT_EQ(RunTags(std::move(tags)), c.Traces);
    }
}

TEST(TextFieldScript, PrototypeVariablesAndPlacedFields) {
    // TextField.prototype.shout = function () { return this.text + "!"; }
    TText s;
    TText body;
    body.A.Push({S("this")}).Op(ActionCode::GetVariable).Push({S("text")}).Op(ActionCode::GetMember)
        .Push({S("!")}).Op(ActionCode::Add2).Op(ActionCode::Return);
    body.A.End();
    s.A.Push({S("TextField")}).Op(ActionCode::GetVariable).Push({S("prototype")}).Op(ActionCode::GetMember)
        .Push({S("shout")}).DefineFunction("", {}, body.A).Op(ActionCode::SetMember);
    s.TraceCall("placed", "shout", {});
    s.Trace("placed.variable");
    s.Set("placed", "variable", S("v"));
    s.A.Push({S("v"), S("bound")}).Op(ActionCode::SetVariable);
    TText next;
    next.Trace("placed.text");
    swf::TDefineEditText e;
    e.Id = 2;
    e.Bounds = {0, 2000, 0, 400};
    e.InitialText = "hi";
    EXPECT_EQ(RunTags({swf::WriteDefineEditText(e), Place(1, 2, "placed"), s.Tag(), Show(), next.Tag(), Show()}, 2),
              (std::vector<std::string>{"hi!", "null", "bound"}));
}

TEST(TextFieldScript, StaticTextHasBoundsAndHits) {
    // "ST" at 20 pixels, its bounds 40 x 20 pixels, in a clip at (50, 50).
    swf::TDefineText text;
    text.Id = 2;
    text.Bounds = {0, 800, 0, 400};
    swf::TTextRecord record;
    record.FontId = 1;
    record.Height = 400;
    record.YOffset = 400;
    record.Glyphs = {{0, 400}, {1, 400}};
    text.Records = {record};
    TText s;
    s.Traces({"holder._width", "holder._height"});
    s.TraceCall("holder", "hitTest", {N(60), N(60), B(true)});
    s.TraceCall("holder", "hitTest", {N(95), N(60), B(true)});
    EXPECT_EQ(RunTags({swf::WriteDefineFont(testsupport::SquareTriangleFont(1, 2)), swf::WriteDefineText(text),
                       Sprite(3, 1, {Place(1, 2), Show()}), Place(1, 3, "holder", swf::TMatrix::Translation(1000, 1000)),
                       s.Tag(), Show()}),
              (std::vector<std::string>{"40", "20", "true", "false"}));
}

TEST(TextFieldScript, StyleSheetsParseReadAndTransformStyles) {
    TText s;
    // css = new TextField.StyleSheet()
    s.A.Push({S("css"), swf::TPushValue::Int(0), S("TextField")}).Op(ActionCode::GetVariable)
        .Push({S("StyleSheet")}).Op(ActionCode::NewMethod).Op(ActionCode::SetVariable);
    s.TraceCall("css", "parseCSS", {S("p { font-size: 12px; color: #FF0000 } .note, h1 { font-weight: bold; "
                                     "text-align: center; display: block }")});
    s.TraceCall("css", "parseCSS", {S("p { color: #00FF00")});
    s.TraceCall("css", "getStyleNames", {});
    s.TraceCall("css", "getStyle", {S("p")}, "fontSize");
    s.TraceCall("css", "getStyle", {S("p")}, "color");
    s.TraceCall("css", "getStyle", {S("none")});
    // getStyle gives a copy.
    s.Call("st", "css", "getStyle", {S("p")}).Set("st", "fontSize", S("99"));
    s.TraceCall("css", "getStyle", {S("p")}, "fontSize");
    // setStyle adds or replaces a style; null removes it.
    s.New("em", "Object", {}).Set("em", "fontStyle", S("italic")).Set("em", "fontFamily", S("mono, Courier"));
    s.Call("", "css", "setStyle", {S("em"), V("em")});
    s.Call("", "css", "setStyle", {S("h1"), swf::TPushValue::Null()});
    s.TraceCall("css", "getStyleNames", {});
    // transform makes a TextFormat of a style, leaving what it does not give null.
    s.Call("st", "css", "getStyle", {S("p")}).Call("f", "css", "transform", {V("st")});
    s.Traces({"f.size", "f.color", "f.bold", "f.font"});
    s.Call("st", "css", "getStyle", {S(".note")}).Call("f", "css", "transform", {V("st")});
    s.Traces({"f.bold", "f.align"});
    // A generic family is read as the device font a styled field would use.
    s.Call("f", "css", "transform", {V("em")});
    s.Traces({"f.italic", "f.font"});
    s.TraceCall("css", "load", {S("styles.css")});
    s.Call("", "css", "clear", {});
    s.TraceCall("css", "getStyleNames", {}, "length");
    EXPECT_EQ(RunScript(s), (std::vector<std::string>{"true", "false", "p,.note,h1", "12px", "#FF0000", "null",
                                                       "12px", "p,.note,em", "12", "16711680", "null", "null",
                                                       "true", "center", "true", "_typewriter", "false", "0"}));
}

TEST(TextFieldScript, AFieldLaysOutItsHtmlByItsStyleSheet) {
    const std::string html = "<p>ab<span class='big'>c</span><span class='gone'>hidden</span></p><heading>H</heading>";
    auto newSheet = [](TText& s, const std::string& name, const std::string& css) {
        s.A.Push({S(name), swf::TPushValue::Int(0), S("TextField")}).Op(ActionCode::GetVariable)
            .Push({S("StyleSheet")}).Op(ActionCode::NewMethod).Op(ActionCode::SetVariable);
        s.Call("", name, "parseCSS", {S(css)});
    };
    TText s;
    s.Create("tf", 1, 10, 20, 200, 100);
    newSheet(s, "css",
             "p { color: #FF0000; font-size: 20px } .big { font-size: 30px; font-weight: bold } "
             ".gone { display: none } heading { display: block; text-align: center; letter-spacing: 2 }");
    s.Set("tf", "html", B(true)).Set("tf", "styleSheet", V("css")).Set("tf", "htmlText", S(html));
    // htmlText reads back as given; the text is what the styles show.
    s.Traces({"tf.htmlText", "tf.text"});
    s.TraceCall("tf", "getTextFormat", {N(0)}, "color");
    s.TraceCall("tf", "getTextFormat", {N(0)}, "size");
    s.TraceCall("tf", "getTextFormat", {N(2)}, "size");
    s.TraceCall("tf", "getTextFormat", {N(2)}, "bold");
    s.TraceCall("tf", "getTextFormat", {N(4)}, "align");
    s.TraceCall("tf", "getTextFormat", {N(4)}, "letterSpacing");
    // Another sheet lays the same HTML out again: the tag it has no style for holds no text
    // apart and hides none.
    newSheet(s, "other", "p { color: #0000FF }");
    s.Set("tf", "styleSheet", V("other")).Traces({"tf.text"});
    s.TraceCall("tf", "getTextFormat", {N(0)}, "color");
    // Without a sheet the formats stay, and htmlText writes them out.
    s.Set("tf", "styleSheet", swf::TPushValue::Null());
    s.TraceCall("tf", "getTextFormat", {N(0)}, "color");
    s.TraceCall("tf.htmlText", "substr", {N(0), N(16)});
    EXPECT_EQ(RunTags({swf::WriteDefineFont(testsupport::SquareTriangleFont(1, 2)), s.Tag(), Show()}),
              (std::vector<std::string>{html, "abc\rH", "16711680", "20", "30", "true", "center", "2", "abchidden\rH",
                                        "255", "255", "<P ALIGN=\"LEFT\">"}));
}
