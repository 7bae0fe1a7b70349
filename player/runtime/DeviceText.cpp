#include "player/runtime/DeviceText.h"

#include "player/fonts/DeviceFonts.h"

namespace quorlin::runtime {

std::optional<uint16_t> TDeviceFace::Glyph(uint32_t code) const {
    const uint32_t glyph = Font->Glyph(code);
    if (glyph == 0 || glyph > 0xFFFF) return std::nullopt;
    return uint16_t(glyph);
}

double TDeviceFace::Advance(uint16_t glyph, double height) const {
    return Font->Advance(glyph, Style) * height / Font->UnitsPerEm();
}

double TDeviceFace::Kerning(uint16_t left, uint16_t right, double height) const {
    return Font->Kerning(left, right) * height / Font->UnitsPerEm();
}

double TDeviceFace::Ascent(double height) const { return Font->Ascent() * height / Font->UnitsPerEm(); }

double TDeviceFace::Descent(double height) const { return Font->Descent() * height / Font->UnitsPerEm(); }

TDeviceFace DeviceFace(const std::string& name, bool bold, bool italic) {
    return {fonts::TDeviceFonts::Instance().Find(name), {bold, italic}};
}

void DrawDeviceGlyph(TDrawing& drawing, const TDeviceFace& face, uint16_t glyph, double x, double y, double height,
                     const geom::TMatrix& matrix, const swf::TRgba& color) {
    if (!face) return;
    const auto outline = face.Font->Outline(glyph, face.Style);
    if (outline->Segments.empty()) return;
    // Font units grow upwards; twips grow downwards.
    const double scale = height / face.Font->UnitsPerEm();
    const geom::TMatrix m = geom::Concat(matrix, geom::TMatrix{scale, 0, 0, -scale, x, y});
    swf::TFillStyle fill;
    fill.Color = color;
    drawing.BeginFill(fill);
    double ox, oy, cx, cy;
    for (const fonts::TOutlineSegment& s : outline->Segments) {
        m.Apply(s.X, s.Y, ox, oy);
        switch (s.Kind) {
        case fonts::TOutlineSegment::Move: drawing.MoveTo(ox, oy); break;
        case fonts::TOutlineSegment::Line: drawing.LineTo(ox, oy); break;
        case fonts::TOutlineSegment::Quad:
            m.Apply(s.ControlX, s.ControlY, cx, cy);
            drawing.CurveTo(cx, cy, ox, oy);
            break;
        }
    }
    drawing.EndFill();
}

}  // namespace quorlin::runtime
