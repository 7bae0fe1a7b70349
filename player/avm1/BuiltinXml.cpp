// XMLNode and XML: documents parsed from text or built node by node, read through the
// DOM-like properties of SWF 6-8 (firstChild, childNodes, attributes, ...) and written
// back as text. The tree lives in XmlNode.h, the text in XmlText.h; this file gives
// scripts their view of both. XML.load and its kin are the machine's local loads
// (Loads.h), as LoadVars has them.

#include "player/avm1/Array.h"
#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/ClipObject.h"
#include "player/avm1/Loads.h"
#include "player/avm1/XmlNode.h"
#include "player/avm1/XmlText.h"

#include <string>
#include <vector>

namespace quorlin::avm1 {

namespace {

TValue OwnerOrNull(const TXmlNode* node) { return node ? TValue(node->Owner) : TValue::Null(); }

// A neighbour among the parent's children: offset -1 the one before, +1 the one after.
TValue Sibling(TMachine& m, const TXmlNode* node, int offset) {
    if (!node->Parent)
        return TValue::Null();
    const auto& siblings = node->Parent->Children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == node) {
            m.ChargeElements(i);
            const size_t at = i + static_cast<size_t>(offset);
            return at < siblings.size() ? TValue(siblings[at]->Owner) : TValue::Null();
        }
    return TValue::Null();
}

// A property of every node, read through the node's record; undefined on other objects.
void NodeGetter(TMachine& m, TObject* proto, const char* name, TValue (*read)(TMachine&, TXmlNode*)) {
    DefineGetter(m, proto, name, [read](TMachine& m, const TValue& self, TArgs) {
        TXmlNode* node = XmlNodeOf(self);
        return node ? read(m, node) : TValue();
    });
}

// nodeName and nodeValue: text, or null.
TValue TextOrNull(TMachine& m, const TValue& v) { return v.IsNullish() ? TValue::Null() : TValue(m.ToString(v)); }

std::string NameOf(TMachine& m, const TXmlNode* node) {
    return node->Name.IsNullish() ? std::string() : m.ToString(node->Name);
}

// The part of a qualified name before its colon, and the part after.
std::string PrefixOf(const std::string& name) {
    const size_t colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon);
}
std::string LocalOf(const std::string& name) {
    const size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// The URI that xmlns or xmlns:prefix binds on node or the nearest ancestor that binds it.
TValue NamespaceFor(TMachine& m, const TXmlNode* node, const std::string& prefix) {
    const std::string attribute = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    for (; node; node = node->Parent) {
        m.Charge(1);
        if (node->Attributes && node->Attributes->FindOwn(attribute))
            return TValue(m.ToString(m.GetMember(TValue(node->Attributes), attribute)));
    }
    return TValue::Null();
}

// The prefix that binds uri on node or its nearest ancestor that binds it.
TValue PrefixFor(TMachine& m, const TXmlNode* node, const std::string& uri) {
    for (; node; node = node->Parent) {
        if (!node->Attributes)
            continue;
        std::vector<std::string> keys;
        node->Attributes->OwnKeys(keys);
        m.ChargeElements(keys.size());
        for (const std::string& key : keys) {
            if (key != "xmlns" && key.rfind("xmlns:", 0) != 0)
                continue;
            if (m.ToString(m.GetMember(TValue(node->Attributes), key)) == uri)
                return TValue(key == "xmlns" ? std::string() : key.substr(6));
        }
    }
    return TValue::Null();
}

void InstallNodeProperties(TMachine& m, TObject* proto) {
    NodeGetter(m, proto, "nodeType", [](TMachine&, TXmlNode* n) { return TValue(static_cast<int>(n->Type)); });
    NodeGetter(m, proto, "firstChild", [](TMachine&, TXmlNode* n) {
        return n->Children.empty() ? TValue::Null() : TValue(n->Children.front()->Owner);
    });
    NodeGetter(m, proto, "lastChild", [](TMachine&, TXmlNode* n) {
        return n->Children.empty() ? TValue::Null() : TValue(n->Children.back()->Owner);
    });
    NodeGetter(m, proto, "parentNode", [](TMachine&, TXmlNode* n) { return OwnerOrNull(n->Parent); });
    NodeGetter(m, proto, "previousSibling", [](TMachine& m, TXmlNode* n) { return Sibling(m, n, -1); });
    NodeGetter(m, proto, "nextSibling", [](TMachine& m, TXmlNode* n) { return Sibling(m, n, 1); });
    NodeGetter(m, proto, "childNodes", [](TMachine& m, TXmlNode* n) { return TValue(XmlChildArray(m, n)); });
    NodeGetter(m, proto, "localName", [](TMachine& m, TXmlNode* n) {
        return n->Name.IsNullish() ? TValue::Null() : TValue(LocalOf(NameOf(m, n)));
    });
    NodeGetter(m, proto, "prefix", [](TMachine& m, TXmlNode* n) {
        return n->Name.IsNullish() ? TValue::Null() : TValue(PrefixOf(NameOf(m, n)));
    });
    NodeGetter(m, proto, "namespaceURI", [](TMachine& m, TXmlNode* n) {
        return n->Name.IsNullish() ? TValue::Null() : NamespaceFor(m, n, PrefixOf(NameOf(m, n)));
    });
    DefineAccessor(
        m, proto, "nodeName",
        [](TMachine&, const TValue& self, TArgs) {
            TXmlNode* node = XmlNodeOf(self);
            return node ? node->Name : TValue();
        },
        [](TMachine& m, const TValue& self, TArgs args) {
            if (TXmlNode* node = XmlNodeOf(self))
                node->Name = TextOrNull(m, Arg(args, 0));
            return TValue();
        });
    DefineAccessor(
        m, proto, "nodeValue",
        [](TMachine&, const TValue& self, TArgs) {
            TXmlNode* node = XmlNodeOf(self);
            return node ? node->Value : TValue();
        },
        [](TMachine& m, const TValue& self, TArgs args) {
            if (TXmlNode* node = XmlNodeOf(self))
                node->Value = TextOrNull(m, Arg(args, 0));
            return TValue();
        });
    // attributes may be replaced by another object; anything else keeps the one there.
    DefineAccessor(
        m, proto, "attributes",
        [](TMachine& m, const TValue& self, TArgs) {
            TXmlNode* node = XmlNodeOf(self);
            return node ? TValue(XmlAttributes(m, node)) : TValue();
        },
        [](TMachine&, const TValue& self, TArgs args) {
            TXmlNode* node = XmlNodeOf(self);
            if (TObject* attributes = Arg(args, 0).ObjectOrNull(); node && attributes)
                node->Attributes = attributes;
            return TValue();
        });
}

void InstallNodeMethods(TMachine& m, TObject* proto) {
    m.DefineMethod(proto, "appendChild", [](TMachine& m, const TValue& self, TArgs args) {
        TXmlNode* node = XmlNodeOf(self);
        TXmlNode* child = XmlNodeOf(Arg(args, 0));
        if (node && child)
            InsertXmlChild(m, node, child);
        return TValue();
    });
    m.DefineMethod(proto, "insertBefore", [](TMachine& m, const TValue& self, TArgs args) {
        TXmlNode* node = XmlNodeOf(self);
        TXmlNode* child = XmlNodeOf(Arg(args, 0));
        TXmlNode* before = XmlNodeOf(Arg(args, 1));
        if (node && child && before)
            InsertXmlChild(m, node, child, before);
        return TValue();
    });
    m.DefineMethod(proto, "removeNode", [](TMachine& m, const TValue& self, TArgs) {
        if (TXmlNode* node = XmlNodeOf(self))
            RemoveXmlNode(m, node);
        return TValue();
    });
    m.DefineMethod(proto, "cloneNode", [](TMachine& m, const TValue& self, TArgs args) {
        TXmlNode* node = XmlNodeOf(self);
        return node ? TValue(CloneXmlNode(m, node, m.ToBoolean(Arg(args, 0)))->Owner) : TValue();
    });
    m.DefineMethod(proto, "hasChildNodes", [](TMachine&, const TValue& self, TArgs) {
        TXmlNode* node = XmlNodeOf(self);
        return TValue(node && !node->Children.empty());
    });
    m.DefineMethod(proto, "getNamespaceForPrefix", [](TMachine& m, const TValue& self, TArgs args) {
        TXmlNode* node = XmlNodeOf(self);
        return node ? NamespaceFor(m, node, m.ToString(Arg(args, 0))) : TValue();
    });
    m.DefineMethod(proto, "getPrefixForNamespace", [](TMachine& m, const TValue& self, TArgs args) {
        TXmlNode* node = XmlNodeOf(self);
        return node ? PrefixFor(m, node, m.ToString(Arg(args, 0))) : TValue();
    });
    // A document (a node without a name) begins with its declaration and DOCTYPE, as
    // the script's xmlDecl and docTypeDecl hold them.
    m.DefineMethod(proto, "toString", [](TMachine& m, const TValue& self, TArgs) -> TValue {
        TXmlNode* node = XmlNodeOf(self);
        if (!node)
            return TValue("[object Object]");
        std::string head;
        if (node->Type == TXmlNodeType::Element && node->Name.IsNullish())
            for (const char* name : {"xmlDecl", "docTypeDecl"})
                if (TValue part = m.GetMember(self, name); !part.IsNullish())
                    head += m.ToString(part);
        return TValue(head + SerialiseXml(m, node));
    });
}

// idMap of SWF 8: the elements that have an id attribute, by its value, the last of
// equal ids winning as in document order.
TObject* IdMap(TMachine& m, TXmlNode* document) {
    TObject* map = m.NewObject();
    std::vector<TXmlNode*> pending(document->Children.rbegin(), document->Children.rend());
    while (!pending.empty()) {
        TXmlNode* node = pending.back();
        pending.pop_back();
        m.Charge(1);
        if (node->Attributes && node->Attributes->FindOwn("id"))
            map->SetOwn(m, m.ToString(m.GetMember(TValue(node->Attributes), "id")), TValue(node->Owner));
        pending.insert(pending.end(), node->Children.rbegin(), node->Children.rend());
    }
    return map;
}

// Parses text into the document self, setting status, xmlDecl and docTypeDecl (and
// idMap from SWF 8 on).
void Parse(TMachine& m, const TValue& self, TObject* nodeProto, const std::string& text) {
    TXmlNode* document = XmlNodeOf(self);
    TObject* o = self.ObjectOrNull();
    if (!document || !o)
        return;
    const bool ignoreWhite = m.ToBoolean(m.GetMember(self, "ignoreWhite"));
    const TXmlParse result = ParseXml(m, document, nodeProto, text, ignoreWhite);
    m.SetMember(self, "status", result.Status);
    m.SetMember(self, "xmlDecl", result.XmlDecl ? TValue(*result.XmlDecl) : TValue());
    m.SetMember(self, "docTypeDecl", result.DocTypeDecl ? TValue(*result.DocTypeDecl) : TValue());
    if (m.SwfVersion() >= 8)
        m.SetMember(self, "idMap", TValue(IdMap(m, document)));
}

// Makes self a document when a subclass's constructor calls XML as its super().
bool AdoptAsNode(const TValue& self, TXmlNodeType type, TMachine& m) {
    TObject* o = self.ObjectOrNull();
    if (!o || XmlNodeOf(self) || dynamic_cast<TClipObject*>(o))
        return XmlNodeOf(self) != nullptr;
    AttachXmlNode(m, o, type);
    return true;
}

TXmlNodeType TypeArg(TMachine& m, TArgs args) {
    return NumberArg(m, args, 0, 1) == 3 ? TXmlNodeType::Text : TXmlNodeType::Element;
}

// new XMLNode(type, text): text is an element's name or a text node's value.
void SetNodeText(TMachine& m, TXmlNode* node, const TValue& text) {
    (node->Type == TXmlNodeType::Text ? node->Value : node->Name) = TextOrNull(m, text);
}

TObject* InstallNode(TMachine& m) {
    TObject* proto = m.NewObject();
    // The parser gives every node this prototype, whatever scripts do to the class.
    m.Heap().Pin(proto);
    InstallNodeProperties(m, proto);
    InstallNodeMethods(m, proto);
    m.DefineClass(
        "XMLNode", proto,
        [](TMachine& m, const TValue& self, TArgs args) {
            if (AdoptAsNode(self, TypeArg(m, args), m))
                SetNodeText(m, XmlNodeOf(self), Arg(args, 1));
            return TValue();
        },
        [](TMachine& m, TObject* proto, TArgs args) -> TObject* {
            TXmlNode* node = NewXmlNode(m, proto, TypeArg(m, args));
            SetNodeText(m, node, Arg(args, 1));
            return node->Owner;
        });
    return proto;
}

void StartDocument(TMachine& m, const TValue& self, TObject* nodeProto, TArgs args) {
    m.SetMember(self, "status", 0);
    if (!args.empty() && !args[0].IsNullish())
        Parse(m, self, nodeProto, m.ToString(args[0]));
}

void InstallDocumentMethods(TMachine& m, TObject* proto, TObject* nodeProto) {
    m.DefineMethod(proto, "parseXML", [nodeProto](TMachine& m, const TValue& self, TArgs args) {
        Parse(m, self, nodeProto, m.ToString(Arg(args, 0)));
        return TValue();
    });
    m.DefineMethod(proto, "createElement", [nodeProto](TMachine& m, const TValue&, TArgs args) {
        TXmlNode* node = NewXmlNode(m, nodeProto, TXmlNodeType::Element);
        node->Name = TextOrNull(m, Arg(args, 0));
        return TValue(node->Owner);
    });
    m.DefineMethod(proto, "createTextNode", [nodeProto](TMachine& m, const TValue&, TArgs args) {
        TXmlNode* node = NewXmlNode(m, nodeProto, TXmlNodeType::Text);
        node->Value = TextOrNull(m, Arg(args, 0));
        return TValue(node->Owner);
    });
    // What arrives is parsed into the document.
    InstallLoadMethods(m, proto, "parseXML");
}

}  // namespace

void InstallXml(TMachine& m) {
    TObject* nodeProto = InstallNode(m);
    TObject* proto = m.Heap().Make<TObject>(nodeProto);
    proto->Define("ignoreWhite", false, pfDontEnum);
    proto->Define("contentType", "application/x-www-form-urlencoded", pfDontEnum);
    InstallDocumentMethods(m, proto, nodeProto);
    m.DefineClass(
        "XML", proto,
        [nodeProto](TMachine& m, const TValue& self, TArgs args) {
            if (AdoptAsNode(self, TXmlNodeType::Element, m))
                StartDocument(m, self, nodeProto, args);
            return TValue();
        },
        [nodeProto](TMachine& m, TObject* proto, TArgs args) -> TObject* {
            TXmlNode* document = NewXmlNode(m, proto, TXmlNodeType::Element);
            StartDocument(m, TValue(document->Owner), nodeProto, args);
            return document->Owner;
        });
}

}  // namespace quorlin::avm1
