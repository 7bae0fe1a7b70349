#pragma once
// An ActionScript object: an ordered table of named properties with flags and a
// prototype link. Subclasses (arrays, functions, dates, movie clips) hook into
// reading and writing names of their own.

#include "player/avm1/Value.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorlin::avm1 {

class TClipObject;
class TNativeFunction;
class TScriptFunction;
class TSuperObject;

class TMachine;
class TFunction;
class TTracer;

// The flags of ASSetPropFlags.
enum TPropertyFlags : uint8_t {
    pfNone = 0,
    pfDontEnum = 1,
    pfDontDelete = 2,
    pfReadOnly = 4,
};

// A watcher set by Object.watch: called with (name, old value, new value, user data)
// before an assignment, whose result is stored instead. Active keeps a watcher that
// assigns its own property from calling itself again.
struct TWatch {
    TValue Callback;
    TValue UserData;
    bool Active = false;
};

struct TProperty {
    TValue Value;
    uint8_t Flags = pfNone;
    // Set together by Object.addProperty; Value is unused then.
    TFunction* Getter = nullptr;
    TFunction* Setter = nullptr;
};

class TObject {
public:
    explicit TObject(TObject* proto) : FProto(proto) {}
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    TObject* Proto() const { return FProto; }
    void SetProto(TObject* proto) { FProto = proto; }

    // What typeof answers for this object.
    virtual const char* TypeOf() const { return "object"; }
    virtual bool IsFunction() const { return false; }
    // What kind of object this is, where the machine asks on every call and name lookup:
    // cheaper than a dynamic_cast. Null when it is not one.
    virtual TClipObject* AsClip() { return nullptr; }
    virtual TScriptFunction* AsScriptFunction() { return nullptr; }
    virtual TNativeFunction* AsNativeFunction() { return nullptr; }
    virtual TSuperObject* AsSuper() { return nullptr; }

    // Reads a name this object holds itself (no prototype). self is the object the
    // lookup started from, for getters. Returns false when the name is not there.
    virtual bool GetOwn(TMachine& m, const std::string& name, const TValue& self, TValue& out);
    // Writes a name on this object itself, creating it when needed; read-only
    // properties keep their value.
    virtual void SetOwn(TMachine& m, const std::string& name, const TValue& value);
    virtual bool HasOwn(const std::string& name) const { return FindOwn(name) != nullptr; }
    // The own property that writing name would simply overwrite: a plain writable value,
    // with no getter, setter or watcher, and no hook of a subclass in between (subclasses
    // that hook writes say which names they leave alone). Null when the write has to take
    // the whole way through TMachine::SetMember.
    virtual TProperty* PlainSlot(const std::string& name);
    // Removes an own name unless it is DontDelete; true when it was removed.
    virtual bool DeleteOwn(const std::string& name);
    // Own enumerable names in the order they were added.
    virtual void OwnKeys(std::vector<std::string>& out) const;

    // Whether names match without regard to ASCII case, as in movies of SWF 6 and
    // older. A property keeps the spelling it was made with.
    void SetFoldCase(bool fold);

    // The property table itself, without hooks.
    const TProperty* FindOwn(const std::string& name) const;
    TProperty* FindOwn(const std::string& name);
    void Define(const std::string& name, TValue value, uint8_t flags = pfNone);
    size_t PropertyCount() const {
        Materialize();
        return FProperties.size();
    }
    // Whether any object has ever been given a property named onEnterFrame, in any case.
    // Until one has, no clip can have that method, and the player need not ask each clip
    // for it every frame. Never reset: a yes that is no longer true costs only the asking.
    static bool EnterFrameEverDefined() { return GEnterFrameDefined.load(std::memory_order_relaxed); }
    std::vector<std::pair<std::string, TProperty>>& Properties() {
        Materialize();
        return FProperties;
    }

    // The watcher of a name, or nullptr. Few objects have any, so the table is made on
    // the first watch.
    TWatch* FindWatch(const std::string& name);
    void Watch(const std::string& name, TValue callback, TValue userData);
    bool Unwatch(const std::string& name);

    // Marks what this object references; subclasses add their own fields.
    virtual void Trace(TTracer& tracer);
    // About how many bytes the object holds, strings aside (they count for themselves).
    virtual size_t Footprint() const;

    // Set by the heap's collector.
    bool Marked = false;

protected:
    // For a subclass whose own properties are made the first time anything reads, writes,
    // lists or flags one of them: MakeLazyProperties runs once, before that access. Tracing
    // does not make them: what does not exist yet references nothing.
    void MarkLazy() { FLazy = true; }
    virtual void MakeLazyProperties() {}

private:
    void Materialize() const {
        if (FLazy) [[unlikely]] {
            FLazy = false;
            const_cast<TObject*>(this)->MakeLazyProperties();
        }
    }
    void Reindex();
    // The index key of a name: the name itself, or its lower case when folding.
    const std::string& Key(const std::string& name, std::string& folded) const;

    static inline std::atomic<bool> GEnterFrameDefined{false};

    TObject* FProto;
    bool FFoldCase = false;
    mutable bool FLazy = false;
    std::vector<std::pair<std::string, TProperty>> FProperties;
    std::unordered_map<std::string, size_t> FIndex;
    std::unique_ptr<std::unordered_map<std::string, TWatch>> FWatches;
};

// A boxed primitive: the object behind new String, new Number and new Boolean.
class TBoxObject : public TObject {
public:
    TBoxObject(TObject* proto, TValue primitive) : TObject(proto), FPrimitive(std::move(primitive)) {}
    const TValue& Primitive() const { return FPrimitive; }
    bool GetOwn(TMachine& m, const std::string& name, const TValue& self, TValue& out) override;

private:
    TValue FPrimitive;
};

// The clip an object is, or null (also for no object).
inline TClipObject* ClipOf(TObject* o) { return o ? o->AsClip() : nullptr; }
inline TScriptFunction* ScriptFunctionOf(TObject* o) { return o ? o->AsScriptFunction() : nullptr; }
inline TSuperObject* SuperOf(TObject* o) { return o ? o->AsSuper() : nullptr; }

}  // namespace quorlin::avm1
