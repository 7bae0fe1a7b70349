#include "player/avm1/Loads.h"

#include "player/avm1/Array.h"
#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Error.h"
#include "player/avm1/LocalStore.h"

#include <cctype>
#include <vector>

namespace quorlin::avm1 {

namespace {

// Where the loads not yet answered wait, as target, URL pairs on the global object: the
// collector keeps them alive with everything else; no identifier can spell the name.
constexpr const char* kPendingKey = "\x01loads";
// The size of what arrived, on each target, for getBytesLoaded and getBytesTotal.
constexpr const char* kBytesKey = "\x01bytes";

// Loads waiting at once; past it a load fails at once, as a player out of connections.
constexpr size_t kMaxPending = 1000;

TArrayObject* Pending(TMachine& m) {
    TObject* global = m.Global();
    const TProperty* p = global->FindOwn(kPendingKey);
    if (auto* list = p ? dynamic_cast<TArrayObject*>(p->Value.ObjectOrNull()) : nullptr)
        return list;
    TArrayObject* list = m.NewArray();
    global->Define(kPendingKey, TValue(list), pfDontEnum | pfDontDelete | pfReadOnly);
    return list;
}

}  // namespace

bool QueueLoad(TMachine& m, const TValue& target, const TValue& url) {
    if (!target.IsObject() || url.IsNullish())
        return false;
    const std::string text = m.ToString(url);
    if (text.empty())
        return false;
    auto& items = Pending(m)->Items();
    if (items.size() >= 2 * kMaxPending)
        return false;
    items.push_back(target);
    items.emplace_back(text);
    m.Account(2 * sizeof(TValue));
    SetLoaded(m, target, false);
    return true;
}

namespace {

TValue Bytes(const TValue& self) {
    TObject* o = self.ObjectOrNull();
    const TProperty* p = o ? o->FindOwn(kBytesKey) : nullptr;
    return p ? p->Value : TValue();
}

}  // namespace

std::optional<std::string> LocalLoadPath(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    // A scheme: letters first, then letters, digits, + - . up to a colon.
    const size_t colon = path.find(':');
    if (colon != std::string::npos) {
        bool scheme = colon > 0 && std::isalpha(static_cast<unsigned char>(path[0]));
        for (size_t i = 1; scheme && i < colon; ++i) {
            const unsigned char c = static_cast<unsigned char>(path[i]);
            scheme = std::isalnum(c) || c == '+' || c == '-' || c == '.';
        }
        if (scheme)
            return std::nullopt;
    }
    if (!TLocalStore::IsInside(path))
        return std::nullopt;
    return path;
}

void SetLoaded(TMachine& m, const TValue& target, bool loaded) {
    TObject* o = target.ObjectOrNull();
    if (o && !m.HasProperty(o, "loaded"))
        o->Define("loaded", loaded, pfDontEnum);
    else
        m.SetMember(target, "loaded", loaded);
}

void InstallLoadMethods(TMachine& m, TObject* proto, const char* intake) {
    m.DefineMethod(proto, "onData", [intake](TMachine& m, const TValue& self, TArgs args) {
        const TValue source = Arg(args, 0);
        if (source.IsUndefined()) {
            m.CallMethod(self, "onLoad", std::vector<TValue>{false});
            return TValue();
        }
        m.CallMethod(self, intake, std::vector<TValue>{source});
        SetLoaded(m, self, true);
        m.CallMethod(self, "onLoad", std::vector<TValue>{true});
        return TValue();
    });
    m.DefineMethod(proto, "onLoad", [](TMachine&, const TValue&, TArgs) { return TValue(); });
    m.DefineMethod(proto, "load", [](TMachine& m, const TValue& self, TArgs args) {
        return TValue(QueueLoad(m, self, Arg(args, 0)));
    });
    m.DefineMethod(proto, "sendAndLoad", [](TMachine& m, const TValue&, TArgs args) {
        return TValue(QueueLoad(m, Arg(args, 1), Arg(args, 0)));
    });
    // send opens the URL with the object's text as its query, as getURL would.
    m.DefineMethod(proto, "send", [](TMachine& m, const TValue& self, TArgs args) {
        if (Arg(args, 0).IsNullish())
            return TValue(false);
        const std::string url = m.ToString(args[0]);
        const std::string query = m.ToString(self);
        m.RequestUrl(TUrlRequest{url + (url.find('?') == std::string::npos ? "?" : "&") + query,
                                 args.size() > 1 ? m.ToString(args[1]) : std::string()});
        return TValue(true);
    });
    m.DefineMethod(proto, "getBytesLoaded", [](TMachine&, const TValue& self, TArgs) { return Bytes(self); });
    m.DefineMethod(proto, "getBytesTotal", [](TMachine&, const TValue& self, TArgs) { return Bytes(self); });
    // Headers go with network requests, which this player does not make.
    m.DefineMethod(proto, "addRequestHeader", [](TMachine&, const TValue&, TArgs) { return TValue(); });
}

void DeliverLoads(TMachine& m) {
    TArrayObject* list = Pending(m);
    if (list->Items().empty())
        return;
    // The answers may start loads of their own: those go to a fresh list.
    std::vector<TValue> due = std::move(list->Items());
    list->Items().clear();
    std::vector<TPin> targets;
    for (size_t i = 0; i + 1 < due.size(); i += 2)
        targets.emplace_back(m.Heap(), due[i].ObjectOrNull());
    for (size_t i = 0; i + 1 < due.size(); i += 2) {
        // A frame whose scripts have used up their budget leaves the rest for the next.
        if (!m.FrameLeft()) {
            auto& later = Pending(m)->Items();
            later.insert(later.begin(), due.begin() + static_cast<std::ptrdiff_t>(i), due.end());
            return;
        }
        const TValue& target = due[i];
        const std::string url = due[i + 1].IsString() ? due[i + 1].AsString() : std::string();
        std::optional<std::string> text;
        const std::optional<std::string> path = LocalLoadPath(url);
        TLocalStore* files = m.LocalAccess().Files.get();
        if (path && files)
            text = files->Read(*path);
        if (text && text->size() > kMaxStringLength)
            text.reset();
        if (TObject* o = target.ObjectOrNull(); o && text)
            o->Define(kBytesKey, TValue(static_cast<double>(text->size())), pfDontEnum);
        try {
            m.CallMethod(target, "onData", std::vector<TValue>{text ? TValue(std::move(*text)) : TValue()});
        } catch (const TScriptError& e) {
            m.Log("load of \"" + url + "\": " + e.what());
        }
    }
}

}  // namespace quorlin::avm1
