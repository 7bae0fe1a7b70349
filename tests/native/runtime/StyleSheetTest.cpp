// The CSS a style sheet takes: the rules it keeps, the texts it turns down whole, the
// formats its styles give and HTML laid out by them.

#include <gtest/gtest.h>

#include "player/runtime/StyleSheet.h"

using namespace quorlin::runtime;

namespace {

// Each style as "name{property=value;...}", in order.
std::string Show(const TStyleSheet& sheet) {
    std::string out;
    for (const std::string& name : sheet.Names()) {
        out += name + "{";
        for (const auto& [p, v] : *sheet.Find(name)) out += p + "=" + v + ";";
        out += "}";
    }
    return out;
}

}  // namespace

TEST(StyleSheet, ParsesRulesAndRejectsMalformedTextWhole) {
    struct TCase {
        const char* Css;
        bool Parsed;
        const char* Styles;
    };
    const TCase cases[] = {
        {"", true, ""},
        {"p { font-size: 12px; color: #FF0000 }", true, "p{fontSize=12px;color=#FF0000;}"},
        {"/* a note */ h1, .note{font-weight:bold;;} ", true, "h1{fontWeight=bold;}.note{fontWeight=bold;}"},
        {"a { font-family: \"Courier New\" } a:hover { text-decoration: underline }", true,
         "a{fontFamily=Courier New;}a:hover{textDecoration=underline;}"},
        // A later rule for a style changes what it gives and keeps the rest.
        {"p { color: #000000; font-size: 10 } p { color: #FFFFFF }", true, "p{color=#FFFFFF;fontSize=10;}"},
        {"p { color: #000000", false, ""},
        {"p color: #000000 }", false, ""},
        {"p { color #000000 }", false, ""},
        {"p { a: 1 } }", false, ""},
        {"p { x { y: 1 } }", false, ""},
        {", p { color: #000000 }", false, ""},
        {"p { : 1 }", false, ""},
        {"p { color: #000000 } /* never closed", false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Css);
        TStyleSheet sheet;
        EXPECT_EQ(sheet.ParseCss(c.Css), c.Parsed);
        EXPECT_EQ(Show(sheet), c.Styles);
    }
}

TEST(StyleSheet, AFailedParseLeavesTheSheetAsItWas) {
    TStyleSheet sheet;
    ASSERT_TRUE(sheet.ParseCss("p { color: #000000 }"));
    EXPECT_FALSE(sheet.ParseCss("h1 { color: #FFFFFF } p { color"));
    EXPECT_EQ(Show(sheet), "p{color=#000000;}");
    sheet.Set("em", {{"fontStyle", "italic"}});
    sheet.Remove("p");
    EXPECT_EQ(Show(sheet), "em{fontStyle=italic;}");
}

TEST(StyleSheet, PropertyNamesTakeScriptForm) {
    EXPECT_EQ(ScriptPropertyName("font-size"), "fontSize");
    EXPECT_EQ(ScriptPropertyName("text-decoration"), "textDecoration");
    EXPECT_EQ(ScriptPropertyName("color"), "color");
    EXPECT_EQ(ScriptPropertyName("-x-y"), "xY");
}

TEST(StyleSheet, StylesSetTheFormatsTextCanTake) {
    TStyleSheet sheet;
    ASSERT_TRUE(sheet.ParseCss(
        "a { font-family: 'Courier New', mono; font-style: italic; text-decoration: underline; margin-left: 4px; "
        "margin-right: 6pt; text-indent: -2; leading: 3; letter-spacing: 1.5 } "
        "b { font-family: sans-serif; font-weight: normal; color: blue; font-size: big; display: none } "
        "c { font-family: mono; text-align: middle; display: inline; margin-left: -5 }"));
    const TStyleFormat a = FormatOfStyle(*sheet.Find("a"));
    EXPECT_EQ(a.Format.Font, "Courier New");
    EXPECT_EQ(a.Format.Italic, true);
    EXPECT_EQ(a.Format.Underline, true);
    EXPECT_EQ(a.Format.LeftMargin, 4);
    EXPECT_EQ(a.Format.RightMargin, 6);
    EXPECT_EQ(a.Format.Indent, -2);
    EXPECT_EQ(a.Format.Leading, 3);
    EXPECT_EQ(a.Format.LetterSpacing, 1.5);
    EXPECT_FALSE(a.Display);
    // Named colours and sizes that are no number set nothing.
    const TStyleFormat b = FormatOfStyle(*sheet.Find("b"));
    EXPECT_EQ(b.Format.Font, "_sans");
    EXPECT_EQ(b.Format.Bold, false);
    EXPECT_FALSE(b.Format.Color);
    EXPECT_FALSE(b.Format.Size);
    EXPECT_EQ(b.Display, TDisplay::None);
    const TStyleFormat c = FormatOfStyle(*sheet.Find("c"));
    EXPECT_EQ(c.Format.Font, "_typewriter");
    EXPECT_FALSE(c.Format.Align);
    EXPECT_EQ(c.Format.LeftMargin, 0);
    EXPECT_EQ(c.Display, TDisplay::Inline);
}

TEST(StyleSheet, HtmlTakesTagThenClassStylesUnderItsOwnAttributes) {
    TStyleSheet sheet;
    ASSERT_TRUE(sheet.ParseCss("p { color: #FF0000; font-size: 20 } .x { color: #00FF00 } "
                               ".hide { display: none } .inline { display: inline } note { font-size: 9 } "
                               "a { font-size: 9; color: #FF00FF } a:link { color: #0000FF } a:hover { color: #FFFF00 }"));
    TTextFormat base;
    base.Size = 12;
    base.Color = 0;
    auto run = [](const char* text, uint32_t color, double size) {
        TTextFormat f;
        f.Size = size;
        f.Color = color;
        return TTextRun{text, f};
    };
    auto link = [&](const char* text, uint32_t color, double size) {
        TTextRun r = run(text, color, size);
        r.Format.Url = "u";
        return r;
    };
    struct TCase {
        const char* Html;
        std::vector<TTextRun> Runs;
    } cases[] = {
        {"<p>a</p>b", {run("a\r", 0xFF0000, 20), run("b", 0, 12)}},
        {"<p class='x'>a</p>", {run("a", 0x00FF00, 20)}},
        // The font tag's own colour goes over the class's.
        {"<p class='x'><font color='#0000FF'>a</font></p>", {run("a", 0x0000FF, 20)}},
        // Hidden text hides what is inside it, styled or not.
        {"a<span class='hide'>b<note>c</note></span>d", {run("ad", 0, 12)}},
        // An inline paragraph breaks no line; a tag only the sheet knows holds its text.
        {"<p class='inline'>a</p><note>b</note>", {run("a", 0xFF0000, 20), run("b", 0, 9)}},
        // A link takes a, then a:link, then its class.
        {"<a href='u'>a</a><a href='u' class='x'>b</a>", {link("a", 0x0000FF, 9), link("b", 0x00FF00, 9)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Html);
        std::vector<TTextRun> runs = ParseHtml(c.Html, base, &sheet);
        EXPECT_EQ(runs, c.Runs);
    }
}
