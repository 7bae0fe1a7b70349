#include "player/runtime/SelectionObject.h"

#include "player/avm1/BuiltinSupport.h"
#include "player/runtime/ClipObject.h"
#include "player/runtime/EditText.h"
#include "player/runtime/Scripts.h"

#include <cmath>

namespace quorlin::runtime {

using avm1::TArgs;
using avm1::TMachine;
using avm1::TValue;

namespace {

// A clip or field by its path from the root, in dot or slash syntax.
TDisplayObject* ObjectByPath(TScripts& scripts, const std::string& path) {
    avm1::TClipObject* clip = scripts.LevelClip(0);
    size_t i = 0;
    while (clip && i < path.size()) {
        size_t end = path.find_first_of("./:", i);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(i, end - i);
        i = end + 1;
        if (name.empty() || name == "_root" || name == "_level0") continue;
        clip = clip->ChildClip(name);
    }
    auto* runtime = dynamic_cast<TRuntimeClip*>(clip);
    return runtime ? runtime->Object() : nullptr;
}

TDisplayObject* ObjectOf(TScripts& scripts, const TValue& v) {
    if (auto* clip = dynamic_cast<TRuntimeClip*>(v.ObjectOrNull())) {
        TDisplayObject* object = clip->Object();
        return object && !object->Removed() ? object : nullptr;
    }
    if (v.IsString()) return ObjectByPath(scripts, v.AsString());
    return nullptr;
}

size_t IndexArg(TMachine& m, TArgs args, size_t i) {
    const double d = i < args.size() ? m.ToNumber(args[i]) : 0;
    return std::isfinite(d) && d > 0 ? size_t(std::min(d, 1e9)) : 0;
}

}  // namespace

void InstallSelection(TScripts& scripts) {
    TMachine& m = scripts.Machine();
    avm1::TObject* selection = m.NewObject();
    m.Global()->Define("Selection", TValue(selection), avm1::pfDontEnum);
    TValue init[] = {TValue(selection)};
    m.CallMethod(m.GetMember(TValue(m.Global()), "AsBroadcaster"), "initialize", init);
    TFocus& focus = scripts.Focus();
    auto field = [&focus]() { return dynamic_cast<TEditText*>(focus.Focused()); };

    m.DefineMethod(selection, "getFocus", [&focus](TMachine&, const TValue&, TArgs) {
        TDisplayObject* focused = focus.Focused();
        return focused ? TValue(focused->DotPath()) : TValue::Null();
    });
    m.DefineMethod(selection, "setFocus", [&scripts, &focus](TMachine&, const TValue&, TArgs args) {
        const TValue target = args.empty() ? TValue() : args[0];
        if (target.IsNullish()) return TValue(focus.SetFocus(nullptr));
        TDisplayObject* object = ObjectOf(scripts, target);
        if (!object) return TValue(false);
        // A script's focus selects all of a field's text.
        if (auto* text = dynamic_cast<TEditText*>(object)) text->Select(0, text->Length());
        return TValue(focus.SetFocus(object));
    });
    m.DefineMethod(selection, "getBeginIndex", [field](TMachine&, const TValue&, TArgs) {
        TEditText* f = field();
        return TValue(f ? double(f->SelectionBegin()) : -1.0);
    });
    m.DefineMethod(selection, "getEndIndex", [field](TMachine&, const TValue&, TArgs) {
        TEditText* f = field();
        return TValue(f ? double(f->SelectionEnd()) : -1.0);
    });
    m.DefineMethod(selection, "getCaretIndex", [field](TMachine&, const TValue&, TArgs) {
        TEditText* f = field();
        return TValue(f ? double(f->Caret()) : -1.0);
    });
    m.DefineMethod(selection, "setSelection", [field](TMachine& m, const TValue&, TArgs args) {
        if (TEditText* f = field()) f->Select(IndexArg(m, args, 0), IndexArg(m, args, 1));
        return TValue();
    });
}

}  // namespace quorlin::runtime
