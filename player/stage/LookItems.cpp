#include "player/stage/LookItems.h"

#include "player/stage/StageRenderer.h"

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

}  // namespace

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
}

}  // namespace quorlin::render
