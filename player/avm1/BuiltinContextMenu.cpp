// ContextMenu and ContextMenuItem: the menu a movie describes for the player's right-click
// menu. The objects are kept as scripts build them; a screen saver shows no such menu, so
// onSelect is never called.

#include "player/avm1/Array.h"
#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"

#include <vector>

namespace quorlin::avm1 {

namespace {

// The player's own entries, in the reference's order; all shown until hidden.
constexpr const char* kBuiltInItems[] = {"save", "zoom", "quality", "play", "loop", "rewind", "forward_back", "print"};

constexpr const char* kItemFields[] = {"caption", "onSelect", "separatorBefore", "enabled", "visible"};

TObject* NewBuiltInItems(TMachine& m) {
    TObject* items = m.NewObject();
    for (const char* name : kBuiltInItems)
        items->Define(name, true);
    return items;
}

// A new instance of a global class, its constructor run with args.
TValue Make(TMachine& m, const char* className, std::vector<TValue> args) {
    TObject* made = m.Construct(m.GetMember(TValue(m.Global()), className), args);
    return made ? TValue(made) : TValue();
}

void InstallMenu(TMachine& m) {
    TObject* proto = m.NewObject();
    m.DefineClass("ContextMenu", proto, [](TMachine& m, const TValue& self, TArgs args) {
        TObject* menu = self.ObjectOrNull();
        if (!menu)
            return TValue();
        menu->Define("onSelect", Arg(args, 0));
        menu->Define("builtInItems", TValue(NewBuiltInItems(m)));
        menu->Define("customItems", TValue(m.NewArray()));
        return TValue();
    });
    m.DefineMethod(proto, "hideBuiltInItems", [](TMachine& m, const TValue& self, TArgs) {
        const TValue items = m.GetMember(self, "builtInItems");
        if (items.IsObject())
            for (const char* name : kBuiltInItems)
                m.SetMember(items, name, TValue(false));
        return TValue();
    });
    // A new menu with the same handler, the same built-in choices and copies of the items.
    m.DefineMethod(proto, "copy", [](TMachine& m, const TValue& self, TArgs) {
        const TValue copy = Make(m, "ContextMenu", {m.GetMember(self, "onSelect")});
        if (!copy.IsObject())
            return TValue();
        const TValue items = m.GetMember(self, "builtInItems");
        const TValue copiedItems = m.GetMember(copy, "builtInItems");
        if (items.IsObject())
            for (const char* name : kBuiltInItems)
                m.SetMember(copiedItems, name, m.GetMember(items, name));
        auto* custom = dynamic_cast<TArrayObject*>(m.GetMember(self, "customItems").ObjectOrNull());
        auto* copiedCustom = dynamic_cast<TArrayObject*>(m.GetMember(copy, "customItems").ObjectOrNull());
        if (custom && copiedCustom) {
            m.ChargeElements(custom->Items().size());
            const std::vector<TValue> originals = custom->Items();
            for (const TValue& item : originals) {
                const TValue itemCopy = m.CallMethod(item, "copy", {});
                copiedCustom->Items().push_back(itemCopy.IsUndefined() ? item : itemCopy);
            }
            m.Account(originals.size() * sizeof(TValue));
        }
        return copy;
    });
}

void InstallItem(TMachine& m) {
    TObject* proto = m.NewObject();
    // ContextMenuItem(caption, onSelect, separatorBefore = false, enabled = true, visible = true)
    m.DefineClass("ContextMenuItem", proto, [](TMachine& m, const TValue& self, TArgs args) {
        TObject* item = self.ObjectOrNull();
        if (!item)
            return TValue();
        item->Define("caption", args.empty() ? TValue() : TValue(m.ToString(args[0])));
        item->Define("onSelect", Arg(args, 1));
        auto flag = [&](size_t index, bool fallback) {
            return index < args.size() && !args[index].IsUndefined() ? m.ToBoolean(args[index]) : fallback;
        };
        item->Define("separatorBefore", flag(2, false));
        item->Define("enabled", flag(3, true));
        item->Define("visible", flag(4, true));
        return TValue();
    });
    m.DefineMethod(proto, "copy", [](TMachine& m, const TValue& self, TArgs) {
        std::vector<TValue> fields;
        for (const char* name : kItemFields)
            fields.push_back(m.GetMember(self, name));
        return Make(m, "ContextMenuItem", fields);
    });
}

}  // namespace

void InstallContextMenu(TMachine& m) {
    InstallMenu(m);
    InstallItem(m);
}

}  // namespace quorlin::avm1
