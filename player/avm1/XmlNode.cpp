#include "player/avm1/XmlNode.h"

#include "player/avm1/Array.h"
#include "player/avm1/Heap.h"
#include "player/avm1/Machine.h"

#include <algorithm>
#include <utility>

namespace quorlin::avm1 {

namespace {

// Where a node object keeps its record; no identifier can spell it.
constexpr const char* kNodeKey = "\x01xmlnode";

// Brings childNodes in line with the children, when a script has read it.
void SyncChildArray(TMachine& m, TXmlNode* node) {
    if (!node->ChildArray)
        return;
    m.ChargeElements(node->Children.size());
    auto& items = node->ChildArray->Items();
    items.clear();
    for (TXmlNode* child : node->Children)
        items.emplace_back(child->Owner);
}

void Detach(TMachine& m, TXmlNode* node) {
    TXmlNode* parent = node->Parent;
    if (!parent)
        return;
    auto& siblings = parent->Children;
    m.ChargeElements(siblings.size());
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
    node->Parent = nullptr;
    SyncChildArray(m, parent);
}

TObject* CopyAttributes(TMachine& m, const TObject* from) {
    if (!from)
        return nullptr;
    TObject* copy = m.NewObject();
    for (const auto& [name, p] : const_cast<TObject*>(from)->Properties())
        if (!(p.Flags & pfDontEnum) && !p.Getter)
            copy->Define(name, p.Value);
    m.ChargeElements(copy->PropertyCount());
    return copy;
}

TXmlNode* CloneOne(TMachine& m, TXmlNode* node) {
    m.Charge(1);
    TXmlNode* copy = NewXmlNode(m, node->Owner->Proto(), node->Type);
    copy->Name = node->Name;
    copy->Value = node->Value;
    copy->Attributes = CopyAttributes(m, node->Attributes);
    return copy;
}

}  // namespace

void TXmlNodeAccount::Made() {
    FBytes += kXmlNodeExtraBytes;
    if (FBytes >= kBatch) {
        const size_t bytes = FBytes;
        FBytes = 0;
        FMachine.Account(bytes);
    }
}

TXmlNodeAccount::~TXmlNodeAccount() { FMachine.Heap().Account(FBytes); }

void TXmlNode::Trace(TTracer& tracer) {
    TObject::Trace(tracer);
    tracer.Mark(Owner);
    tracer.Mark(Name);
    tracer.Mark(Value);
    tracer.Mark(Attributes);
    tracer.Mark(Parent);
    for (TXmlNode* child : Children)
        tracer.Mark(child);
    tracer.Mark(ChildArray);
}

size_t TXmlNode::Footprint() const { return TObject::Footprint() + Children.capacity() * sizeof(TXmlNode*); }

TXmlNode* AttachXmlNode(TMachine& m, TObject* owner, TXmlNodeType type) {
    auto* node = m.Heap().Make<TXmlNode>(owner, type);
    if (TProperty* p = owner->FindOwn(kNodeKey))
        p->Value = TValue(node);
    else
        owner->Define(kNodeKey, TValue(node), pfDontEnum | pfDontDelete | pfReadOnly);
    return node;
}

TObject* XmlAttributes(TMachine& m, TXmlNode* node) {
    if (!node->Attributes)
        node->Attributes = m.NewObject();
    return node->Attributes;
}

TXmlNode* NewXmlNode(TMachine& m, TObject* proto, TXmlNodeType type) {
    return AttachXmlNode(m, m.Heap().Make<TObject>(proto), type);
}

TXmlNode* XmlNodeOf(const TValue& value) {
    TObject* o = value.ObjectOrNull();
    const TProperty* p = o ? o->FindOwn(kNodeKey) : nullptr;
    auto* node = p ? dynamic_cast<TXmlNode*>(p->Value.ObjectOrNull()) : nullptr;
    // A record copied onto another object by a script does not make that object a node.
    return node && node->Owner == o ? node : nullptr;
}

bool InsertXmlChild(TMachine& m, TXmlNode* parent, TXmlNode* child, TXmlNode* before) {
    // Only a node with children can be an ancestor of another; the parser adds leaves
    // alone, so that a deep document costs no walk per node.
    if (child == parent || (before && before->Parent != parent) || before == child)
        return false;
    if (!child->Children.empty()) {
        size_t steps = 0;
        for (const TXmlNode* up = parent; up; up = up->Parent, ++steps)
            if (up == child)
                return false;
        m.ChargeElements(steps);
    }
    Detach(m, child);
    auto& children = parent->Children;
    auto at = before ? std::find(children.begin(), children.end(), before) : children.end();
    children.insert(at, child);
    m.Account(sizeof(TXmlNode*));
    child->Parent = parent;
    SyncChildArray(m, parent);
    return true;
}

void RemoveXmlNode(TMachine& m, TXmlNode* node) { Detach(m, node); }

void RemoveXmlChildren(TMachine& m, TXmlNode* node) {
    for (TXmlNode* child : node->Children)
        child->Parent = nullptr;
    node->Children.clear();
    SyncChildArray(m, node);
}

TArrayObject* XmlChildArray(TMachine& m, TXmlNode* node) {
    if (!node->ChildArray) {
        node->ChildArray = m.NewArray();
        SyncChildArray(m, node);
    }
    return node->ChildArray;
}

TXmlNode* CloneXmlNode(TMachine& m, TXmlNode* node, bool deep) {
    TXmlNode* top = CloneOne(m, node);
    if (!deep)
        return top;
    // Copies level by level from a work list, so that a deep tree does not deepen the
    // C++ stack.
    std::vector<std::pair<TXmlNode*, TXmlNode*>> pending = {{node, top}};
    TXmlNodeAccount account(m);
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        m.ChargeElements(from->Children.size());
        for (TXmlNode* child : from->Children) {
            TXmlNode* copy = CloneOne(m, child);
            account.Made();
            to->Children.push_back(copy);
            copy->Parent = to;
            pending.emplace_back(child, copy);
        }
    }
    return top;
}

}  // namespace quorlin::avm1
