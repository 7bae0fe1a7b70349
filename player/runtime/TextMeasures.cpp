// What scripts measure text with outside a field: TextFormat's getTextExtent lays the
// text out as a field of that format would show it, with the same layout and fonts, and
// TextField.getFontList names the faces the player can show.

#include "player/avm1/Array.h"
#include "player/avm1/BuiltinSupport.h"
#include "player/fonts/DeviceFonts.h"
#include "player/runtime/TextFieldObject.h"
#include "player/runtime/TextLayout.h"

#include <cmath>

namespace quorlin::runtime {

using avm1::TArgs;
using avm1::TMachine;
using avm1::TObject;
using avm1::TValue;

namespace {

// A format's face when it names none, as a new field's text has it.
constexpr const char* kDefaultFace = "Times New Roman";
// Wider than any text: lines break only where the text does.
constexpr double kUnboundedTwips = 1e9;

// getTextExtent(text, width): the extent of plain text in the format, its lines broken at
// width pixels (the field's, gutters included) when one is given; the first line's
// ascent and descent; and the size of a field that shows it all.
TValue TextExtent(TMachine& m, const TValue& self, TArgs args) {
    TTextFormat format = FormatOf(m, self);
    if (!format.Font) format.Font = kDefaultFace;
    const double wrapWidth = NumberArg(m, args, 1, NAN);
    const bool wraps = std::isfinite(wrapWidth) && wrapWidth > 0;
    std::string text = m.ToString(Arg(args, 0));
    m.ChargeBytes(text.size());
    const std::vector<TTextRun> runs = {{std::move(text), format}};
    const TLayoutBox box{wraps ? wrapWidth * 20 : kUnboundedTwips, wraps, true};
    // Device fonts: a format alone says nothing of a field's embedded fonts.
    const TTextLayout layout = LayOutText(runs, box, [](const TTextFormat&) { return nullptr; });

    // In whole twips, as a field's textWidth and textHeight give them.
    auto pixels = [](double twips) { return std::round(twips) / 20; };
    const double width = pixels(layout.TextWidth), height = pixels(layout.TextHeight);
    const TTextLine* first = layout.Lines.empty() ? nullptr : &layout.Lines.front();
    TObject* extent = m.NewObject();
    extent->Define("ascent", first ? pixels(first->Ascent) : 0.0);
    extent->Define("descent", first ? pixels(first->Descent) : 0.0);
    extent->Define("width", width);
    extent->Define("height", height);
    const double gutters = 2 * kTextGutter / 20;
    extent->Define("textFieldHeight", height + gutters);
    extent->Define("textFieldWidth", wraps ? wrapWidth : width + gutters);
    return TValue(extent);
}

}  // namespace

void InstallTextMeasures(TMachine& m) {
    const TValue textFormat = m.GetMember(TValue(m.Global()), "TextFormat");
    if (TObject* proto = m.GetMember(textFormat, "prototype").ObjectOrNull())
        m.DefineMethod(proto, "getTextExtent", TextExtent);
    if (TObject* textField = m.GetMember(TValue(m.Global()), "TextField").ObjectOrNull())
        m.DefineMethod(textField, "getFontList", [](TMachine& m, const TValue&, TArgs) {
            std::vector<TValue> names;
            for (const std::string& name : fonts::FaceNames()) names.emplace_back(name);
            return TValue(m.NewArray(std::move(names)));
        });
}

}  // namespace quorlin::runtime
