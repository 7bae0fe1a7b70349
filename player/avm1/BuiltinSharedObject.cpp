// SharedObject: data a movie keeps between runs. getLocal(name) gives the same object
// for a name as long as the machine lives, its data read from the host's store (a
// directory, or memory when the host gives none); flush writes it back, and so does the
// host when it is done with the machine (SharedObjects.h).

#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/Error.h"
#include "player/avm1/LocalStore.h"
#include "player/avm1/SharedObjects.h"
#include "player/avm1/StoredValue.h"

#include <exception>
#include <string>
#include <vector>

namespace quorlin::avm1 {

namespace {

// Hidden names: the class's objects by store key, and each object's key.
constexpr const char* kCacheKey = "\x01objects";
constexpr const char* kStoreKey = "\x01key";
// What every stored blob begins with, so that other files read as no data.
constexpr const char* kMagic = "QSO1\n";

// Names may not hold these characters.
bool IsValidName(const std::string& name) {
    return !name.empty() && name.find_first_of("~%&\\;:\"',<>?# ") == std::string::npos;
}

std::string StoreKey(const TValue& self) {
    TObject* o = self.ObjectOrNull();
    const TProperty* p = o ? o->FindOwn(kStoreKey) : nullptr;
    return p && p->Value.IsString() ? p->Value.AsString() : std::string();
}

TObject* ReadData(TMachine& m, const std::string& key) {
    const std::optional<std::string> bytes = m.LocalAccess().SharedObjects->Read(key);
    const std::string magic = kMagic;
    if (bytes && bytes->compare(0, magic.size(), magic) == 0)
        if (auto value = StoredValue::Decode(m, bytes->substr(magic.size())); value && value->IsObject())
            return value->AsObject();
    return m.NewObject();
}

std::string Encoded(TMachine& m, const TValue& self) {
    return kMagic + StoredValue::Encode(m, m.GetMember(self, "data"));
}

TObject* Cache(TObject* constructor) {
    const TProperty* p = constructor->FindOwn(kCacheKey);
    return p ? p->Value.ObjectOrNull() : nullptr;
}

bool Flush(TMachine& m, const TValue& self) {
    const std::string key = StoreKey(self);
    if (key.empty() || !m.LocalAccess().SharedObjects)
        return false;
    return m.LocalAccess().SharedObjects->Write(key, Encoded(m, self));
}

}  // namespace

void FlushSharedObjects(TMachine& m) noexcept {
    try {
        const TValue constructor = m.GetMember(TValue(m.Global()), "SharedObject");
        TObject* cache = constructor.IsObject() ? Cache(constructor.AsObject()) : nullptr;
        if (!cache)
            return;
        std::vector<TValue> objects;
        for (const auto& [key, p] : cache->Properties())
            objects.push_back(p.Value);
        for (const TValue& so : objects) {
            try {
                if (!Flush(m, so))
                    m.Log("SharedObject: \"" + StoreKey(so) + "\" could not be written");
            } catch (const TScriptError& e) {
                m.Log("SharedObject: \"" + StoreKey(so) + "\": " + e.what());
            }
        }
    } catch (const std::exception& e) {
        m.Log(std::string("SharedObject: ") + e.what());
    }
}

void InstallSharedObject(TMachine& m) {
    TObject* proto = m.NewObject();
    TNativeFunction* constructor =
        m.DefineClass("SharedObject", proto, [](TMachine&, const TValue&, TArgs) { return TValue(); });
    constructor->Define(kCacheKey, TValue(m.NewObject()), pfDontEnum | pfDontDelete | pfReadOnly);

    // getLocal(name[, localPath]): null for a name the store cannot hold.
    m.DefineMethod(constructor, "getLocal", [proto](TMachine& m, const TValue& self, TArgs args) -> TValue {
        const std::string name = m.ToString(Arg(args, 0));
        TObject* cache = self.IsObject() ? Cache(self.AsObject()) : nullptr;
        if (!IsValidName(name) || !m.LocalAccess().SharedObjects || !cache)
            return TValue::Null();
        const std::string path = args.size() > 1 && !args[1].IsNullish() ? m.ToString(args[1]) : std::string();
        const std::string key = (path.empty() ? "" : Escape(path) + "/") + Escape(name) + ".sol";
        if (const TProperty* known = cache->FindOwn(key))
            return known->Value;
        TObject* so = m.Heap().Make<TObject>(proto);
        so->Define(kStoreKey, TValue(key), pfDontEnum | pfDontDelete | pfReadOnly);
        so->Define("data", TValue(ReadData(m, key)), pfDontDelete);
        cache->Define(key, TValue(so), pfDontEnum);
        return TValue(so);
    });
    m.DefineMethod(proto, "flush", [](TMachine& m, const TValue& self, TArgs) -> TValue { return Flush(m, self); });
    m.DefineMethod(proto, "getSize", [](TMachine& m, const TValue& self, TArgs) -> TValue {
        return StoreKey(self).empty() ? TValue(0) : TValue(static_cast<double>(Encoded(m, self).size()));
    });
    // clear empties the data and forgets what the store kept.
    m.DefineMethod(proto, "clear", [](TMachine& m, const TValue& self, TArgs) -> TValue {
        const std::string key = StoreKey(self);
        if (key.empty())
            return TValue();
        if (TObject* o = self.ObjectOrNull())
            o->Define("data", TValue(m.NewObject()), pfDontDelete);
        if (m.LocalAccess().SharedObjects)
            m.LocalAccess().SharedObjects->Remove(key);
        return TValue();
    });
}

}  // namespace quorlin::avm1
