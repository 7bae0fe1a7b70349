#include "player/avm1/Object.h"

#include "player/avm1/AsciiCase.h"
#include "player/avm1/Function.h"
#include "player/avm1/Heap.h"
#include "player/avm1/Machine.h"
#include "player/avm1/ResolveNotice.h"
#include "player/avm1/Utf8.h"

namespace quorlin::avm1 {

namespace {

// Objects with fewer properties than this are searched name by name, without an index:
// comparing a few short names is cheaper than hashing one, and most objects a script makes
// (activations, arguments, dates, prototypes of functions) are that small.
constexpr size_t kIndexFrom = 9;

std::atomic<bool> GResolveDefined{false};

}  // namespace

bool ResolveEverDefined() { return GResolveDefined.load(std::memory_order_relaxed); }

const std::string& TObject::Key(const std::string& name, std::string& folded) const {
    if (!FFoldCase)
        return name;
    folded = FoldedAscii(name);
    return folded;
}

void TObject::SetFoldCase(bool fold) {
    if (fold == FFoldCase)
        return;
    FFoldCase = fold;
    Reindex();
}

const TProperty* TObject::FindOwn(const std::string& name) const {
    return const_cast<TObject*>(this)->FindOwn(name);
}

TProperty* TObject::FindOwn(const std::string& name) {
    Materialize();
    if (FProperties.size() < kIndexFrom) {
        for (auto& [own, p] : FProperties)
            if (FFoldCase ? SameIgnoringAsciiCase(own, name) : own == name)
                return &p;
        return nullptr;
    }
    std::string folded;
    auto it = FIndex.find(Key(name, folded));
    return it == FIndex.end() ? nullptr : &FProperties[it->second].second;
}

void TObject::Define(const std::string& name, TValue value, uint8_t flags) {
    Materialize();
    if (TProperty* existing = FindOwn(name)) {
        existing->Value = std::move(value);
        existing->Flags = flags;
        existing->Getter = existing->Setter = nullptr;
        return;
    }
    // Every new property passes here, so the one name the player asks of every clip each
    // frame, and the one a missed read asks for, are noted here too.
    if (!GEnterFrameDefined.load(std::memory_order_relaxed) && SameIgnoringAsciiCase(name, "onEnterFrame"))
        GEnterFrameDefined.store(true, std::memory_order_relaxed);
    if (!GResolveDefined.load(std::memory_order_relaxed) && SameIgnoringAsciiCase(name, "__resolve"))
        GResolveDefined.store(true, std::memory_order_relaxed);
    FProperties.emplace_back(name, TProperty{std::move(value), flags});
    if (FProperties.size() == kIndexFrom) {
        Reindex();
    } else if (FProperties.size() > kIndexFrom) {
        std::string folded;
        FIndex.emplace(Key(name, folded), FProperties.size() - 1);
    }
}

bool TObject::GetOwn(TMachine& m, const std::string& name, const TValue& self, TValue& out) {
    const TProperty* p = FindOwn(name);
    if (!p)
        return false;
    if (p->Getter) {
        TFunction* getter = p->Getter;
        out = m.Call(getter, self, {});
    } else {
        out = p->Value;
    }
    return true;
}

size_t TObject::Footprint() const {
    constexpr size_t kPerProperty = sizeof(std::pair<std::string, TProperty>) + 48;  // with its index entry
    constexpr size_t kPerWatch = sizeof(std::pair<std::string, TWatch>) + 48;
    return sizeof(*this) + FProperties.capacity() * kPerProperty + (FWatches ? FWatches->size() * kPerWatch : 0);
}

TWatch* TObject::FindWatch(const std::string& name) {
    if (!FWatches)
        return nullptr;
    std::string folded;
    auto it = FWatches->find(Key(name, folded));
    return it == FWatches->end() ? nullptr : &it->second;
}

void TObject::Watch(const std::string& name, TValue callback, TValue userData) {
    if (!FWatches)
        FWatches = std::make_unique<std::unordered_map<std::string, TWatch>>();
    std::string folded;
    TWatch& w = (*FWatches)[Key(name, folded)];
    w.Callback = std::move(callback);
    w.UserData = std::move(userData);
}

bool TObject::Unwatch(const std::string& name) {
    std::string folded;
    return FWatches && FWatches->erase(Key(name, folded)) > 0;
}

void TObject::SetOwn(TMachine& m, const std::string& name, const TValue& value) {
    if (TProperty* p = FindOwn(name)) {
        if (p->Setter) {
            TFunction* setter = p->Setter;
            TValue args[] = {value};
            m.Call(setter, TValue(this), args);
        } else if (!(p->Flags & pfReadOnly) && !p->Getter) {
            p->Value = value;
        }
        return;
    }
    m.Account(sizeof(std::pair<std::string, TProperty>) + 48 + name.size());
    Define(name, value);
}

TProperty* TObject::PlainSlot(const std::string& name) {
    TProperty* p = FindOwn(name);
    if (!p || p->Getter || p->Setter || (p->Flags & pfReadOnly) || FindWatch(name))
        return nullptr;
    return p;
}

bool TObject::DeleteOwn(const std::string& name) {
    TProperty* p = FindOwn(name);
    if (!p || (p->Flags & pfDontDelete))
        return false;
    size_t index = 0;  // its place in the table (deleting is rare, and linear anyway)
    while (&FProperties[index].second != p)
        ++index;
    FProperties.erase(FProperties.begin() + static_cast<std::ptrdiff_t>(index));
    Reindex();
    return true;
}

void TObject::Reindex() {
    FIndex.clear();
    if (FProperties.size() < kIndexFrom)
        return;
    std::string folded;
    for (size_t i = 0; i < FProperties.size(); ++i)
        FIndex.emplace(Key(FProperties[i].first, folded), i);
}

void TObject::OwnKeys(std::vector<std::string>& out) const {
    Materialize();
    for (const auto& [name, p] : FProperties)
        if (!(p.Flags & pfDontEnum))
            out.push_back(name);
}

void TObject::Trace(TTracer& tracer) {
    tracer.Mark(FProto);
    for (auto& [name, p] : FProperties) {
        tracer.Mark(p.Value);
        tracer.Mark(p.Getter);
        tracer.Mark(p.Setter);
    }
    if (FWatches)
        for (auto& [name, w] : *FWatches) {
            tracer.Mark(w.Callback);
            tracer.Mark(w.UserData);
        }
}

bool TBoxObject::GetOwn(TMachine& m, const std::string& name, const TValue& self, TValue& out) {
    if (FPrimitive.IsString() && name == "length") {
        out = static_cast<double>(Utf8Length(FPrimitive.AsString()));
        return true;
    }
    return TObject::GetOwn(m, name, self, out);
}

}  // namespace quorlin::avm1
