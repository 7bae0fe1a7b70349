#pragma once
// XML as text: the parser that builds a node tree for XML.parseXML, with the status
// codes that XML.status reports, and the serialiser behind XMLNode.toString. Both walk
// with work lists of their own, so that deep nesting costs heap, not C++ stack, and
// both charge the running script for the work.
//
// The parser is lenient as players of SWF 5-8 are: it reads elements, attributes in
// single or double quotes, text, CDATA sections (text nodes), comments (dropped), the
// XML declaration and the DOCTYPE (kept as text for xmlDecl and docTypeDecl). The
// predefined entities and character references are decoded; others stay as written.
// At the first fault it stops with that fault's status and keeps what it built.

#include "player/avm1/XmlNode.h"

#include <optional>
#include <string>

namespace quorlin::avm1 {

namespace XmlStatus {
constexpr int Ok = 0;
constexpr int CdataOpen = -2;      // a CDATA section without its end
constexpr int DeclarationOpen = -3;  // <? ... without ?>
constexpr int DocTypeOpen = -4;    // <!DOCTYPE ... without >
constexpr int CommentOpen = -5;    // <!-- ... without -->
constexpr int Malformed = -6;      // an element that is not well formed
constexpr int OutOfMemory = -7;
constexpr int AttributeOpen = -8;  // an attribute value without its closing quote
constexpr int Unclosed = -9;       // a start tag that no end tag matches
constexpr int Unopened = -10;      // an end tag that no start tag opened
}  // namespace XmlStatus

struct TXmlParse {
    int Status = XmlStatus::Ok;
    std::optional<std::string> XmlDecl;
    std::optional<std::string> DocTypeDecl;
};

// Replaces document's children by what text holds; new nodes get nodeProto. With
// ignoreWhite, text nodes of white space alone are dropped.
TXmlParse ParseXml(TMachine& m, TXmlNode* document, TObject* nodeProto, const std::string& text, bool ignoreWhite);

// &, <, >, " and ' as entities, as the serialiser writes text and attribute values.
std::string XmlEscape(const std::string& text);
// The predefined entities and character references replaced by what they stand for.
std::string XmlUnescape(const std::string& text);

// node and its descendants as markup; a node without a name stands for its children.
std::string SerialiseXml(TMachine& m, TXmlNode* node);

}  // namespace quorlin::avm1
