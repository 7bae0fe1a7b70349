#include "player/runtime/TextFieldObject.h"

#include "player/avm1/Array.h"
#include "player/avm1/AsciiCase.h"
#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"
#include "player/runtime/EditText.h"
#include "player/runtime/SpriteInstance.h"

#include <cmath>
#include <set>

namespace quorlin::runtime {

using avm1::TArgs;
using avm1::TMachine;
using avm1::TObject;
using avm1::TValue;

namespace {

const std::set<std::string>& FieldNames() {
    static const std::set<std::string> names = {
        "text", "htmlText", "html", "textColor", "background", "backgroundColor", "border", "borderColor",
        "autoSize", "wordWrap", "multiline", "password", "textWidth", "textHeight", "length", "maxChars",
        "variable", "embedFonts", "scroll", "maxscroll", "bottomScroll", "type", "selectable", "restrict",
        "condenseWhite", "mouseWheelEnabled", "hscroll", "maxhscroll", "antiAliasType", "gridFitType", "sharpness",
        "thickness"};
    return names;
}

// The names of the fields as SWF 6 and older match them, without regard to case.
const std::string* FieldName(const std::string& name, bool foldCase) {
    const auto& names = FieldNames();
    if (auto it = names.find(name); it != names.end()) return &*it;
    if (!foldCase) return nullptr;
    for (const std::string& n : names)
        if (avm1::SameIgnoringAsciiCase(n, name)) return &n;
    return nullptr;
}

// A number set to sharpness or thickness, brought into [low, high]; NaN sets nothing.
void SetClamped(TMachine& m, const TValue& value, double low, double high, double& field) {
    const double d = m.ToNumber(value);
    if (!std::isnan(d)) field = std::clamp(d, low, high);
}

uint32_t ColorValue(TMachine& m, const TValue& v) {
    const double d = m.ToNumber(v);
    return std::isfinite(d) ? uint32_t(int64_t(d)) & 0xFFFFFF : 0;
}

// TextFormat's fields, in the order its constructor takes them.
const char* const kFormatFields[] = {"font",        "size",   "color", "bold",   "italic",
                                     "underline",   "url",    "target", "align", "leftMargin",
                                     "rightMargin", "indent", "leading", "blockIndent", "bullet", "tabStops",
                                     "letterSpacing"};
// Those the constructor takes, the first of them; the rest start null.
constexpr size_t kConstructorFields = 13;

TValue AlignValue(const std::optional<uint8_t>& align) {
    if (!align) return TValue::Null();
    switch (*align) {
        case swf::TextAlign::Right: return "right";
        case swf::TextAlign::Center: return "center";
        case swf::TextAlign::Justify: return "justify";
        default: return "left";
    }
}

template <class T>
TValue Maybe(const std::optional<T>& v) {
    return v ? TValue(*v) : TValue::Null();
}

}  // namespace

TObject* TextFormatObject(TMachine& m, const TTextFormat& f) {
    TObject* o = m.Construct(m.GetMember(TValue(m.Global()), "TextFormat"), {});
    if (!o) o = m.NewObject();
    m.SetMember(o, "font", Maybe(f.Font));
    m.SetMember(o, "size", Maybe(f.Size));
    m.SetMember(o, "color", f.Color ? TValue(double(*f.Color)) : TValue::Null());
    m.SetMember(o, "bold", Maybe(f.Bold));
    m.SetMember(o, "italic", Maybe(f.Italic));
    m.SetMember(o, "underline", Maybe(f.Underline));
    m.SetMember(o, "url", Maybe(f.Url));
    m.SetMember(o, "target", Maybe(f.Target));
    m.SetMember(o, "align", AlignValue(f.Align));
    m.SetMember(o, "leftMargin", Maybe(f.LeftMargin));
    m.SetMember(o, "rightMargin", Maybe(f.RightMargin));
    m.SetMember(o, "indent", Maybe(f.Indent));
    m.SetMember(o, "leading", Maybe(f.Leading));
    m.SetMember(o, "blockIndent", Maybe(f.BlockIndent));
    m.SetMember(o, "bullet", Maybe(f.Bullet));
    m.SetMember(o, "letterSpacing", Maybe(f.LetterSpacing));
    return o;
}


TTextFormat FormatOf(TMachine& m, const TValue& object) {
    TTextFormat f;
    if (!object.IsObject()) return f;
    auto field = [&](const char* name) { return m.GetMember(object, name); };
    auto number = [&](const char* name) -> std::optional<double> {
        const TValue v = field(name);
        if (v.IsNullish()) return std::nullopt;
        const double d = m.ToNumber(v);
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    };
    auto flag = [&](const char* name) -> std::optional<bool> {
        const TValue v = field(name);
        return v.IsNullish() ? std::nullopt : std::optional<bool>(m.ToBoolean(v));
    };
    auto text = [&](const char* name) -> std::optional<std::string> {
        const TValue v = field(name);
        return v.IsNullish() ? std::nullopt : std::optional<std::string>(m.ToString(v));
    };
    f.Font = text("font");
    f.Size = number("size");
    if (auto c = number("color")) f.Color = uint32_t(int64_t(*c)) & 0xFFFFFF;
    f.Bold = flag("bold");
    f.Italic = flag("italic");
    f.Underline = flag("underline");
    f.Url = text("url");
    f.Target = text("target");
    if (auto a = text("align")) {
        if (*a == "left") f.Align = swf::TextAlign::Left;
        if (*a == "right") f.Align = swf::TextAlign::Right;
        if (*a == "center") f.Align = swf::TextAlign::Center;
        if (*a == "justify") f.Align = swf::TextAlign::Justify;
    }
    f.LeftMargin = number("leftMargin");
    f.RightMargin = number("rightMargin");
    f.Indent = number("indent");
    f.Leading = number("leading");
    f.BlockIndent = number("blockIndent");
    f.Bullet = flag("bullet");
    f.LetterSpacing = number("letterSpacing");
    return f;
}

namespace {

TEditText* FieldOf(const TValue& self) {
    auto* o = dynamic_cast<TRuntimeTextField*>(self.ObjectOrNull());
    return o ? o->Field() : nullptr;
}

// The range [begin, end) that setTextFormat and getTextFormat take: none for all of the
// text, one index for one character.
std::pair<size_t, size_t> Range(TMachine& m, TArgs args, size_t from, size_t length) {
    if (args.size() <= from) return {0, length};
    const double b = m.ToNumber(args[from]);
    const size_t begin = std::isfinite(b) && b > 0 ? std::min(size_t(b), length) : 0;
    if (args.size() <= from + 1) return {begin, std::min(begin + 1, length)};
    const double e = m.ToNumber(args[from + 1]);
    const size_t end = std::isfinite(e) && e > 0 ? std::min(size_t(e), length) : 0;
    return {begin, std::max(begin, end)};
}

}  // namespace

TRuntimeTextField::TRuntimeTextField(TScripts& scripts, avm1::TObject* proto, TEditText& text)
    : TRuntimeClip(scripts, proto, text) {}

TEditText* TRuntimeTextField::Field() const {
    return Object() && !Object()->Removed() ? static_cast<TEditText*>(Object()) : nullptr;
}

bool TRuntimeTextField::HasOwn(const std::string& name) const {
    return FieldNames().count(name) || TRuntimeClip::HasOwn(name);
}

bool TRuntimeTextField::GetOwn(TMachine& m, const std::string& name, const TValue& self, TValue& out) {
    const std::string* field = FieldName(name, m.SwfVersion() <= 6);
    TEditText* t = Field();
    if (!field || !t) return TRuntimeClip::GetOwn(m, name, self, out);
    const std::string& n = *field;
    const TEditText::TLook& look = t->Look();
    if (n == "text") out = t->Text();
    else if (n == "htmlText") out = t->HtmlText();
    else if (n == "html") out = t->Html();
    else if (n == "textColor") out = double(t->NewFormat().Color.value_or(0));
    else if (n == "background") out = look.Background;
    else if (n == "backgroundColor") out = double(look.BackgroundColor);
    else if (n == "border") out = look.Border;
    else if (n == "borderColor") out = double(look.BorderColor);
    else if (n == "autoSize") out = look.AutoSize;
    else if (n == "wordWrap") out = look.WordWrap;
    else if (n == "multiline") out = look.Multiline;
    else if (n == "password") out = look.Password;
    else if (n == "textWidth") out = std::round(t->TextWidth()) / 20.0;
    else if (n == "textHeight") out = std::round(t->TextHeight()) / 20.0;
    else if (n == "length") out = double(t->Length());
    else if (n == "maxChars") out = look.MaxChars ? TValue(look.MaxChars) : TValue::Null();
    else if (n == "variable") out = t->Variable().empty() ? TValue::Null() : TValue(t->Variable());
    else if (n == "embedFonts") out = look.EmbedFonts;
    else if (n == "scroll") out = t->Scroll();
    else if (n == "maxscroll") out = t->MaxScroll();
    else if (n == "bottomScroll") out = t->BottomScroll();
    else if (n == "type") out = t->Input() ? "input" : "dynamic";
    else if (n == "selectable") out = t->Selectable();
    else if (n == "restrict") out = t->Restrict() ? TValue(*t->Restrict()) : TValue::Null();
    else if (n == "condenseWhite") out = t->CondenseWhite();
    else if (n == "hscroll") out = t->HScroll();
    else if (n == "maxhscroll") out = t->MaxHScroll();
    else if (n == "mouseWheelEnabled") out = t->Rendering().MouseWheelEnabled;
    else if (n == "antiAliasType") out = t->Rendering().AntiAliasType;
    else if (n == "gridFitType") out = t->Rendering().GridFitType;
    else if (n == "sharpness") out = t->Rendering().Sharpness;
    else if (n == "thickness") out = t->Rendering().Thickness;
    return true;
}

void TRuntimeTextField::SetOwn(TMachine& m, const std::string& name, const TValue& value) {
    const std::string* field = FieldName(name, m.SwfVersion() <= 6);
    TEditText* t = Field();
    if (t && name == "styleSheet") {
        // An ordinary member that scripts read back as they set it, and the field's styles.
        TRuntimeClip::SetOwn(m, name, value);
        t->SetStyleSheet(StyleSheetOf(value));
        return;
    }
    if (!field || !t) return TRuntimeClip::SetOwn(m, name, value);
    const std::string& n = *field;
    TEditText::TLook look = t->Look();
    if (n == "text") t->SetText(m.ToString(value));
    else if (n == "htmlText") t->SetHtmlText(m.ToString(value));
    else if (n == "html") t->SetHtml(m.ToBoolean(value));
    else if (n == "textColor") t->SetTextColor(ColorValue(m, value));
    else if (n == "variable") t->SetVariable(value.IsNullish() ? std::string() : m.ToString(value));
    else if (n == "type") {
        // Only the two names change it.
        const std::string type = m.ToString(value);
        if (type == "input" || type == "dynamic") t->SetInput(type == "input");
    } else if (n == "selectable") t->SetSelectable(m.ToBoolean(value));
    else if (n == "restrict") {
        t->SetRestrict(value.IsNullish() ? std::nullopt : std::optional<std::string>(m.ToString(value)));
    } else if (n == "scroll") {
        const double d = m.ToNumber(value);
        if (std::isfinite(d)) t->SetScroll(int(std::clamp(d, -1e6, 1e6)));
    } else if (n == "hscroll") {
        const double d = m.ToNumber(value);
        if (!std::isnan(d)) t->SetHScroll(int(std::clamp(d, -1e6, 1e6)));
    } else if (n == "condenseWhite") t->SetCondenseWhite(m.ToBoolean(value));
    else if (n == "mouseWheelEnabled") t->Rendering().MouseWheelEnabled = m.ToBoolean(value);
    else if (n == "antiAliasType" || n == "gridFitType") {
        // Names other than the documented ones leave the setting as it was.
        const std::string s = m.ToString(value);
        TEditText::TRendering& r = t->Rendering();
        if (n == "antiAliasType" && (s == "normal" || s == "advanced")) r.AntiAliasType = s;
        if (n == "gridFitType" && (s == "none" || s == "pixel" || s == "subpixel")) r.GridFitType = s;
    } else if (n == "sharpness") SetClamped(m, value, -400, 400, t->Rendering().Sharpness);
    else if (n == "thickness") SetClamped(m, value, -200, 200, t->Rendering().Thickness);
    else {
        if (n == "background") look.Background = m.ToBoolean(value);
        else if (n == "backgroundColor") look.BackgroundColor = ColorValue(m, value);
        else if (n == "border") look.Border = m.ToBoolean(value);
        else if (n == "borderColor") look.BorderColor = ColorValue(m, value);
        else if (n == "wordWrap") look.WordWrap = m.ToBoolean(value);
        else if (n == "multiline") look.Multiline = m.ToBoolean(value);
        else if (n == "password") look.Password = m.ToBoolean(value);
        else if (n == "embedFonts") look.EmbedFonts = m.ToBoolean(value);
        else if (n == "maxChars") {
            const double d = m.ToNumber(value);
            look.MaxChars = value.IsNullish() || !std::isfinite(d) || d <= 0 ? 0 : int(std::min(d, 1e9));
        } else if (n == "autoSize") {
            // true is "left", false "none"; other texts than the four leave it be.
            if (value.IsBoolean()) look.AutoSize = value.AsBoolean() ? "left" : "none";
            else if (value.IsNullish()) look.AutoSize = "none";
            else {
                const std::string s = m.ToString(value);
                if (s == "none" || s == "left" || s == "center" || s == "right") look.AutoSize = s;
            }
        } else {
            return;  // read-only: textWidth, textHeight, length, maxscroll, bottomScroll, maxhscroll
        }
        t->SetLook(look);
    }
}

void TRuntimeTextField::SetProperty(swf::PropertyIndex index, const TValue& value) {
    TEditText* t = Field();
    if (t && (index == swf::PropertyIndex::Width || index == swf::PropertyIndex::Height) && value.IsNumber()) {
        const double pixels = value.AsNumber();
        if (!std::isfinite(pixels) || pixels < 0) return;
        // A field's width and height are its box's, in its own space.
        TBounds box = t->Box();
        if (box.Empty) box.Include(0, 0);
        if (index == swf::PropertyIndex::Width) box.XMax = box.XMin + pixels * 20;
        else box.YMax = box.YMin + pixels * 20;
        box.Empty = false;
        t->SetBox(box);
        return;
    }
    TRuntimeClip::SetProperty(index, value);
}

void InstallTextField(TMachine& m) {
    TObject* proto = m.NewObject();
    // new TextField() makes an object of the class that is on no display list.
    TObject* textField =
        m.DefineClass("TextField", proto, [](TMachine&, const TValue&, TArgs) { return TValue(); });
    InstallStyleSheet(m, textField);
    avm1::InstallSurfaceProperties(m, proto, true);
    m.DefineMethod(proto, "setTextFormat", [](TMachine& m, const TValue& self, TArgs args) {
        TEditText* t = FieldOf(self);
        if (!t || args.empty()) return TValue();
        const TValue format = args.back();
        if (!format.IsObject()) return TValue();
        const auto [begin, end] = Range(m, args.first(args.size() - 1), 0, t->Length());
        t->ApplyFormat(FormatOf(m, format), begin, end);
        return TValue();
    });
    m.DefineMethod(proto, "getTextFormat", [](TMachine& m, const TValue& self, TArgs args) {
        TEditText* t = FieldOf(self);
        if (!t) return TValue();
        const auto [begin, end] = Range(m, args, 0, t->Length());
        return TValue(TextFormatObject(m, t->Format(begin, end)));
    });
    m.DefineMethod(proto, "setNewTextFormat", [](TMachine& m, const TValue& self, TArgs args) {
        if (TEditText* t = FieldOf(self); t && !args.empty() && args[0].IsObject()) t->SetNewFormat(FormatOf(m, args[0]));
        return TValue();
    });
    m.DefineMethod(proto, "getNewTextFormat", [](TMachine& m, const TValue& self, TArgs) {
        TEditText* t = FieldOf(self);
        return t ? TValue(TextFormatObject(m, t->NewFormat())) : TValue();
    });
    m.DefineMethod(proto, "replaceSel", [](TMachine& m, const TValue& self, TArgs args) {
        // The selection of the field, whether or not it has the focus, in the new format.
        TEditText* t = FieldOf(self);
        if (t && !args.empty())
            t->ReplaceText(t->SelectionBegin(), t->SelectionEnd(), m.ToString(args[0]), t->NewFormat());
        return TValue();
    });
    m.DefineMethod(proto, "replaceText", [](TMachine& m, const TValue& self, TArgs args) {
        TEditText* t = FieldOf(self);
        if (!t || args.size() < 3) return TValue();
        const double b = m.ToNumber(args[0]), e = m.ToNumber(args[1]);
        // Indices out of order or before the text change nothing.
        if (!std::isfinite(b) || !std::isfinite(e) || b < 0 || e < b) return TValue();
        const size_t length = t->Length();
        const size_t begin = size_t(std::min(b, double(length))), end = size_t(std::min(e, double(length)));
        t->ReplaceText(begin, end, m.ToString(args[2]), t->NewFormat());
        return TValue();
    });
    // Listeners hear onChanged with the field, after its own handler.
    m.DefineMethod(proto, "addListener", [](TMachine& m, const TValue& self, TArgs args) {
        TObject* field = self.ObjectOrNull();
        if (!field || args.empty() || !args[0].IsObject()) return TValue(false);
        auto* list = dynamic_cast<avm1::TArrayObject*>(m.GetMember(self, "_listeners").ObjectOrNull());
        if (!list) {
            list = m.NewArray();
            field->Define("_listeners", TValue(list), avm1::pfDontEnum);
        }
        for (const TValue& v : list->Items())
            if (v.ObjectOrNull() == args[0].ObjectOrNull()) return TValue(true);
        list->Items().push_back(args[0]);
        return TValue(true);
    });
    m.DefineMethod(proto, "removeListener", [](TMachine& m, const TValue& self, TArgs args) {
        auto* list = dynamic_cast<avm1::TArrayObject*>(m.GetMember(self, "_listeners").ObjectOrNull());
        if (!list || args.empty()) return TValue(false);
        auto& items = list->Items();
        for (auto it = items.begin(); it != items.end(); ++it)
            if (it->ObjectOrNull() == args[0].ObjectOrNull()) {
                items.erase(it);
                return TValue(true);
            }
        return TValue(false);
    });
    m.DefineMethod(proto, "removeTextField", [](TMachine&, const TValue& self, TArgs) {
        if (auto* o = dynamic_cast<TRuntimeTextField*>(self.ObjectOrNull())) o->RemoveClip();
        return TValue();
    });
    m.DefineMethod(proto, "getDepth", [](TMachine&, const TValue& self, TArgs) {
        auto* o = dynamic_cast<TRuntimeTextField*>(self.ObjectOrNull());
        const std::optional<int> depth = o ? o->Depth() : std::nullopt;
        return depth ? TValue(*depth) : TValue();
    });

    TObject* format = m.NewObject();
    m.DefineClass("TextFormat", format, [](TMachine& m, const TValue& self, TArgs args) {
        // Every field is there, null unless the constructor gives it.
        for (size_t i = 0; i < std::size(kFormatFields); ++i)
            m.SetMember(self, kFormatFields[i], i < args.size() && i < kConstructorFields ? args[i] : TValue::Null());
        return TValue();
    });

    m.DefineMethod(m.MovieClipPrototype(), "createTextField", [](TMachine& m, const TValue& self, TArgs args) {
        auto* clip = dynamic_cast<TRuntimeClip*>(self.ObjectOrNull());
        auto* sprite = clip ? dynamic_cast<TSpriteInstance*>(clip->Object()) : nullptr;
        if (!sprite || sprite->Removed() || args.size() < 6) return TValue();
        const double depth = m.ToNumber(args[1]);
        if (!std::isfinite(depth) || std::abs(depth) > 2130690045) return TValue();
        std::vector<double> box;
        for (size_t i = 2; i < 6; ++i) {
            const double v = m.ToNumber(args[i]);
            box.push_back(std::isfinite(v) ? std::clamp(v, -1e7, 1e7) : 0);
        }
        auto field = sprite->PlaceScriptObject(TEditText::ScriptCharacter(), m.ToString(args[0]),
                                               int(depth) + TRuntimeClip::kDepthOffset);
        auto* text = dynamic_cast<TEditText*>(field.get());
        if (!text) return TValue();
        // The box lies at the origin of the field, which sits at (x, y).
        TBounds b;
        b.Include(0, 0);
        b.Include(std::abs(box[2]) * 20, std::abs(box[3]) * 20);
        text->SetBox(b);
        text->SetX(box[0]);
        text->SetY(box[1]);
        // The field as scripts see it, from SWF 8 on; undefined before.
        return m.SwfVersion() >= 8 ? m.GetMember(self, text->Name()) : TValue();
    });
}

}  // namespace quorlin::runtime
