#include "player/avm1/Array.h"
#include "player/avm1/Function.h"
#include "player/avm1/Machine.h"
#include "player/runtime/StyleSheet.h"
#include "player/runtime/TextFieldObject.h"

#include <memory>

namespace quorlin::runtime {

using avm1::TArgs;
using avm1::TMachine;
using avm1::TObject;
using avm1::TValue;

namespace {

// A TextField.StyleSheet: its styles live here as text, so the sheet holds no script
// object that the collector would have to follow.
// The sheet is shared with the text fields it styles, which read it when they lay out.
class TStyleSheetObject : public TObject {
public:
    using TObject::TObject;
    TStyleSheet& Sheet() { return *FSheet; }
    const std::shared_ptr<TStyleSheet>& Shared() const { return FSheet; }
    size_t Footprint() const override { return TObject::Footprint() + FSheet->Size(); }

private:
    std::shared_ptr<TStyleSheet> FSheet = std::make_shared<TStyleSheet>();
};

TStyleSheet* SheetOf(const TValue& self) {
    auto* o = dynamic_cast<TStyleSheetObject*>(self.ObjectOrNull());
    return o ? &o->Sheet() : nullptr;
}

// A style as scripts give one: the enumerable members of an object, each as text.
TStyleSheet::TStyle StyleOf(TMachine& m, TObject* object) {
    std::vector<std::string> names;
    object->OwnKeys(names);
    TStyleSheet::TStyle style;
    for (const std::string& name : names) style.emplace_back(name, m.ToString(m.GetMember(TValue(object), name)));
    return style;
}

}  // namespace

std::shared_ptr<const TStyleSheet> StyleSheetOf(const TValue& value) {
    auto* o = dynamic_cast<TStyleSheetObject*>(value.ObjectOrNull());
    return o ? o->Shared() : nullptr;
}

void InstallStyleSheet(TMachine& m, TObject* textFieldClass) {
    TObject* proto = m.NewObject();
    TObject* sheetClass = m.NewFunction(
        [](TMachine&, const TValue&, TArgs) { return TValue(); },
        [](TMachine& m, TObject* prototype, TArgs) -> TObject* { return m.Heap().Make<TStyleSheetObject>(prototype); });
    sheetClass->Define("prototype", TValue(proto), avm1::pfDontEnum | avm1::pfDontDelete);
    proto->Define("constructor", TValue(sheetClass), avm1::pfDontEnum);
    textFieldClass->Define("StyleSheet", TValue(sheetClass), avm1::pfDontEnum);

    m.DefineMethod(proto, "parseCSS", [](TMachine& m, const TValue& self, TArgs args) {
        TStyleSheet* sheet = SheetOf(self);
        return TValue(sheet && !args.empty() && sheet->ParseCss(m.ToString(args[0])));
    });
    m.DefineMethod(proto, "getStyle", [](TMachine& m, const TValue& self, TArgs args) {
        // A copy: changing it leaves the sheet as it is.
        TStyleSheet* sheet = SheetOf(self);
        const TStyleSheet::TStyle* style = sheet && !args.empty() ? sheet->Find(m.ToString(args[0])) : nullptr;
        if (!style) return TValue::Null();
        TObject* copy = m.NewObject();
        for (const auto& [name, value] : *style) m.SetMember(copy, name, value);
        return TValue(copy);
    });
    m.DefineMethod(proto, "setStyle", [](TMachine& m, const TValue& self, TArgs args) {
        // A null or undefined style removes the one of that name.
        TStyleSheet* sheet = SheetOf(self);
        if (!sheet || args.empty()) return TValue();
        const std::string name = m.ToString(args[0]);
        const TValue style = args.size() > 1 ? args[1] : TValue();
        if (style.IsNullish()) sheet->Remove(name);
        else if (TObject* o = style.ObjectOrNull()) sheet->Set(name, StyleOf(m, o));
        return TValue();
    });
    m.DefineMethod(proto, "getStyleNames", [](TMachine& m, const TValue& self, TArgs) {
        std::vector<TValue> names;
        if (TStyleSheet* sheet = SheetOf(self))
            for (const std::string& name : sheet->Names()) names.emplace_back(name);
        return TValue(m.NewArray(std::move(names)));
    });
    m.DefineMethod(proto, "clear", [](TMachine&, const TValue& self, TArgs) {
        if (TStyleSheet* sheet = SheetOf(self)) sheet->Clear();
        return TValue();
    });
    m.DefineMethod(proto, "transform", [](TMachine& m, const TValue&, TArgs args) {
        // The TextFormat a style object stands for, read as a styled field reads it;
        // fields it does not give stay null. Kerning is a TextFormat field that text
        // layout does not carry, so it is set here from the style itself.
        TObject* style = args.empty() ? nullptr : args[0].ObjectOrNull();
        if (!style) return TValue::Null();
        const TStyleSheet::TStyle properties = StyleOf(m, style);
        TObject* format = TextFormatObject(m, FormatOfStyle(properties).Format);
        for (const auto& [name, value] : properties)
            if (name == "kerning" && (value == "true" || value == "false")) m.SetMember(format, "kerning", value == "true");
        return TValue(format);
    });
    // This player reads no files or addresses for a sheet: load fails at once and
    // onLoad never comes.
    m.DefineMethod(proto, "load", [](TMachine&, const TValue&, TArgs) { return TValue(false); });
}

}  // namespace quorlin::runtime
