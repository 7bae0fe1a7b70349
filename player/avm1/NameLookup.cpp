// Name lookup: variables along the scope chain, the special names (this, _root,
// _levelN...), and slash and dot paths to clips.

#include "player/avm1/ClipObject.h"
#include "player/avm1/AsciiCase.h"
#include "player/avm1/Interpreter.h"

#include <array>
#include <optional>
#include <string_view>

namespace quorlin::avm1 {

namespace {

// "_level3" gives 3; other names nullopt.
std::optional<int> LevelNumber(const std::string& name) {
    if (name.size() <= 6 || name.compare(0, 6, "_level") != 0 || name.size() > 12)
        return std::nullopt;
    int level = 0;
    for (size_t i = 6; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return std::nullopt;
        level = level * 10 + (name[i] - '0');
    }
    return level;
}

// Whether a name holds none of the given separators: one pass over the name, a table look
// for each character (nearly every name a script reads is checked, each time it is read).
template <char... Separators>
bool HasNoneOf(std::string_view name) {
    static constexpr auto kIsSeparator = [] {
        std::array<bool, 256> table{};
        ((table[static_cast<unsigned char>(Separators)] = true), ...);
        return table;
    }();
    for (char c : name)
        if (kIsSeparator[static_cast<unsigned char>(c)])
            return false;
    return true;
}

// The name in lower case when it has an upper-case letter, kept in folded; else the
// name itself, with no copy.
const std::string& FoldedName(const std::string& name, std::string& folded) {
    if (!HasAsciiUpper(name))
        return name;
    folded = FoldedAscii(name);
    return folded;
}

}  // namespace

std::vector<TObject*> TInterpreter::ScopeChain() const {
    std::vector<TObject*> chain = FFrame.Scope;
    for (const TWithScope& with : FFrame.Withs)
        chain.push_back(with.Object);
    FMachine.ChargeElements(chain.size());
    return chain;
}

template <class F>
bool TInterpreter::WalkScope(F visit) {
    // Innermost first: the with blocks, then the function's chain out to the global object.
    // Under tellTarget the target's timeline stands in for the script's own.
    size_t walked = 0;
    bool found = false;
    TObject* timeline = VariableTimeline();
    for (auto it = FFrame.Withs.rbegin(); !found && it != FFrame.Withs.rend(); ++it, ++walked)
        found = visit(it->Object);
    for (auto it = FFrame.Scope.rbegin(); !found && it != FFrame.Scope.rend(); ++it, ++walked)
        found = visit(*it == FFrame.Timeline ? timeline : *it);
    FMachine.ChargeElements(walked);
    return found;
}

TClipObject* TInterpreter::TargetClip() { return ClipOf(FFrame.Target); }

TClipObject* TInterpreter::TargetClipOf(const TValue& target) {
    return ClipOf(IsEmptyName(target) ? FFrame.Target : ResolveTarget(target));
}

TObject* TInterpreter::VariableTimeline() const {
    // A target that was not found leaves the variables where they were.
    return FFrame.Target ? FFrame.Target : FFrame.Timeline;
}

bool TInterpreter::SpecialName(const std::string& spelled, TValue& out) {
    // Movies up to SWF 6 match names without regard to case: _ROOT and This work there.
    // Every special name starts with _, t or s, so other names need no folding.
    std::string folded;
    const char first = spelled.empty() ? 0 : spelled[0];
    const char lower = static_cast<char>(first | 0x20);
    const bool mayFold = FMachine.SwfVersion() <= 6 && (first == '_' || lower == 't' || lower == 's');
    const std::string& text = mayFold ? FoldedName(spelled, folded) : spelled;
    // Compared as a view: lengths first, so that most names cost no byte comparison.
    const std::string_view name = text;
    if (name.empty() || (name[0] != '_' && name != "this" && name != "super"))
        return false;
    if (name == "this") {
        out = FFrame.This;
        return true;
    }
    if (name == "super") {
        if (!FFrame.Super)
            return false;
        out = FFrame.Super;
        return true;
    }
    if (name == "_global") {
        out = FMachine.Global();
        return true;
    }
    TClipObject* clip = TargetClip();
    if (!clip)
        clip = ClipOf(FFrame.Timeline);
    if (name == "_root") {
        out = clip ? TValue(clip->RootClip()) : TValue();
        return true;
    }
    if (name == "_parent") {
        out = clip && clip->ParentClip() ? TValue(clip->ParentClip()) : TValue();
        return true;
    }
    if (auto level = LevelNumber(text)) {
        TDisplayHost* host = FMachine.DisplayHost();
        TClipObject* levelClip = host ? host->LevelClip(*level) : nullptr;
        out = levelClip ? TValue(levelClip) : TValue();
        return true;
    }
    return false;
}

TObject* TInterpreter::PathSegment(const std::string& segment, TObject* current, bool first, TObject* start) {
    auto* clip = ClipOf(current);
    const std::string_view name = segment;
    if (name == ".." || name == "_parent")
        return clip ? clip->ParentClip() : nullptr;
    if (name == "_root")
        return clip ? clip->RootClip() : nullptr;
    if (!first)
        return FMachine.GetMember(TValue(current), segment).ObjectOrNull();
    // The first name of a relative path is a member of where the path starts, or else a
    // variable of the scope chain, so "a.b" and "_root.b" read as they do in scripts.
    TValue v;
    if (!SpecialName(segment, v)) {
        if (start)
            v = FMachine.GetMember(TValue(start), segment);
        if (v.IsUndefined())
            v = GetVariable(segment);
    }
    return v.ObjectOrNull();
}

TObject* TInterpreter::ResolvePath(const std::string& path, TObject* start) {
    if (path.empty())
        return start;
    // A single name (a clip's instance name, mostly) needs no splitting.
    if (HasNoneOf<'/', '.'>(path))
        return start ? PathSegment(path, start, true, start) : nullptr;
    TObject* current = start;
    size_t i = 0;
    if (path[0] == '/') {
        auto* clip = ClipOf(start ? start : FFrame.Timeline);
        if (!clip)
            return nullptr;
        current = clip->RootClip();
        i = 1;
    }
    bool first = i == 0;
    while (i < path.size() && current) {
        size_t end;
        std::string segment;
        if (path.compare(i, 2, "..") == 0) {
            segment = "..";
            end = i + 2;
        } else {
            end = path.find_first_of("/.", i);
            if (end == std::string::npos)
                end = path.size();
            segment = path.substr(i, end - i);
        }
        i = end < path.size() ? end + 1 : end;
        if (segment.empty())
            continue;
        current = PathSegment(segment, current, first, start);
        first = false;
    }
    return current;
}

TObject* TInterpreter::ResolveTarget(const TValue& target) {
    if (target.IsObject())
        return target.AsObject();
    const TName path = NameOf(target);
    return ResolvePath(path.Text(), FFrame.Target ? FFrame.Target : FFrame.Timeline);
}

TValue TInterpreter::GetVariable(const std::string& name) {
    TValue out;
    if (SpecialName(name, out))
        return out;
    // Most names are plain: no path to resolve, straight to the scope chain.
    if (HasNoneOf<':', '/', '.'>(name)) {
        WalkScope([&](TObject* o) { return FMachine.Lookup(o, name, TValue(o), out); });
        return out;
    }
    size_t colon = name.rfind(':');
    if (colon != std::string::npos) {
        TObject* holder = ResolvePath(name.substr(0, colon), FFrame.Target);
        return holder ? FMachine.GetMember(TValue(holder), name.substr(colon + 1)) : TValue();
    }
    if (name.find('/') != std::string::npos || name == "..") {
        TObject* clip = ResolvePath(name, FFrame.Target);
        return clip ? TValue(clip) : TValue();
    }
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size()) {
        TObject* holder = ResolvePath(name.substr(0, dot), FFrame.Target);
        return holder ? FMachine.GetMember(TValue(holder), name.substr(dot + 1)) : TValue();
    }
    // A getter runs in a frame of its own, so the chain stays as it is while it is walked.
    WalkScope([&](TObject* o) { return FMachine.Lookup(o, name, TValue(o), out); });
    return out;
}

void TInterpreter::SetVariable(const std::string& name, const TValue& value) {
    size_t colon = name.rfind(':');
    size_t dot = name.rfind('.');
    if (colon != std::string::npos || (dot != std::string::npos && dot > 0 && dot + 1 < name.size())) {
        size_t split = colon != std::string::npos ? colon : dot;
        TObject* holder = ResolvePath(name.substr(0, split), FFrame.Target);
        if (holder)
            FMachine.SetMember(TValue(holder), name.substr(split + 1), value);
        return;
    }
    // Most assignments overwrite a plain variable that the first object of the chain holds
    // itself: found once and written in place. Anything else takes the member write.
    TObject* holder = nullptr;
    TProperty* slot = nullptr;
    const bool found = WalkScope([&](TObject* o) {
        TObject* visited = o;
        if ((slot = visited->PlainSlot(name)))
            return true;
        return FMachine.HasProperty(visited, name) && (holder = visited);
    });
    if (slot) {
        slot->Value = value;
        return;
    }
    if (found) {
        FMachine.SetMember(TValue(holder), name, value);
        return;
    }
    // Undeclared names land on the timeline, also from inside a function.
    if (TObject* timeline = VariableTimeline())
        FMachine.SetMember(TValue(timeline), name, value);
}

void TInterpreter::DefineLocal(const std::string& name, const TValue& value) {
    TObject* locals = FFrame.Locals && FFrame.Locals != FFrame.Timeline ? FFrame.Locals : VariableTimeline();
    if (locals)
        locals->SetOwn(FMachine, name, value);
}

bool TInterpreter::DeleteVariable(const std::string& name) {
    TObject* holder = nullptr;
    WalkScope([&](TObject* o) { return o->HasOwn(name) && (holder = o); });
    return holder && holder->DeleteOwn(name);
}

}  // namespace quorlin::avm1
