#include "player/stage/StyleConversion.h"

#include <algorithm>

namespace quorlin::render {

namespace {

TLineCap Cap(uint8_t cap) {
    return cap == swf::LineCap::None ? TLineCap::None : cap == swf::LineCap::Square ? TLineCap::Square : TLineCap::Round;
}

TLineJoin Join(uint8_t join) {
    return join == swf::LineJoin::Bevel ? TLineJoin::Bevel : join == swf::LineJoin::Miter ? TLineJoin::Miter
                                                                                          : TLineJoin::Round;
}

}  // namespace

TLineStyle ConvertLineStyle(const swf::TLineStyle& line, const TFillConverter& fills) {
    TLineStyle out;
    out.Width = line.Width;
    out.Color = TColor{line.Color.R, line.Color.G, line.Color.B, line.Color.A};
    if (line.Fill && fills) out.Fill = fills(*line.Fill);
    out.Stroke.Cap = Cap(line.StartCap);
    if (line.EndCap != line.StartCap) out.Stroke.EndCap = Cap(line.EndCap);
    out.Stroke.Join = Join(line.Join);
    // 8.8 fixed point; below one a miter would be no longer than a bevel.
    if (out.Stroke.Join == TLineJoin::Miter) out.Stroke.MiterLimit = std::max(1.0f, float(line.MiterLimit) / 256.0f);
    out.Stroke.NoClose = line.NoClose;
    out.ScaleX = !line.NoHScale;
    out.ScaleY = !line.NoVScale;
    out.PixelHinting = line.PixelHinting;
    return out;
}

}  // namespace quorlin::render
