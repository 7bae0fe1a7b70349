#include "player/render/PaintFactory.h"

#include "player/render/BitmapPaint.h"
#include "player/render/GradientPaint.h"
#include "player/render/SolidPaint.h"

namespace quorlin::render {

namespace {

bool Invertible(const geom::TMatrix& m) { return m.Inverse().has_value(); }

std::unique_ptr<TPaint> Make(const TSolidFill& fill, const geom::TMatrix&, const TColorTransform& t) {
    TColor c = t.Apply(fill.Color);
    if (c.A == 0) return nullptr;
    return std::make_unique<TSolidPaint>(c);
}

std::unique_ptr<TPaint> Make(const TGradientFill& fill, const geom::TMatrix& m, const TColorTransform& t) {
    geom::TMatrix toPixels = Concat(m, fill.Matrix);
    if (!Invertible(toPixels)) return nullptr;
    TGradientRamp ramp(fill.Stops, t, fill.LinearRgb);
    if (fill.Kind == TGradientFill::TKind::Radial)
        return std::make_unique<TRadialGradientPaint>(ramp, toPixels, fill.Spread, fill.Focal);
    return std::make_unique<TLinearGradientPaint>(ramp, toPixels, fill.Spread);
}

std::unique_ptr<TPaint> Make(const TBitmapFill& fill, const geom::TMatrix& m, const TColorTransform& t) {
    geom::TMatrix toPixels = Concat(m, fill.Matrix);
    if (!fill.Bitmap || !Invertible(toPixels)) return nullptr;
    return std::make_unique<TBitmapPaint>(*fill.Bitmap, toPixels, fill.Repeat, fill.Smooth, t);
}

}  // namespace

std::unique_ptr<TPaint> MakeFillPaint(const TFillStyle& style, const geom::TMatrix& shapeToPixels,
                                      const TColorTransform& transform, bool smooth) {
    if (transform.IsInvisible()) return nullptr;
    if (const auto* bitmap = std::get_if<TBitmapFill>(&style); bitmap && bitmap->Smooth && !smooth) {
        TBitmapFill hard = *bitmap;
        hard.Smooth = false;
        return Make(hard, shapeToPixels, transform);
    }
    return std::visit([&](const auto& fill) { return Make(fill, shapeToPixels, transform); }, style);
}

std::unique_ptr<TPaint> MakeLinePaint(const TLineStyle& style, const TColorTransform& transform) {
    return Make(TSolidFill{style.Color}, geom::TMatrix{}, transform);
}

}  // namespace quorlin::render
