// XML and XMLNode: documents parsed from text, read and traced by small scripts, and
// trees built, changed and written back by calls through the machine.
#include "ScriptHarness.h"

#include "player/avm1/Error.h"

#include <string>
#include <vector>

using namespace quorlin::avm1;
using namespace quorlin::avm1::test;

namespace {

class Xml : public TScriptTest {
protected:
    std::string Get(const TValue& on, const std::string& name) { return Text(FMachine.GetMember(on, name)); }

    // A script that parses text into x (with ignoreWhite as given) and traces each path:
    // names and methods joined by dots, from x ("firstChild.attributes.y",
    // "toString()", "getNamespaceForPrefix('s')"). Returns the trace lines joined by |.
    std::string TracePaths(const std::string& text, bool ignoreWhite, const std::vector<std::string>& paths) {
        TActionAssembler a;
        a.Push({S("x"), I(0), S("XML")}).Op(ActionCode::NewObject).Op(ActionCode::SetVariable);
        a.Push({S("x")}).Op(ActionCode::GetVariable).Push({S("ignoreWhite"), B(ignoreWhite)});
        a.Op(ActionCode::SetMember);
        a.Push({S(text), I(1), S("x")}).Op(ActionCode::GetVariable).Push({S("parseXML")});
        a.Op(ActionCode::CallMethod).Op(ActionCode::Pop);
        for (const std::string& path : paths) {
            a.Push({S("x")}).Op(ActionCode::GetVariable);
            for (const std::string& step : Steps(path))
                Step(a, step);
            a.Op(ActionCode::Trace);
        }
        FTraces.clear();
        Run(a);
        std::string joined;
        for (const std::string& line : FTraces)
            joined += (joined.empty() ? "" : "|") + line;
        return joined;
    }

private:
    static std::vector<std::string> Steps(const std::string& path) {
        std::vector<std::string> steps(1);
        bool quoted = false;
        for (char c : path) {
            if (c == '\'')
                quoted = !quoted;
            if (c == '.' && !quoted)
                steps.emplace_back();
            else
                steps.back() += c;
        }
        return steps;
    }

    // name, or name(argument) with an argument that is a number, true or 'text'.
    static void Step(TActionAssembler& a, const std::string& step) {
        const size_t paren = step.find('(');
        if (paren == std::string::npos) {
            a.Push({S(step)}).Op(ActionCode::GetMember);
            return;
        }
        const std::string argument = step.substr(paren + 1, step.size() - paren - 2);
        a.StoreRegister(0).Op(ActionCode::Pop);
        if (argument.empty())
            a.Push({I(0)});
        else if (argument == "true")
            a.Push({B(true), I(1)});
        else if (argument.front() == '\'')
            a.Push({S(argument.substr(1, argument.size() - 2)), I(1)});
        else
            a.Push({D(std::stod(argument)), I(1)});
        a.Push({R(0), S(step.substr(0, paren))}).Op(ActionCode::CallMethod);
    }
};

struct TTraceCase {
    const char* Text;
    bool IgnoreWhite;
    std::vector<std::string> Paths;
    const char* Traces;  // joined by |
};

}  // namespace

TEST_F(Xml, ParsedDocumentsReadAndWriteBackAsTheOriginalDoes) {
    EXPECT_EQ(TracePaths("<a id=\"top\"/>", false, {"idMap"}), "undefined") << "no idMap before SWF 8";
    FMachine.SetSwfVersion(8);
    const TTraceCase cases[] = {
        {"<a x=\"1\" y='2'>hi<b/></a>", false,
         {"status", "toString()", "nodeType", "nodeName", "parentNode", "firstChild.nodeName",
          "firstChild.attributes.y", "firstChild.childNodes.length", "firstChild.firstChild.nodeType",
          "firstChild.firstChild.nodeValue", "firstChild.firstChild.nodeName", "firstChild.lastChild.nodeName",
          "firstChild.lastChild.previousSibling.nodeValue", "firstChild.firstChild.nextSibling.nodeName",
          "firstChild.lastChild.nextSibling", "firstChild.firstChild.previousSibling",
          "firstChild.parentNode.nodeType", "firstChild.hasChildNodes()", "firstChild.lastChild.hasChildNodes()"},
         "0|<a x=\"1\" y=\"2\">hi<b /></a>|1|null|null|a|2|2|3|hi|null|b|hi|b|null|null|1|true|false"},
        // Entities decode on the way in; the five that must be escaped are escaped on
        // the way out, the rest of a reference that spells nothing is kept as text.
        {"<a t=\"&lt;&amp;&quot;'\">&#65;&#x42;&gt;&apos;\"&unknown;</a>", false,
         {"firstChild.attributes.t", "firstChild.firstChild.nodeValue", "toString()"},
         "<&\"'|AB>'\"&unknown;|<a t=\"&lt;&amp;&quot;&apos;\">AB&gt;&apos;&quot;&amp;unknown;</a>"},
        // White space between elements is text unless ignoreWhite drops it; text with
        // more than white space keeps its spaces either way.
        {"<a> <b /> <c> x </c></a>", false, {"firstChild.childNodes.length", "toString()"},
         "4|<a> <b /> <c> x </c></a>"},
        {"<a> <b /> <c> x </c></a>", true, {"firstChild.childNodes.length", "toString()"}, "2|<a><b /><c> x </c></a>"},
        // The declaration and DOCTYPE are kept as text and written first; comments go;
        // a CDATA section is a text node, written back escaped.
        {"<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \">\">]><!-- note --><a><![CDATA[<raw>&]]></a>", false,
         {"xmlDecl", "docTypeDecl", "childNodes.length", "firstChild.firstChild.nodeValue", "toString()"},
         "<?xml version=\"1.0\"?>|<!DOCTYPE a [<!ENTITY e \">\">]>|1|<raw>&|"
         "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \">\">]><a>&lt;raw&gt;&amp;</a>"},
        {"<s:a xmlns:s=\"urn:s\" xmlns=\"urn:d\"><b/></s:a>", false,
         {"firstChild.localName", "firstChild.prefix", "firstChild.namespaceURI", "firstChild.firstChild.prefix",
          "firstChild.firstChild.namespaceURI", "firstChild.firstChild.getNamespaceForPrefix('s')",
          "firstChild.firstChild.getPrefixForNamespace('urn:s')", "firstChild.getNamespaceForPrefix('q')"},
         "a|s|urn:s||urn:d|urn:s|s|null"},
        {"", false, {"status", "firstChild", "childNodes.length", "toString()"}, "0|null|0|"},
        // idMap of SWF 8 finds elements by their id at any depth.
        {"<a id=\"top\"><b><c id=\"deep\">t</c></b></a>", false,
         {"idMap.top.nodeName", "idMap.deep.firstChild.nodeValue", "idMap.none"}, "a|t|undefined"},
    };
    for (const TTraceCase& c : cases)
        EXPECT_EQ(TracePaths(c.Text, c.IgnoreWhite, c.Paths), c.Traces) << c.Text;
}

TEST_F(Xml, MalformedTextSetsTheStatusOfItsFirstFault) {
    const std::pair<const char*, int> cases[] = {
        {"<a/><b></b>text", 0},
        {"<a><![CDATA[x</a>", -2},
        {"<?xml version=\"1.0\"", -3},
        {"<!DOCTYPE a [ <!ELEMENT a ANY> ", -4},
        {"<a><!-- x</a>", -5},
        {"<a b></a>", -6},
        {"<a b=1></a>", -6},
        {"< a/>", -6},
        {"<a", -6},
        {"<a b=\"1></a>", -8},
        {"<a><b></a>", -9},
        {"<a>", -9},
        {"</a>", -10},
        {"<a></a></b>", -10},
    };
    for (const auto& [text, status] : cases)
        EXPECT_EQ(TracePaths(text, false, {"status"}), std::to_string(status)) << text;
    // What came before the fault stays in the document.
    EXPECT_EQ(TracePaths("<a><b>t</b><c>", false, {"toString()"}), "<a><b>t</b><c /></a>");
}

TEST_F(Xml, ConstructorParsesItsTextWithTheClassesIgnoreWhite) {
    const TValue proto = FMachine.GetMember(Global("XML"), "prototype");
    FMachine.SetMember(proto, "ignoreWhite", true);
    const TValue doc = New("XML", {"<r>\n  <i n=\"1\"/>\n</r>"});
    EXPECT_EQ(Text(doc), "<r><i n=\"1\" /></r>");
    EXPECT_EQ(Get(doc, "status"), "0");
    EXPECT_TRUE(FMachine.InstanceOf(doc, Global("XMLNode").AsObject()));
    // A class that extends XML makes its instances documents through super().
    const TValue plain = TValue(FMachine.Heap().Make<TObject>(proto.AsObject()));
    FMachine.Call(Global("XML"), plain, std::vector<TValue>{"<sub/>"});
    EXPECT_EQ(Get(FMachine.GetMember(plain, "firstChild"), "nodeName"), "sub");
    // A node's properties are no enumerable names of it: for (k in doc) names += k + ",";
    TActionAssembler a;
    a.Push({S("names"), S("")}).Op(ActionCode::SetVariable);
    a.Push({S("doc")}).Op(ActionCode::GetVariable).Op(ActionCode::Enumerate2);
    a.Label("next").StoreRegister(0).Push({Null()}).Op(ActionCode::Equals2).If("done");
    a.Push({S("names"), S("names")}).Op(ActionCode::GetVariable).Push({R(0)}).Op(ActionCode::Add2);
    a.Push({S(",")}).Op(ActionCode::Add2).Op(ActionCode::SetVariable).Jump("next").Label("done");
    FMachine.SetMember(TValue(FRoot), "doc", doc);
    Run(a);
    const std::string names = Text(Var("names"));
    for (const char* hidden : {"firstChild", "childNodes", "nodeName", "attributes", "parseXML", "\x01"})
        EXPECT_EQ(names.find(hidden), std::string::npos) << names;
}

TEST_F(Xml, TreesBuiltByScriptsSerialiseAndStayTrees) {
    const TValue doc = New("XML");
    const TValue root = Call(doc, "createElement", {"root"});
    const TValue text = Call(doc, "createTextNode", {"a<b"});
    Call(doc, "appendChild", {root});
    Call(root, "appendChild", {text});
    FMachine.SetMember(FMachine.GetMember(root, "attributes"), "k", "v&\"");
    EXPECT_EQ(Text(doc), "<root k=\"v&amp;&quot;\">a&lt;b</root>");

    const TValue children = FMachine.GetMember(root, "childNodes");
    Call(root, "insertBefore", {New("XMLNode", {1, "first"}), text});
    EXPECT_EQ(Text(doc), "<root k=\"v&amp;&quot;\"><first />a&lt;b</root>");
    EXPECT_EQ(Get(children, "length"), "2") << "childNodes follows the children";
    EXPECT_EQ(Get(FMachine.GetMember(text, "parentNode"), "nodeName"), "root");

    // Appending a node that has a parent moves it.
    const TValue other = New("XMLNode", {1, "other"});
    Call(other, "appendChild", {text});
    EXPECT_EQ(Text(root), "<root k=\"v&amp;&quot;\"><first /></root>");
    EXPECT_EQ(Text(other), "<other>a&lt;b</other>");
    // A node never goes under itself or its descendants.
    Call(root, "appendChild", {doc});
    Call(root, "appendChild", {root});
    EXPECT_EQ(Text(doc), "<root k=\"v&amp;&quot;\"><first /></root>");
    EXPECT_EQ(Show(FMachine.GetMember(doc, "parentNode")), "null null");

    const TValue shallow = Call(root, "cloneNode", {false});
    const TValue deep = Call(root, "cloneNode", {true});
    EXPECT_EQ(Text(shallow), "<root k=\"v&amp;&quot;\" />");
    EXPECT_EQ(Text(deep), "<root k=\"v&amp;&quot;\"><first /></root>");
    FMachine.SetMember(FMachine.GetMember(deep, "attributes"), "k", "changed");
    FMachine.SetMember(FMachine.GetMember(deep, "firstChild"), "nodeName", "renamed");
    EXPECT_EQ(Text(root), "<root k=\"v&amp;&quot;\"><first /></root>") << "a clone shares nothing";
    EXPECT_EQ(Show(FMachine.GetMember(deep, "parentNode")), "null null");

    Call(FMachine.GetMember(root, "firstChild"), "removeNode");
    EXPECT_EQ(Text(doc), "<root k=\"v&amp;&quot;\" />");
    EXPECT_EQ(Show(Call(root, "hasChildNodes")), "boolean false");
    EXPECT_EQ(Text(New("XMLNode", {3, "t&"})), "t&amp;");
    EXPECT_EQ(Show(FMachine.GetMember(New("XMLNode", {3, "t"}), "nodeName")), "null null");
}

TEST_F(Xml, HostileDocumentsNeitherCrashNorRecurse) {
    // Nesting deep enough that one C++ frame per level would overflow the stack.
    constexpr int kDepth = 100000;
    std::string deep;
    for (int i = 0; i < kDepth; ++i)
        deep += "<a>";
    deep += "x";
    for (int i = 0; i < kDepth; ++i)
        deep += "</a>";
    const TValue doc = New("XML", {deep});
    EXPECT_EQ(Get(doc, "status"), "0");
    EXPECT_EQ(Text(doc), deep);
    const TValue copy = Call(doc, "cloneNode", {true});
    EXPECT_EQ(Text(copy).size(), deep.size());
    FMachine.SetMember(TValue(FRoot), "doc", doc);
    FMachine.Collect();
    EXPECT_EQ(Text(FMachine.GetMember(Var("doc"), "firstChild")).size(), deep.size());

    // Many attributes on one element, and unclosed nesting: the text's own faults.
    std::string wide = "<a";
    for (int i = 0; i < 20000; ++i)
        wide += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    wide += "/>";
    const TValue many = New("XML", {wide});
    EXPECT_EQ(Get(FMachine.GetMember(FMachine.GetMember(many, "firstChild"), "attributes"), "n19999"), "19999");
    EXPECT_EQ(Get(New("XML", {std::string(kDepth, '<')}), "status"), "-6");

    // A document of many small elements meets the memory limit before the budget.
    FMachine.SetMemoryLimit(size_t(16) << 20);
    std::string leaves;
    for (int i = 0; i < 200000; ++i)
        leaves += "<a/>";
    EXPECT_THROW(New("XML", {leaves}), TScriptError);
    FMachine.SetMember(TValue(FRoot), "doc", TValue());
    FMachine.Collect();
    FMachine.SetMemoryLimit(TMachine::kDefaultMemoryLimit);
    EXPECT_EQ(Text(New("XML", {"<ok/>"})), "<ok />") << "the machine carries on";
    EXPECT_EQ(Get(New("XML", {deep.substr(0, 3 * kDepth + 1 + 4 * 10)}), "status"), "-9");
}
