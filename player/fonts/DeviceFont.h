#pragma once
// One font file through FreeType: its glyphs by character code, their advances, the
// kerning between two of them and their outlines, unhinted and unscaled (the font's own
// units), so that text in it is drawn as shapes and scales, rotates, masks and filters as
// any shape does. Bold and italic are made from the regular outline where the family
// ships no file of their own: bold widens every stroke, italic slants the glyph.
// Outlines are cached up to a bound in bytes. Every method may be called from any thread.

#include "player/fonts/GlyphOutline.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorlin::fonts {

struct TGlyphStyle {
    bool Bold = false, Italic = false;
};

class TDeviceFont {
public:
    static constexpr size_t kCacheBytes = size_t(1) << 20;
    // How far a made-up italic leans: x moves by this share of y.
    static constexpr double kItalicSlant = 0.2;

    // The font in bytes, the contents of a TrueType or OpenType file; an EFontError
    // naming the font when FreeType cannot read them.
    TDeviceFont(std::string name, std::vector<uint8_t> bytes, size_t cacheBytes = kCacheBytes);
    ~TDeviceFont();
    TDeviceFont(const TDeviceFont&) = delete;
    TDeviceFont& operator=(const TDeviceFont&) = delete;

    const std::string& Name() const { return FName; }
    // In font units: the EM square, the extent above and below the baseline (both
    // positive) and the gap the font puts between lines.
    double UnitsPerEm() const { return FUnitsPerEm; }
    double Ascent() const { return FAscent; }
    double Descent() const { return FDescent; }
    double LineGap() const { return FLineGap; }

    // The glyph of a character code, or 0 when the font has none for it.
    uint32_t Glyph(uint32_t code) const;
    // In font units; a made-up bold is wider by the strength it adds.
    double Advance(uint32_t glyph, TGlyphStyle style = {}) const;
    // The adjustment between two glyphs side by side, in font units (negative: closer).
    double Kerning(uint32_t left, uint32_t right) const;
    // The glyph's outline; an empty one for a glyph without contours or one the font lacks.
    std::shared_ptr<const TGlyphOutline> Outline(uint32_t glyph, TGlyphStyle style = {}) const;

    size_t CachedBytes() const;
    size_t CachedGlyphs() const;

private:
    struct TFace;
    double BoldStrength() const { return FUnitsPerEm / 24; }
    std::shared_ptr<const TGlyphOutline> Load(uint32_t glyph, TGlyphStyle style) const;

    std::string FName;
    std::unique_ptr<TFace> FFace;
    double FUnitsPerEm = 1000, FAscent = 0, FDescent = 0, FLineGap = 0;
};

}  // namespace quorlin::fonts
