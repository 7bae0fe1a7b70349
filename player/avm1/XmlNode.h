#pragma once
// The tree behind XML and XMLNode objects. A script object is a node when it holds a
// TXmlNode under a hidden name; the record points back at that object, so that the
// tree's links lead scripts to the objects they know, and any object can become a node
// (the this of a class that extends XML and calls super()). Links change only through
// the functions here, which keep the tree a tree: a node has one parent at most and is
// never its own ancestor, so every walk over it ends.

#include "player/avm1/Object.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace quorlin::avm1 {

class TArrayObject;
class TMachine;

enum class TXmlNodeType { Element = 1, Text = 3 };

class TXmlNode : public TObject {
public:
    TXmlNode(TObject* owner, TXmlNodeType type) : TObject(nullptr), Owner(owner), Type(type) {}

    TObject* Owner;  // the script object this record belongs to
    TXmlNodeType Type;
    TValue Name = TValue::Null();   // an element's tag; null for text and documents
    TValue Value = TValue::Null();  // a text node's text; null for elements
    TObject* Attributes = nullptr;  // made on first use (XmlAttributes): most nodes have none
    TXmlNode* Parent = nullptr;
    std::vector<TXmlNode*> Children;
    TArrayObject* ChildArray = nullptr;  // childNodes, made on its first read

    void Trace(TTracer& tracer) override;
    size_t Footprint() const override;
};

// What a new node holds besides the objects that the heap counts itself: its owner's
// hidden property and the table entries of both. Walks that make many nodes account for
// it in batches (TXmlNodeAccount), so that the machine's memory limit stops them.
constexpr size_t kXmlNodeExtraBytes = 2 * (sizeof(std::pair<std::string, TProperty>) + 48);

class TXmlNodeAccount {
public:
    explicit TXmlNodeAccount(TMachine& m) : FMachine(m) {}
    // What is left is counted without a check: a destructor must not throw.
    ~TXmlNodeAccount();
    TXmlNodeAccount(const TXmlNodeAccount&) = delete;
    TXmlNodeAccount& operator=(const TXmlNodeAccount&) = delete;
    // One more node made; past a batch the machine hears of them, and may stop the script.
    void Made();

private:
    static constexpr size_t kBatch = 64 << 10;
    TMachine& FMachine;
    size_t FBytes = 0;
};

// Makes owner a node of the type; what it was before is forgotten.
TXmlNode* AttachXmlNode(TMachine& m, TObject* owner, TXmlNodeType type);
// A new script object of prototype proto that is a node.
TXmlNode* NewXmlNode(TMachine& m, TObject* proto, TXmlNodeType type);
// The node's attributes object, made when it has none yet.
TObject* XmlAttributes(TMachine& m, TXmlNode* node);
// The node a value stands for, or nullptr when it is none.
TXmlNode* XmlNodeOf(const TValue& value);

// Puts child before before (at the end when before is nullptr), taking it from where it
// was. False, and nothing changed, when child is parent or one of its ancestors, or
// before is not parent's child.
bool InsertXmlChild(TMachine& m, TXmlNode* parent, TXmlNode* child, TXmlNode* before = nullptr);
// Takes node from its parent; nothing when it has none.
void RemoveXmlNode(TMachine& m, TXmlNode* node);
void RemoveXmlChildren(TMachine& m, TXmlNode* node);
// childNodes: one array per node, which follows the node's children.
TArrayObject* XmlChildArray(TMachine& m, TXmlNode* node);
// A copy of node with a copy of its attributes, and of its descendants when deep.
TXmlNode* CloneXmlNode(TMachine& m, TXmlNode* node, bool deep);

}  // namespace quorlin::avm1
