#pragma once
// A text field: a placed DefineEditText, or one a script made. It keeps its text as runs
// of formatted text and its look (box, border, background, wrapping), lays the text out
// whenever either changes and draws it into its drawing: background, border, then the
// glyphs of its embedded fonts. Bound to a variable, it shows the variable's value as
// the ticks end, and a text written to it goes to the variable.

#include "player/runtime/DisplayObject.h"
#include "player/runtime/Drawing.h"
#include "player/runtime/StyleSheet.h"
#include "player/runtime/TextLayout.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorlin::runtime {

class TEditText : public TDisplayObject {
public:
    // The character of the fields that scripts make: an empty field with no font.
    static const TCharacter& ScriptCharacter();

    TEditText(TPlayer& player, const TCharacter& character, TSpriteInstance* parent, int depth);

    TBounds LocalBounds() const override { return FBox; }
    const TDrawing* Drawn() const override { return &FDrawing; }
    // What the field shows when it is turned or skewed on the stage: a device font's text
    // cannot be, so only the background and border stay; the whole drawing for a field
    // whose text is all in embedded outlines.
    const TDrawing* DrawnTurned() const { return FDeviceText ? &FBoxOnly : &FDrawing; }
    // Whether some of the text shown is in a device font.
    bool DrawsDeviceText() const { return FDeviceText; }

    // The box in the field's space, twips; a script's createTextField and _width set it.
    void SetBox(const TBounds& box);
    const TBounds& Box() const { return FBox; }
    // Whether some of the text it shows lies past its box, which then clips it: a long
    // line in a field that does not wrap, a line taller than the field.
    bool DrawsPastBox() const;

    std::string Text() const;
    void SetText(const std::string& text);
    std::string HtmlText() const;
    // Parsed as HTML when the field is one, else taken as plain text.
    void SetHtmlText(const std::string& html);
    bool Html() const { return FHtml; }
    // Whether HTML text set from now on has its white space condensed (CondenseHtmlWhite):
    // the text set before stays as it is.
    bool CondenseWhite() const { return FCondenseWhite; }
    void SetCondenseWhite(bool condense) { FCondenseWhite = condense; }
    void SetHtml(bool html);
    // The style sheet that HTML text is laid out with (see ParseHtml); null for none. A
    // field with one keeps the HTML it was given, which htmlText reads back, lays it out
    // again when the sheet changes, and takes no typing. Without one, htmlText is the
    // text's formats written out, those a sheet gave included.
    void SetStyleSheet(std::shared_ptr<const TStyleSheet> sheet);
    // Characters, each line break one.
    size_t Length() const;

    const std::vector<TTextRun>& Runs() const { return FRuns; }
    // The format of the characters [begin, end), unset where they differ; an empty
    // range gives the format of the character at begin.
    TTextFormat Format(size_t begin, size_t end) const;
    // Sets what format sets on the characters [begin, end).
    void ApplyFormat(const TTextFormat& format, size_t begin, size_t end);
    const TTextFormat& NewFormat() const { return FNewFormat; }
    void SetNewFormat(const TTextFormat& format);

    struct TLook {
        bool Border = false, Background = false;
        uint32_t BorderColor = 0x000000, BackgroundColor = 0xFFFFFF;
        bool WordWrap = false, Multiline = false, Password = false, EmbedFonts = false;
        std::string AutoSize = "none";  // "none", "left", "center" or "right"
        int MaxChars = 0;               // 0: no limit
    };
    const TLook& Look() const { return FLook; }
    void SetLook(const TLook& look);

    // Text colour of all the text and of new text.
    void SetTextColor(uint32_t color);

    double TextWidth() const { return FLayout.TextWidth; }    // twips
    double TextHeight() const { return FLayout.TextHeight; }  // twips
    // Lines scrolled off the top, plus one; the most it may be.
    int Scroll() const { return FScroll; }
    void SetScroll(int line);
    int MaxScroll() const;
    int BottomScroll() const;
    // Pixels scrolled to the left, 0 to the most: how far the widest line overflows the
    // box within its gutters. The text is drawn that far to the left.
    int HScroll() const { return std::min(FHScroll, MaxHScroll()); }
    void SetHScroll(int pixels);
    int MaxHScroll() const;

    // How scripts ask for the text to be anti-aliased, and whether the mouse wheel scrolls
    // the field. The field keeps them for the scripts that read them back; its drawing
    // stays the same whatever they say.
    struct TRendering {
        std::string AntiAliasType = "normal";  // "normal" or "advanced"
        std::string GridFitType = "pixel";     // "none", "pixel" or "subpixel"
        double Sharpness = 0;                  // -400 to 400
        double Thickness = 0;                  // -200 to 200
        bool MouseWheelEnabled = true;
    };
    TRendering& Rendering() { return FRendering; }

    // Whether a user may type into the field (type "input") and select its text.
    bool Input() const { return FInput; }
    void SetInput(bool input);
    bool Selectable() const { return FSelectable; }
    void SetSelectable(bool selectable);
    // What a user may type (see TextRestrict.h); none: anything.
    const std::optional<std::string>& Restrict() const { return FRestrict; }
    void SetRestrict(std::optional<std::string> restrict) { FRestrict = std::move(restrict); }

    // The selection, in characters: the end that stays put and the caret, which moves.
    // While the field has the focus, the selection is drawn highlighted, black behind
    // white text, and an input field with nothing selected shows its caret.
    size_t SelectionBegin() const { return std::min(FAnchor, FCaret); }
    size_t SelectionEnd() const { return std::max(FAnchor, FCaret); }
    size_t Caret() const { return FCaret; }
    size_t Anchor() const { return FAnchor; }
    void Select(size_t anchor, size_t caret);
    bool Focused() const { return FFocused; }
    void SetFocused(bool focused);
    // The character boundary nearest a point of the field's space, twips.
    size_t IndexAt(double x, double y) const;

    // The characters [begin, end) give way to text in the format; the caret follows it.
    // A script's replaceText and replaceSel; the variable hears of it.
    void ReplaceText(size_t begin, size_t end, const std::string& text, const TTextFormat& format);
    // A user's typing (EditTextInput.cpp): a character typed, or a key that edits or
    // moves the caret. They return whether the text changed; restrict and maxChars
    // bound what a character adds.
    bool TypeCharacter(uint32_t code);
    bool EditKey(int keyCode, bool shift);

    const std::string& Variable() const { return FVariable; }
    void SetVariable(const std::string& name);
    // Shows the bound variable's value; an undefined variable takes the field's text.
    void Refresh();

private:
    void SetRuns(std::vector<TTextRun> runs);
    // Whether a user's typing changes the text: an input field's, unless styled by a sheet.
    bool Typeable() const { return FInput && !FStyleSheet; }
    // HTML text in place of the text, through the field's style sheet.
    void SetRunsFromHtml(const std::string& html);
    void Relayout();
    void Redraw();
    void WriteVariable();
    const TFontDef* ResolveFont(const TTextFormat& format) const;
    // How far the scrolled lines move up, twips.
    double ScrollShift() const;
    // The line that shows the caret at an index, and where on it the caret stands.
    size_t LineOf(size_t index) const;
    double CaretX(const TTextLine& line, size_t index) const;
    void DrawSelection();
    void DrawCaret();
    // A typed text in place of the selection, in the format of the text before it.
    void TypeText(const std::string& text);
    // Moves the caret, taking the selection along when shift is held.
    void MoveCaret(size_t index, bool shift);

    TBounds FBox;
    std::vector<TTextRun> FRuns;
    TTextFormat FNewFormat;
    TLook FLook;
    bool FHtml = false;
    std::shared_ptr<const TStyleSheet> FStyleSheet;
    // The HTML the text was last set from, as given; any other change to the text drops it.
    std::optional<std::string> FHtmlSource;
    std::string FVariable;
    std::optional<std::string> FShown;  // the variable's value last shown
    int FScroll = 1;
    int FHScroll = 0;
    bool FCondenseWhite = false;
    TRendering FRendering;
    TTextLayout FLayout;
    TDrawing FDrawing;
    // FDrawing as it stood before the text went in, and whether some of it is device text.
    // A copy rather than a drawing of its own, so that its revisions follow FDrawing's
    // and never repeat one that FDrawing had.
    TDrawing FBoxOnly;
    bool FDeviceText = false;
    std::vector<const TFontDef*> FFonts;  // the movie's, made on first use
    bool FFontsListed = false;
    bool FInput = false, FSelectable = true, FFocused = false;
    std::optional<std::string> FRestrict;
    size_t FAnchor = 0, FCaret = 0;
};

}  // namespace quorlin::runtime
