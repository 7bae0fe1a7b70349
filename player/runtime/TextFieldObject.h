#pragma once
// An edit text as scripts see it: a TextField, whose prototype is TextField.prototype,
// with a clip's display properties (_x, _alpha, _name, ...) and the text field's own:
// text, htmlText, html, textColor, background, backgroundColor, border, borderColor,
// autoSize, wordWrap, multiline, password, textWidth, textHeight, length, maxChars,
// variable, embedFonts, scroll, maxscroll, bottomScroll, type, selectable, restrict,
// condenseWhite, hscroll, maxhscroll, mouseWheelEnabled, antiAliasType, gridFitType,
// sharpness and thickness. styleSheet is an ordinary member, undefined until set, that
// also gives the field its style sheet.
// _width and _height size its box rather than scale it. replaceSel and replaceText edit its
// text as a script; addListener and removeListener keep who hears its onChanged.

#include "player/runtime/ClipObject.h"
#include "player/runtime/StyleSheet.h"
#include "player/runtime/TextFormat.h"

namespace quorlin::runtime {

class TEditText;

class TRuntimeTextField : public TRuntimeClip {
public:
    TRuntimeTextField(TScripts& scripts, avm1::TObject* proto, TEditText& text);

    const char* TypeOf() const override { return "object"; }
    // nullptr once the field has left the display list.
    TEditText* Field() const;

    bool GetOwn(avm1::TMachine& m, const std::string& name, const avm1::TValue& self, avm1::TValue& out) override;
    void SetOwn(avm1::TMachine& m, const std::string& name, const avm1::TValue& value) override;
    bool HasOwn(const std::string& name) const override;
    void SetProperty(swf::PropertyIndex index, const avm1::TValue& value) override;
};

// The TextField and TextFormat classes, and MovieClip.prototype.createTextField.
void InstallTextField(avm1::TMachine& m);
// TextField.StyleSheet, on the TextField class: CSS styles that scripts parse, read and
// turn into TextFormats; a field whose styleSheet is one lays out its htmlText by it.
void InstallStyleSheet(avm1::TMachine& m, avm1::TObject* textFieldClass);
// The styles of a TextField.StyleSheet object; null for any other value.
std::shared_ptr<const TStyleSheet> StyleSheetOf(const avm1::TValue& value);
// TextFormat.prototype.getTextExtent and TextField.getFontList, from the device fonts.
void InstallTextMeasures(avm1::TMachine& m);
// MovieClip.prototype.getTextSnapshot and the TextSnapshot it makes of static text.
void InstallTextSnapshot(avm1::TMachine& m);

// The fields a TextFormat object sets; null and undefined ones set nothing.
TTextFormat FormatOf(avm1::TMachine& m, const avm1::TValue& object);
// A new TextFormat object with the fields of a format; those it leaves unset are null.
avm1::TObject* TextFormatObject(avm1::TMachine& m, const TTextFormat& format);

}  // namespace quorlin::runtime
