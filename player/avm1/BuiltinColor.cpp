// Color: a clip's colour transform by its RGB offsets or by its eight terms, multipliers
// in percent and offsets in colour steps, as scripts of SWF 5 to 8 use it.

#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/ClipObject.h"

#include <algorithm>
#include <cmath>

namespace quorlin::avm1 {

namespace {

// Where a Color keeps its target; no identifier can spell it.
constexpr const char* kTargetKey = "\x01target";

// A target path from the root of level 0, in slash or dot syntax.
TClipObject* ClipByPath(TMachine& m, const std::string& path) {
    TDisplayHost* host = m.DisplayHost();
    TClipObject* clip = host ? host->LevelClip(0) : nullptr;
    size_t i = 0;
    while (clip && i < path.size()) {
        size_t end = path.find_first_of("./", i);
        if (end == std::string::npos)
            end = path.size();
        std::string name = path.substr(i, end - i);
        i = end + 1;
        if (name.empty() || name == "_root" || name == "_level0")
            continue;
        clip = clip->ChildClip(name);
    }
    return clip;
}

TClipObject* Target(TMachine& m, const TValue& self) {
    TObject* color = self.ObjectOrNull();
    const TProperty* p = color ? color->FindOwn(kTargetKey) : nullptr;
    if (!p)
        return nullptr;
    if (auto* clip = dynamic_cast<TClipObject*>(p->Value.ObjectOrNull()))
        return clip;
    return p->Value.IsString() ? ClipByPath(m, p->Value.AsString()) : nullptr;
}

int16_t Term(double value) { return static_cast<int16_t>(std::clamp(std::trunc(value), -32768.0, 32767.0)); }

}  // namespace

void InstallColor(TMachine& m) {
    TObject* proto = m.NewObject();
    m.DefineClass("Color", proto, [](TMachine&, const TValue& self, TArgs args) {
        if (TObject* color = self.ObjectOrNull())
            color->Define(kTargetKey, Arg(args, 0), pfDontEnum);
        return TValue();
    });
    m.DefineMethod(proto, "setRGB", [](TMachine& m, const TValue& self, TArgs args) {
        TClipObject* clip = Target(m, self);
        if (!clip || args.empty())
            return TValue();
        const int32_t rgb = ToInt32(m.ToNumber(args[0]));
        swf::TColorTransform t = clip->ColorTransform();
        t.RedMult = t.GreenMult = t.BlueMult = 0;
        t.RedAdd = int16_t((rgb >> 16) & 0xFF);
        t.GreenAdd = int16_t((rgb >> 8) & 0xFF);
        t.BlueAdd = int16_t(rgb & 0xFF);
        clip->SetColorTransform(t);
        return TValue();
    });
    m.DefineMethod(proto, "getRGB", [](TMachine& m, const TValue& self, TArgs) {
        TClipObject* clip = Target(m, self);
        if (!clip)
            return TValue();
        const swf::TColorTransform t = clip->ColorTransform();
        return TValue(static_cast<double>((t.RedAdd << 16) | (t.GreenAdd << 8) | t.BlueAdd));
    });
    m.DefineMethod(proto, "getTransform", [](TMachine& m, const TValue& self, TArgs) {
        TClipObject* clip = Target(m, self);
        if (!clip)
            return TValue();
        const swf::TColorTransform t = clip->ColorTransform();
        TObject* out = m.NewObject();
        const std::pair<const char*, double> terms[] = {
            {"ra", t.RedMult * 100.0 / 256}, {"rb", t.RedAdd},   {"ga", t.GreenMult * 100.0 / 256},
            {"gb", t.GreenAdd},              {"ba", t.BlueMult * 100.0 / 256}, {"bb", t.BlueAdd},
            {"aa", t.AlphaMult * 100.0 / 256}, {"ab", t.AlphaAdd},
        };
        for (const auto& [name, value] : terms)
            out->Define(name, value);
        return TValue(out);
    });
    // setTransform changes the terms the object has and keeps the others.
    m.DefineMethod(proto, "setTransform", [](TMachine& m, const TValue& self, TArgs args) {
        TClipObject* clip = Target(m, self);
        TObject* terms = Arg(args, 0).ObjectOrNull();
        if (!clip || !terms)
            return TValue();
        swf::TColorTransform t = clip->ColorTransform();
        auto set = [&](const char* name, int16_t& term, bool percent) {
            if (!m.HasProperty(terms, name))
                return;
            const double value = m.ToNumber(m.GetMember(Arg(args, 0), name));
            if (std::isfinite(value))
                term = Term(percent ? value * 256 / 100 : value);
        };
        set("ra", t.RedMult, true);
        set("rb", t.RedAdd, false);
        set("ga", t.GreenMult, true);
        set("gb", t.GreenAdd, false);
        set("ba", t.BlueMult, true);
        set("bb", t.BlueAdd, false);
        set("aa", t.AlphaMult, true);
        set("ab", t.AlphaAdd, false);
        clip->SetColorTransform(t);
        return TValue();
    });
}

}  // namespace quorlin::avm1
