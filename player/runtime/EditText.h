#pragma once
// A text field: a placed DefineEditText, or one a script made. It keeps its text as runs
// of formatted text and its look (box, border, background, wrapping), lays the text out
// whenever either changes and draws it into its drawing: background, border, then the
// glyphs of its embedded fonts. Bound to a variable, it shows the variable's value as
// the ticks end, and a text written to it goes to the variable.

#include "player/runtime/DisplayObject.h"
#include "player/runtime/Drawing.h"
#include "player/runtime/TextLayout.h"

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

    // The box in the field's space, twips; a script's createTextField and _width set it.
    void SetBox(const TBounds& box);
    const TBounds& Box() const { return FBox; }

    std::string Text() const;
    void SetText(const std::string& text);
    std::string HtmlText() const;
    // Parsed as HTML when the field is one, else taken as plain text.
    void SetHtmlText(const std::string& html);
    bool Html() const { return FHtml; }
    void SetHtml(bool html);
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

    const std::string& Variable() const { return FVariable; }
    void SetVariable(const std::string& name);
    // Shows the bound variable's value; an undefined variable takes the field's text.
    void Refresh();

private:
    void SetRuns(std::vector<TTextRun> runs);
    void Relayout();
    void Redraw();
    void WriteVariable();
    const TFontDef* ResolveFont(const TTextFormat& format) const;

    TBounds FBox;
    std::vector<TTextRun> FRuns;
    TTextFormat FNewFormat;
    TLook FLook;
    bool FHtml = false;
    std::string FVariable;
    std::optional<std::string> FShown;  // the variable's value last shown
    int FScroll = 1;
    TTextLayout FLayout;
    TDrawing FDrawing;
    std::vector<const TFontDef*> FFonts;  // the movie's, made on first use
    bool FFontsListed = false;
};

}  // namespace quorlin::runtime
