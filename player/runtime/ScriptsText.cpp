// Text fields in scripts: their script objects, and the variables that edit texts show,
// found by the paths they are named with.

#include "player/runtime/ButtonInstance.h"
#include "player/runtime/ButtonObject.h"
#include "player/runtime/EditText.h"
#include "player/runtime/Scripts.h"
#include "player/runtime/SpriteInstance.h"
#include "player/runtime/TextFieldObject.h"

namespace quorlin::runtime {

namespace {

// The clip a path's target part names from clip ("_root.a", "/a/b", "_parent", "a.b"),
// and the variable's name after it; nullptr when a step leads nowhere.
TSpriteInstance* Holder(TSpriteInstance& clip, const std::string& path, std::string& name) {
    size_t split = path.rfind(':');
    if (split == std::string::npos) split = path.rfind('.');
    if (split == std::string::npos) {
        name = path;
        return &clip;
    }
    name = path.substr(split + 1);
    const std::string target = path.substr(0, split);
    TSpriteInstance* at = &clip;
    auto root = [&] {
        TSpriteInstance* r = &clip;
        while (r->Parent()) r = r->Parent();
        return r;
    };
    size_t i = 0;
    if (!target.empty() && target[0] == '/') {
        at = root();
        i = 1;
    }
    while (at && i < target.size()) {
        size_t end = target.find_first_of("./", i);
        if (end == std::string::npos) end = target.size();
        const std::string step = target.substr(i, end - i);
        i = end + 1;
        if (step.empty()) continue;
        if (step == "_root" || step == "_level0") at = root();
        else if (step == "_parent" || step == "..") at = at->Parent();
        else at = dynamic_cast<TSpriteInstance*>(at->ChildByName(step));
    }
    return at;
}

}  // namespace

TRuntimeClip* TScripts::NewClip(TDisplayObject& object) {
    if (auto* text = dynamic_cast<TEditText*>(&object)) {
        const avm1::TValue textField = FMachine.GetMember(avm1::TValue(FMachine.Global()), "TextField");
        avm1::TObject* proto = textField.IsObject() ? FMachine.GetMember(textField, "prototype").ObjectOrNull() : nullptr;
        return FMachine.Heap().Make<TRuntimeTextField>(*this, proto ? proto : FMachine.ObjectPrototype(), *text);
    }
    if (auto* button = dynamic_cast<TButtonInstance*>(&object)) {
        const avm1::TValue cls = FMachine.GetMember(avm1::TValue(FMachine.Global()), "Button");
        avm1::TObject* proto = cls.IsObject() ? FMachine.GetMember(cls, "prototype").ObjectOrNull() : nullptr;
        return FMachine.Heap().Make<TRuntimeButton>(*this, proto ? proto : FMachine.ObjectPrototype(), *button);
    }
    return FMachine.Heap().Make<TRuntimeClip>(*this, FMachine.MovieClipPrototype(), object);
}

std::optional<std::string> TScripts::BoundVariable(TSpriteInstance& clip, const std::string& path) {
    std::string name;
    TSpriteInstance* holder = Holder(clip, path, name);
    if (!holder || name.empty()) return std::nullopt;
    return Variable(*holder, name);
}

void TScripts::SetBoundVariable(TSpriteInstance& clip, const std::string& path, const std::string& value) {
    std::string name;
    TSpriteInstance* holder = Holder(clip, path, name);
    if (holder && !name.empty()) SetVariable(*holder, name, value);
}

}  // namespace quorlin::runtime
