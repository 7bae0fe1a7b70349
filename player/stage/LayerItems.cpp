#include "player/stage/LayerItems.h"

#include "player/stage/LookItems.h"
#include "player/stage/StageRenderer.h"

#include <algorithm>
#include <cmath>

namespace quorlin::render {

namespace {

float Finite(double v, double limit) { return std::isfinite(v) ? float(std::clamp(v, -limit, limit)) : 0.0f; }

TColor ToColor(const swf::TRgba& c) { return TColor{c.R, c.G, c.B, c.A}; }

using TKind = TFilterSpec::TKind;

TKind KindOf(swf::FilterType type) {
    switch (type) {
    case swf::FilterType::DropShadow: return TKind::DropShadow;
    case swf::FilterType::Blur: return TKind::Blur;
    case swf::FilterType::Glow: return TKind::Glow;
    case swf::FilterType::Bevel: return TKind::Bevel;
    case swf::FilterType::GradientGlow: return TKind::GradientGlow;
    case swf::FilterType::Convolution: return TKind::Convolution;
    case swf::FilterType::ColorMatrix: return TKind::ColorMatrix;
    case swf::FilterType::GradientBevel: return TKind::GradientBevel;
    case swf::FilterType::DisplacementMap: return TKind::DisplacementMap;
    }
    return TKind::Blur;
}

TDisplacement::TMode ModeOf(swf::TDisplacementMap::TMode mode) {
    using TFrom = swf::TDisplacementMap::TMode;
    switch (mode) {
    case TFrom::Wrap: return TDisplacement::TMode::Wrap;
    case TFrom::Clamp: return TDisplacement::TMode::Clamp;
    case TFrom::Ignore: return TDisplacement::TMode::Ignore;
    case TFrom::Color: return TDisplacement::TMode::Color;
    }
    return TDisplacement::TMode::Wrap;
}

// A clip's displacement counts from the corner of what it draws.
TDisplacement DisplacementOf(const swf::TDisplacementMap& m) {
    TDisplacement d;
    d.Width = m.Width;
    d.Height = m.Height;
    d.Map = m.Pixels;
    d.PointX = Finite(m.PointX, 1e6);
    d.PointY = Finite(m.PointY, 1e6);
    d.ComponentX = m.ComponentX;
    d.ComponentY = m.ComponentY;
    d.ScaleX = Finite(m.ScaleX, 1e6);
    d.ScaleY = Finite(m.ScaleY, 1e6);
    d.Mode = ModeOf(m.Mode);
    d.Color = ToColor(m.Color);
    d.WithinPainted = true;
    return d;
}

}  // namespace

TFilterSpec FilterSpec(const swf::TFilter& f, double sx, double sy) {
    TFilterSpec s;
    s.Kind = KindOf(f.Type);
    s.BlurX = Finite(f.BlurX * sx, 4096);
    s.BlurY = Finite(f.BlurY * sy, 4096);
    s.Passes = std::min<int32_t>(f.Passes, kMaxPasses);
    s.Angle = Finite(f.Angle, 1e6);
    s.Distance = Finite(f.Distance, 4096);
    s.StretchX = Finite(sx, 64);
    s.StretchY = Finite(sy, 64);
    s.Strength = Finite(f.Strength, 255);
    s.Inner = f.Inner;
    s.Knockout = f.Knockout;
    s.HideObject = !f.CompositeSource;
    s.OnTop = f.OnTop;
    for (const swf::TRgba& c : f.Colors) s.Colors.push_back(ToColor(c));
    // The file keeps a bevel's shadow before its highlight.
    if (s.Kind == TKind::Bevel && s.Colors.size() == 2) std::swap(s.Colors[0], s.Colors[1]);
    s.Ratios = f.Ratios;
    s.Columns = f.MatrixX;
    s.Rows = f.MatrixY;
    for (float v : f.Matrix) s.Matrix.push_back(Finite(v, 1e9));
    s.Divisor = Finite(f.Divisor, 1e9);
    s.Bias = Finite(f.Bias, 1e9);
    s.DefaultColor = ToColor(f.DefaultColor);
    s.Clamp = f.Clamp;
    s.PreserveAlpha = f.PreserveAlpha;
    if (f.Displacement) s.Displacement = DisplacementOf(*f.Displacement);
    return s;
}

std::shared_ptr<const TLayerLook> LayerLook(const runtime::TSurface& surface, const geom::TMatrix& stageToPixels) {
    auto look = std::make_shared<TLayerLook>();
    look->Blend = TBlend(uint8_t(surface.Blend) - uint8_t(runtime::TBlendMode::Normal));
    // Filters draw the object as a bitmap, kept as caching keeps it.
    look->Cached = surface.CacheAsBitmap || surface.HasFilters();
    if (surface.HasFilters()) {
        // Pixels of the output to a pixel of the stage, along each axis.
        const double sx = std::hypot(stageToPixels.A, stageToPixels.B) * 20;
        const double sy = std::hypot(stageToPixels.C, stageToPixels.D) * 20;
        for (const swf::TFilter& f : *surface.Filters) {
            if (f.Type == swf::FilterType::Convolution &&
                (f.MatrixX > kMaxConvolutionSide || f.MatrixY > kMaxConvolutionSide))
                continue;
            look->Filters.push_back(FilterSpec(f, sx, sy));
        }
    }
    return look;
}

TDrawItem LayerItem(const runtime::TRenderItem& item, const geom::TMatrix& stageToPixels) {
    TDrawItem out;
    const bool begin = item.Mark == runtime::TRenderMark::BeginLayer;
    out.Mark = begin ? TDrawMark::BeginLayer : TDrawMark::EndLayer;
    // Apart from the keys of the object's shapes, which count up from the low bits.
    out.Key = (item.Key << 16) | (begin ? 0xFFFE : 0xFFFF);
    if (begin) {
        out.Layer = LayerLook(item.Surface, stageToPixels);
        out.ColorTransform = ConvertColorTransform(item.ColorTransform);
        out.Mask = item.MaskedBy.empty() ? 0 : item.MaskedBy.back();
        out.MaskAlso = SecondMask(item);
    }
    return out;
}

void TLayerSnapping::Mark(const runtime::TRenderItem& mark, const geom::TMatrix& stageToPixels,
                          std::vector<TDrawItem>& items) {
    if (mark.Mark == runtime::TRenderMark::EndLayer) {
        if (FOpen.empty()) return;
        const TOpen open = FOpen.back();
        FOpen.pop_back();
        if (open.Dx == 0 && open.Dy == 0) return;
        for (size_t i = std::min(open.First, items.size()); i < items.size(); ++i) {
            items[i].Matrix.Tx += open.Dx;
            items[i].Matrix.Ty += open.Dy;
        }
        return;
    }
    if (mark.Mark != runtime::TRenderMark::BeginLayer) return;
    TOpen open;
    open.First = items.size() + 1;
    if (!FOpen.empty()) {
        open.TotalX = FOpen.back().TotalX;
        open.TotalY = FOpen.back().TotalY;
    }
    if (mark.Surface.CacheAsBitmap || mark.Surface.HasFilters()) {
        const geom::TMatrix m = geom::Concat(stageToPixels, mark.Matrix);
        const double x = m.Tx + open.TotalX, y = m.Ty + open.TotalY;
        if (std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 1e9 && std::fabs(y) < 1e9) {
            open.Dx = std::round(x) - x;
            open.Dy = std::round(y) - y;
        }
    }
    open.TotalX += open.Dx;
    open.TotalY += open.Dy;
    FOpen.push_back(open);
}

}  // namespace quorlin::render
