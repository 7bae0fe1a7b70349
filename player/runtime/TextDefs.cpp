#include "player/runtime/TextDefs.h"

#include <algorithm>
#include <limits>

namespace quorlin::runtime {

namespace {

// The width of a glyph's outline in EM units, from its moves and edges.
double OutlineWidth(const std::vector<swf::TShapeRecord>& records) {
    double x = 0, lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
    for (const auto& record : records) {
        if (const auto* c = std::get_if<swf::TStyleChange>(&record)) {
            if (c->MoveTo) x = c->MoveTo->first;
        } else if (const auto* e = std::get_if<swf::TStraightEdge>(&record)) {
            x += e->DeltaX;
        } else {
            const auto& q = std::get<swf::TCurvedEdge>(record);
            x += q.ControlDeltaX + q.AnchorDeltaX;
        }
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return hi > lo ? hi : 0;
}

}  // namespace

TFontDef::TFontDef(swf::TDefineFont font) : Font(std::move(font)) { SetCodes(Font.Codes); }

void TFontDef::SetCodes(std::vector<uint16_t> codes) {
    Font.Codes = std::move(codes);
    GlyphOfCode.clear();
    for (size_t i = 0; i < Font.Codes.size() && i < Font.Glyphs.size(); ++i)
        GlyphOfCode.emplace(Font.Codes[i], uint16_t(i));  // the first glyph of a code wins
}

std::optional<uint16_t> TFontDef::Glyph(uint16_t code) const {
    auto it = GlyphOfCode.find(code);
    if (it == GlyphOfCode.end()) return std::nullopt;
    return it->second;
}

bool TFontDef::DeviceOnly() const {
    return std::all_of(Font.Glyphs.begin(), Font.Glyphs.end(), [](const auto& glyph) { return glyph.empty(); });
}

std::optional<uint16_t> TFontDef::Code(uint16_t glyph) const {
    if (glyph >= Font.Codes.size()) return std::nullopt;
    return Font.Codes[glyph];
}

double TFontDef::Advance(uint16_t glyph, double height) const {
    const double scale = height / Font.EmSquare();
    if (Font.Layout && glyph < Font.Layout->Advances.size()) return Font.Layout->Advances[glyph] * scale;
    if (glyph < Font.Glyphs.size()) {
        const double width = OutlineWidth(Font.Glyphs[glyph]);
        if (width > 0) return width * scale;
    }
    return height / 2;
}

double TFontDef::Kerning(uint16_t left, uint16_t right, double height) const {
    if (!Font.Layout) return 0;
    for (const auto& k : Font.Layout->Kerning)
        if (k.Left == left && k.Right == right) return k.Adjustment * height / Font.EmSquare();
    return 0;
}

double TFontDef::Ascent(double height) const {
    return Font.Layout ? Font.Layout->Ascent * height / Font.EmSquare() : height * 0.8;
}

double TFontDef::Descent(double height) const {
    return Font.Layout ? Font.Layout->Descent * height / Font.EmSquare() : height * 0.2;
}

double TFontDef::Leading(double height) const {
    return Font.Layout ? Font.Layout->Leading * height / Font.EmSquare() : 0;
}

}  // namespace quorlin::runtime
