#pragma once
// Text in a device font: the player's font for a face name, bold and italic, measured at
// a height in twips, and its glyphs drawn as filled outlines into a drawing as glyphs of
// an embedded font are. Without a readable device font a face is empty and text in it is
// measured by an estimate and not drawn.

#include "player/fonts/DeviceFont.h"
#include "player/geom/Matrix.h"
#include "player/runtime/Drawing.h"
#include "player/swf/Color.h"

#include <optional>
#include <string>

namespace quorlin::runtime {

struct TDeviceFace {
    const fonts::TDeviceFont* Font = nullptr;
    fonts::TGlyphStyle Style;

    explicit operator bool() const { return Font != nullptr; }
    bool operator==(const TDeviceFace& o) const {
        return Font == o.Font && Style.Bold == o.Style.Bold && Style.Italic == o.Style.Italic;
    }

    // The glyph of a character, none when the font lacks it.
    std::optional<uint16_t> Glyph(uint32_t code) const;
    // In twips for text of height twips.
    double Advance(uint16_t glyph, double height) const;
    double Kerning(uint16_t left, uint16_t right, double height) const;
    double Ascent(double height) const;
    double Descent(double height) const;
};

// The device font for a face name; empty when it cannot be read.
TDeviceFace DeviceFace(const std::string& name, bool bold, bool italic);

// The glyph's outline scaled to height twips, its origin at (x, y) on the baseline,
// taken through matrix and filled with color.
void DrawDeviceGlyph(TDrawing& drawing, const TDeviceFace& face, uint16_t glyph, double x, double y, double height,
                     const geom::TMatrix& matrix, const swf::TRgba& color);

}  // namespace quorlin::runtime
