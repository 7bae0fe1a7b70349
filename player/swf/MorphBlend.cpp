#include "player/swf/MorphShape.h"

#include "player/swf/SwfError.h"

#include <cmath>
#include <string>

namespace quorlin::swf {

namespace {

// a at ratio 0, b at 65535, rounded to the nearest step in between.
struct TBlend {
    double F;

    int32_t operator()(int32_t a, int32_t b) const {
        return int32_t(std::lround(double(a) + (double(b) - double(a)) * F));
    }
    uint8_t Byte(uint8_t a, uint8_t b) const { return uint8_t((*this)(a, b)); }
    uint16_t Word(uint16_t a, uint16_t b) const { return uint16_t((*this)(a, b)); }
    TRgba Color(const TRgba& a, const TRgba& b) const {
        return TRgba{Byte(a.R, b.R), Byte(a.G, b.G), Byte(a.B, b.B), Byte(a.A, b.A)};
    }
    TMatrix Matrix(const TMatrix& a, const TMatrix& b) const {
        TMatrix m;
        m.ScaleX = (*this)(a.ScaleX, b.ScaleX);
        m.ScaleY = (*this)(a.ScaleY, b.ScaleY);
        m.RotateSkew0 = (*this)(a.RotateSkew0, b.RotateSkew0);
        m.RotateSkew1 = (*this)(a.RotateSkew1, b.RotateSkew1);
        m.TranslateX = (*this)(a.TranslateX, b.TranslateX);
        m.TranslateY = (*this)(a.TranslateY, b.TranslateY);
        return m;
    }
};

TFillStyle BlendFill(const TMorphFillStyle& f, const TBlend& blend) {
    TFillStyle out;
    out.Type = f.Type;
    out.Color = blend.Color(f.StartColor, f.EndColor);
    out.Matrix = blend.Matrix(f.StartMatrix, f.EndMatrix);
    out.Gradient.SpreadMode = f.SpreadMode;
    out.Gradient.InterpolationMode = f.InterpolationMode;
    for (const TMorphGradientRecord& g : f.Gradient)
        out.Gradient.Records.push_back({blend.Byte(g.StartRatio, g.EndRatio), blend.Color(g.StartColor, g.EndColor)});
    out.Gradient.FocalPoint = int16_t(blend(f.StartFocalPoint, f.EndFocalPoint));
    out.BitmapId = f.BitmapId;
    return out;
}

// A straight edge as the curve it is, its control point half way along.
void AsCurve(TShapeEdge& e) {
    if (e.Curved) return;
    e.Curved = true;
    e.ControlX = int32_t((int64_t(e.X0) + e.X1) / 2);
    e.ControlY = int32_t((int64_t(e.Y0) + e.Y1) / 2);
}

}  // namespace

TShapeStyles MorphStyles(const TDefineMorphShape& shape, uint16_t ratio) {
    const TBlend blend{ratio / 65535.0};
    TShapeStyles styles;
    for (const TMorphFillStyle& f : shape.Fills) styles.Fills.push_back(BlendFill(f, blend));
    for (const TMorphLineStyle& l : shape.Lines) {
        TLineStyle line = l.Look;
        line.Width = blend.Word(l.StartWidth, l.EndWidth);
        line.Color = blend.Color(l.StartColor, l.EndColor);
        line.Fill.reset();
        if (l.Fill) line.Fill = BlendFill(*l.Fill, blend);
        styles.Lines.push_back(std::move(line));
    }
    return styles;
}

TShapeGeometry MorphEdges(const TDefineMorphShape& shape, uint16_t ratio) {
    TDefineShape start, end;
    start.Styles = MorphStyles(shape, ratio);
    start.Records = shape.StartRecords;
    end.Records = shape.EndRecords;
    TShapeGeometry g = ShapeEdges(start);
    const TShapeGeometry to = ShapeEdges(end);
    if (g.Edges.size() != to.Edges.size())
        throw TSwfError("morph shape " + std::to_string(shape.Id) + ": its start outline has " +
                        std::to_string(g.Edges.size()) + " edges and its end outline " + std::to_string(to.Edges.size()));
    const TBlend blend{ratio / 65535.0};
    for (size_t i = 0; i < g.Edges.size(); ++i) {
        TShapeEdge& e = g.Edges[i];
        TShapeEdge f = to.Edges[i];
        if (e.Curved || f.Curved) {
            AsCurve(e);
            AsCurve(f);
        }
        e.X0 = blend(e.X0, f.X0);
        e.Y0 = blend(e.Y0, f.Y0);
        e.ControlX = blend(e.ControlX, f.ControlX);
        e.ControlY = blend(e.ControlY, f.ControlY);
        e.X1 = blend(e.X1, f.X1);
        e.Y1 = blend(e.Y1, f.Y1);
    }
    return g;
}

}  // namespace quorlin::swf
