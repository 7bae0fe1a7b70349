#include "player/stage/LookItems.h"

#include "player/stage/StageRenderer.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace quorlin::render {

namespace {

// A rectangle in twips filled with an opaque colour.
std::shared_ptr<const TShape> BoxShape(const runtime::TLookRect& r, uint32_t rgb) {
    auto s = std::make_shared<TShape>();
    s->Fills.push_back(TSolidFill{TColor{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255}});
    const geom::TPointF corners[4] = {{float(r.XMin), float(r.YMin)},
                                      {float(r.XMax), float(r.YMin)},
                                      {float(r.XMax), float(r.YMax)},
                                      {float(r.XMin), float(r.YMax)}};
    for (int i = 0; i < 4; ++i) {
        TShapeEdge e;
        e.From = corners[i];
        e.To = corners[(i + 1) % 4];
        e.Fill1 = 1;  // clockwise on screen: the inside lies on the right
        s->Edges.push_back(e);
    }
    return s;
}

// One axis of a nine-slice grid: where x of the clip's space b0..b1 goes so that a
// scale of s afterwards keeps the parts before g0 and past g1 at their size and
// stretches the middle to make up the rest (all three shrink alike when the clip is
// scaled below its corners).
double SliceAxis(double x, double b0, double b1, double g0, double g1, double s) {
    const double scale = std::abs(s);
    if (!(scale > 0) || !(b1 > b0)) return x;
    g0 = std::clamp(g0, b0, b1);
    g1 = std::clamp(g1, g0, b1);
    const double left = g0 - b0, right = b1 - g1, middle = g1 - g0, total = (b1 - b0) * scale;
    const double corner = left + right > total ? total / (left + right) : 1.0;
    const double stretch = middle > 0 ? std::max(0.0, total - (left + right) * corner) / middle : 0.0;
    double f;
    if (x < g0)
        f = (x - b0) * corner;
    else if (x <= g1)
        f = left * corner + (x - g0) * stretch;
    else
        f = left * corner + middle * stretch + (x - g1) * corner;
    return b0 + f / scale;
}

geom::TPointF SlicePoint(geom::TPointF p, const runtime::TNineSlice& n) {
    double x, y;
    n.Within.Apply(p.X, p.Y, x, y);
    return geom::TPointF{float(SliceAxis(x, n.Bounds.XMin, n.Bounds.XMax, n.Grid.XMin, n.Grid.XMax, n.Clip.A)),
                         float(SliceAxis(y, n.Bounds.YMin, n.Bounds.YMax, n.Grid.YMin, n.Grid.YMax, n.Clip.D))};
}

// Fills keep their own scale: gradients and bitmaps stretch with the clip as a whole.
void MoveFill(TFillStyle& fill, const geom::TMatrix& within) {
    if (auto* g = std::get_if<TGradientFill>(&fill)) g->Matrix = geom::Concat(within, g->Matrix);
    if (auto* b = std::get_if<TBitmapFill>(&fill)) b->Matrix = geom::Concat(within, b->Matrix);
}

TShape SliceShape(const TShape& source, const runtime::TNineSlice& slice) {
    TShape s = source;
    for (TFillStyle& f : s.Fills) MoveFill(f, slice.Within);
    for (TLineStyle& l : s.Lines)
        if (l.Fill) MoveFill(*l.Fill, slice.Within);
    for (TShapeEdge& e : s.Edges) {
        e.From = SlicePoint(e.From, slice);
        e.Control = SlicePoint(e.Control, slice);
        e.To = SlicePoint(e.To, slice);
    }
    return s;
}

}  // namespace

std::shared_ptr<const std::vector<TShape>> TLookShapes::Sliced(uint64_t key, std::span<const TShape> shapes,
                                                               const runtime::TNineSlice& slice) {
    const TShape* source = shapes.empty() ? nullptr : shapes.data();
    TSliced sliced;
    if (auto it = FSliced.find(key); it != FSliced.end() && it->second.Source == source && it->second.Slice == slice)
        sliced = it->second;
    else {
        auto made = std::make_shared<std::vector<TShape>>();
        made->reserve(shapes.size());
        for (const TShape& s : shapes) made->push_back(SliceShape(s, slice));
        sliced = TSliced{source, slice, std::move(made)};
    }
    auto out = sliced.Shapes;
    FSlicedUsed[key] = std::move(sliced);
    return out;
}

void TLookShapes::Add(const runtime::TRenderItem& item, const geom::TMatrix& stageToPixels,
                      std::vector<TDrawItem>& out) {
    const bool window = item.Mark == runtime::TRenderMark::Window;
    const bool isMask = item.MaskKey != 0;
    const TColorTransform color = ConvertColorTransform(item.ColorTransform);
    if (!isMask && (!item.Visible || color.IsInvisible())) return;
    if (!(item.Box.Width() > 0 && item.Box.Height() > 0)) return;
    // Apart from the keys of the object's shapes and of its layer's brackets.
    const uint64_t key = (item.Key << 16) | (window ? 0xFFFC : 0xFFFD);
    TBox box;
    if (auto it = FShapes.find(key); it != FShapes.end() && it->second.Box == item.Box && it->second.Rgb == item.BoxRgb)
        box = it->second;
    else
        box = TBox{item.Box, item.BoxRgb, BoxShape(item.Box, item.BoxRgb)};
    TDrawItem d;
    d.Shape = box.Shape.get();
    d.Holds = box.Shape;
    d.Matrix = Concat(stageToPixels, item.Matrix);
    d.ColorTransform = color;
    d.Key = key;
    d.IsMask = isMask;
    d.Mask = isMask ? item.MaskKey : item.MaskedBy.empty() ? 0 : item.MaskedBy.back();
    d.MaskAlso = SecondMask(item);
    out.push_back(std::move(d));
    FUsed[key] = std::move(box);
}

void TLookShapes::EndFrame() {
    FShapes = std::move(FUsed);
    FUsed.clear();
    FSliced = std::move(FSlicedUsed);
    FSlicedUsed.clear();
}

}  // namespace quorlin::render
