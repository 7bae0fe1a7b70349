#include "player/avm1/XmlText.h"

#include "player/avm1/Error.h"
#include "player/avm1/Machine.h"
#include "player/avm1/Utf8.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorlin::avm1 {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsAllSpace(std::string_view s) {
    for (char c : s)
        if (!IsSpace(c))
            return false;
    return true;
}

// The code point of a character reference's digits ("#65", "#x41"), or 0 when they
// spell none.
uint32_t CharacterReference(std::string_view body) {
    if (body.size() < 2 || body[0] != '#')
        return 0;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    body.remove_prefix(hex ? 2 : 1);
    if (body.empty() || body.size() > 8)
        return 0;
    uint32_t code = 0;
    for (char c : body) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return 0;
        code = code * (hex ? 16 : 10) + uint32_t(digit);
    }
    return code <= 0x10FFFF ? code : 0;
}

// Reads markup from text, building nodes under the document as it goes.
class TParser {
public:
    TParser(TMachine& m, TXmlNode* document, TObject* proto, std::string_view text, bool ignoreWhite)
        : FMachine(m), FProto(proto), FText(text), FIgnoreWhite(ignoreWhite), FOpen{document} {}

    TXmlParse Run() {
        while (FPos < FText.size() && FResult.Status == XmlStatus::Ok) {
            FMachine.Charge(1);
            if (FText[FPos] != '<')
                Text();
            else if (Ahead("<!--"))
                Comment();
            else if (Ahead("<![CDATA["))
                Cdata();
            else if (Ahead("<?"))
                Declaration();
            else if (Ahead("<!"))
                DocType();
            else if (Ahead("</"))
                EndTag();
            else
                StartTag();
        }
        if (FResult.Status == XmlStatus::Ok && FOpen.size() > 1)
            FResult.Status = XmlStatus::Unclosed;
        return FResult;
    }

private:
    bool Ahead(std::string_view s) const { return FText.substr(FPos, s.size()) == s; }
    void Fail(int status) { FResult.Status = status; }
    void SkipSpace() {
        while (FPos < FText.size() && IsSpace(FText[FPos]))
            ++FPos;
    }

    TXmlNode* Add(TXmlNodeType type) {
        TXmlNode* node = NewXmlNode(FMachine, FProto, type);
        FAccount.Made();
        InsertXmlChild(FMachine, FOpen.back(), node);
        return node;
    }

    void AddText(std::string text) {
        TXmlNode* node = Add(TXmlNodeType::Text);
        node->Value = TValue(std::move(text));
    }

    void Text() {
        size_t end = FText.find('<', FPos);
        if (end == std::string_view::npos)
            end = FText.size();
        std::string_view raw = FText.substr(FPos, end - FPos);
        FPos = end;
        if (!(FIgnoreWhite && IsAllSpace(raw)))
            AddText(XmlUnescape(std::string(raw)));
    }

    // The end of a construct that closes with terminator, past it; npos when it never
    // closes.
    size_t Through(std::string_view terminator, size_t from) const {
        size_t at = FText.find(terminator, from);
        return at == std::string_view::npos ? at : at + terminator.size();
    }

    void Comment() {
        size_t end = Through("-->", FPos + 4);
        if (end == std::string_view::npos)
            return Fail(XmlStatus::CommentOpen);
        FPos = end;
    }

    void Cdata() {
        constexpr size_t kOpen = 9;  // <![CDATA[
        size_t end = Through("]]>", FPos + kOpen);
        if (end == std::string_view::npos)
            return Fail(XmlStatus::CdataOpen);
        std::string_view body = FText.substr(FPos + kOpen, end - 3 - FPos - kOpen);
        FPos = end;
        if (!(FIgnoreWhite && IsAllSpace(body)))
            AddText(std::string(body));
    }

    void Declaration() {
        size_t end = Through("?>", FPos + 2);
        if (end == std::string_view::npos)
            return Fail(XmlStatus::DeclarationOpen);
        FResult.XmlDecl = FResult.XmlDecl.value_or("") + std::string(FText.substr(FPos, end - FPos));
        FPos = end;
    }

    // <!DOCTYPE ...>, with an internal subset in brackets that may hold > of its own.
    void DocType() {
        int depth = 0;
        for (size_t i = FPos + 2; i < FText.size(); ++i) {
            const char c = FText[i];
            if (c == '[')
                ++depth;
            else if (c == ']' && depth > 0)
                --depth;
            else if (c == '>' && depth == 0) {
                FResult.DocTypeDecl = std::string(FText.substr(FPos, i + 1 - FPos));
                FPos = i + 1;
                return;
            }
        }
        Fail(XmlStatus::DocTypeOpen);
    }

    void EndTag() {
        size_t close = FText.find('>', FPos);
        if (close == std::string_view::npos)
            return Fail(XmlStatus::Malformed);
        std::string_view name = FText.substr(FPos + 2, close - FPos - 2);
        while (!name.empty() && IsSpace(name.back()))
            name.remove_suffix(1);
        FPos = close + 1;
        if (FOpen.size() == 1)
            return Fail(XmlStatus::Unopened);
        const TValue& open = FOpen.back()->Name;
        if (!open.IsString() || open.AsString() != name)
            return Fail(XmlStatus::Unclosed);
        FOpen.pop_back();
    }

    // A name in a tag: up to white space, =, / or >.
    std::string_view Name() {
        const size_t start = FPos;
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (IsSpace(c) || c == '=' || c == '/' || c == '>')
                break;
            ++FPos;
        }
        return FText.substr(start, FPos - start);
    }

    void StartTag() {
        ++FPos;
        std::string_view name = Name();
        if (name.empty())
            return Fail(XmlStatus::Malformed);
        TXmlNode* element = Add(TXmlNodeType::Element);
        element->Name = TValue(std::string(name));
        for (;;) {
            SkipSpace();
            if (FPos >= FText.size())
                return Fail(XmlStatus::Malformed);
            if (FText[FPos] == '>') {
                ++FPos;
                FOpen.push_back(element);
                return;
            }
            if (Ahead("/>")) {
                FPos += 2;
                return;
            }
            if (!Attribute(element))
                return;
        }
    }

    // name="value" or name='value'; false, with the status set, when it is not that.
    bool Attribute(TXmlNode* element) {
        std::string_view name = Name();
        SkipSpace();
        if (name.empty() || FPos >= FText.size() || FText[FPos] != '=') {
            Fail(XmlStatus::Malformed);
            return false;
        }
        ++FPos;
        SkipSpace();
        if (FPos >= FText.size() || (FText[FPos] != '"' && FText[FPos] != '\'')) {
            Fail(XmlStatus::Malformed);
            return false;
        }
        const char quote = FText[FPos];
        const size_t end = FText.find(quote, FPos + 1);
        if (end == std::string_view::npos) {
            Fail(XmlStatus::AttributeOpen);
            return false;
        }
        std::string value = XmlUnescape(std::string(FText.substr(FPos + 1, end - FPos - 1)));
        FPos = end + 1;
        FMachine.Charge(1);
        FMachine.Account(sizeof(TProperty) + 48 + name.size());
        XmlAttributes(FMachine, element)->Define(std::string(name), TValue(std::move(value)));
        return true;
    }

    TMachine& FMachine;
    TObject* FProto;
    std::string_view FText;
    bool FIgnoreWhite;
    size_t FPos = 0;
    std::vector<TXmlNode*> FOpen;  // the document, then each element not yet closed
    TXmlParse FResult;
    TXmlNodeAccount FAccount{FMachine};
};

}  // namespace

TXmlParse ParseXml(TMachine& m, TXmlNode* document, TObject* nodeProto, const std::string& text, bool ignoreWhite) {
    RemoveXmlChildren(m, document);
    m.ChargeBytes(text.size());
    return TParser(m, document, nodeProto, text, ignoreWhite).Run();
}

std::string XmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    CheckStringLength(out.size());
    return out;
}

std::string XmlUnescape(const std::string& text) {
    static const std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
    };
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t semicolon = text[i] == '&' ? text.find(';', i + 1) : std::string::npos;
        if (semicolon == std::string::npos || semicolon - i > 12) {
            out += text[i++];
            continue;
        }
        const std::string_view body(text.data() + i + 1, semicolon - i - 1);
        std::string replacement;
        for (const auto& [name, c] : kNamed)
            if (body == name)
                replacement = std::string(1, c);
        if (replacement.empty())
            if (uint32_t code = CharacterReference(body))
                replacement = Utf8Encode(code);
        if (replacement.empty()) {
            out += text[i++];
            continue;
        }
        out += replacement;
        i = semicolon + 1;
    }
    return out;
}

std::string SerialiseXml(TMachine& m, TXmlNode* node) {
    struct TStep {
        TXmlNode* Node;
        std::string Name;  // the tag that closes it; empty for a node without a name
        size_t Next = 0;
    };
    std::string out;
    std::vector<TStep> steps;
    // Writes what comes before a node's children; true when they follow.
    auto open = [&](TXmlNode* n) {
        m.Charge(1);
        if (n->Type == TXmlNodeType::Text) {
            if (!n->Value.IsNullish())
                out += XmlEscape(m.ToString(n->Value));
            return;
        }
        std::string name = n->Name.IsNullish() ? std::string() : m.ToString(n->Name);
        if (!name.empty()) {
            out += '<' + name;
            std::vector<std::string> keys;
            if (n->Attributes)
                n->Attributes->OwnKeys(keys);
            m.ChargeElements(keys.size());
            for (const std::string& key : keys) {
                TObject* attributes = n->Attributes;
                if (!attributes)
                    break;
                out += ' ' + key + "=\"" + XmlEscape(m.ToString(m.GetMember(TValue(attributes), key))) + '"';
            }
            if (n->Children.empty()) {
                out += " />";
                return;
            }
            out += '>';
        }
        steps.push_back(TStep{n, std::move(name)});
    };
    open(node);
    while (!steps.empty()) {
        CheckStringLength(out.size());
        TStep& step = steps.back();
        if (step.Next < step.Node->Children.size()) {
            TXmlNode* child = step.Node->Children[step.Next++];
            open(child);  // may grow steps: step is not used past this
            continue;
        }
        if (!step.Name.empty())
            out += "</" + step.Name + '>';
        steps.pop_back();
    }
    CheckStringLength(out.size());
    return out;
}

}  // namespace quorlin::avm1
