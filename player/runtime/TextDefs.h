#pragma once
// A font as the texts of a movie use it: the tag's glyphs and layout, and its code table
// as a map from character code to glyph, which a DefineFontInfo may give after the font.

#include "player/swf/EditText.h"
#include "player/swf/Font.h"
#include "player/swf/Text.h"

#include <cstdint>
#include <map>
#include <optional>

namespace quorlin::runtime {

struct TFontDef {
    swf::TDefineFont Font;
    std::map<uint16_t, uint16_t> GlyphOfCode;

    explicit TFontDef(swf::TDefineFont font);
    // Takes a new code table (from DefineFontInfo), one code per glyph as far as it goes.
    void SetCodes(std::vector<uint16_t> codes);
    std::optional<uint16_t> Glyph(uint16_t code) const;
    // Whether the font has no outline to draw: a device font, named for the player to
    // draw its text in one of its own.
    bool DeviceOnly() const;
    // The character code of a glyph, by the code table; none past its end.
    std::optional<uint16_t> Code(uint16_t glyph) const;
    // In twips for a text of height twips: a glyph's advance (its layout's, else its
    // outline's width, else half the height), the kerning between two codes, and the
    // font's ascent and descent (0.8 and 0.2 of the height without a layout).
    double Advance(uint16_t glyph, double height) const;
    double Kerning(uint16_t left, uint16_t right, double height) const;
    double Ascent(double height) const;
    double Descent(double height) const;
    double Leading(double height) const;
};

}  // namespace quorlin::runtime
