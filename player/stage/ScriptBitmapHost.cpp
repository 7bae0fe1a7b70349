#include "player/stage/ScriptBitmapHost.h"

#include "player/render/BlendMode.h"
#include "player/render/DirtyRegion.h"
#include "player/render/Filter.h"
#include "player/stage/LayerItems.h"
#include "player/runtime/ClipObject.h"
#include "player/runtime/RenderTree.h"
#include "player/runtime/SpriteInstance.h"

#include <algorithm>

namespace quorlin::render {

namespace {

// Premultiplied source over premultiplied destination, one word.
uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t inv = 255 - (src >> 24);
    if (inv == 0 || dst == 0) return src;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = src >> shift & 0xFF, d = dst >> shift & 0xFF;
        out |= std::min<uint32_t>(255, s + (d * inv + 127) / 255) << shift;
    }
    return out;
}

bool HasAlpha(const runtime::TBitmapDef& def) {
    switch (def.Tag.Kind()) {
    case swf::TagCode::DefineBitsLossless2:
    case swf::TagCode::DefineBitsJpeg3: return true;
    default: return false;
    }
}

// The rect held to the surface.
TRect SourceArea(const avm1::TBitmapSurface& source, const avm1::TPixelRect& rect) {
    const int64_t x1 = int64_t(rect.X) + std::max(rect.Width, 0), y1 = int64_t(rect.Y) + std::max(rect.Height, 0);
    return Intersect(TRect{std::max(rect.X, 0), std::max(rect.Y, 0), int32_t(std::min<int64_t>(x1, source.Width())),
                           int32_t(std::min<int64_t>(y1, source.Height()))},
                     TRect{0, 0, source.Width(), source.Height()});
}

// A script's filter works on the bitmap's own pixels: no stage scale applies.
// A displacement counts from the corner of the source rectangle, all of which is the image.
TFilterSpec SurfaceFilter(const swf::TFilter& filter) {
    TFilterSpec surfaceFilter = FilterSpec(filter, 1, 1);
    if (surfaceFilter.Displacement) surfaceFilter.Displacement->WithinPainted = false;
    return surfaceFilter;
}

}  // namespace

avm1::TPixelRect TScriptBitmapHost::FilterRect(const avm1::TBitmapSurface& source, const avm1::TPixelRect& rect,
                                               const swf::TFilter& filter) {
    const TRect r = FilterBounds(SourceArea(source, rect), SurfaceFilter(filter));
    return avm1::TPixelRect{r.X0, r.Y0, r.Width(), r.Height()};
}

bool TScriptBitmapHost::ApplyFilter(const avm1::TBitmapSurface& source, const avm1::TPixelRect& rect,
                                    avm1::TBitmapSurface& target, int toX, int toY, const swf::TFilter& filter) {
    if (source.Disposed() || target.Disposed()) return false;
    const TFilterSpec surfaceFilter = SurfaceFilter(filter);
    const TRect from = SourceArea(source, rect);
    if (from.IsEmpty()) return true;
    // The filter runs over the source and as far as its result reaches.
    const TRect area = Bounds(from, FilterBounds(from, surfaceFilter));
    if (area.Width() > avm1::TBitmapSurface::kMaxSide || area.Height() > avm1::TBitmapSurface::kMaxSide) return false;
    TPixmap layer(area.Width(), area.Height());
    for (int32_t y = from.Y0; y < from.Y1; ++y)
        std::copy(source.Row(y) + from.X0, source.Row(y) + from.X1, layer.Row(y - area.Y0) + (from.X0 - area.X0));
    render::ApplyFilter(layer, surfaceFilter);
    // Where the rect's corner lands on the target, the rest follows.
    const int64_t dx = int64_t(toX) - rect.X, dy = int64_t(toY) - rect.Y;
    for (int32_t y = area.Y0; y < area.Y1; ++y) {
        const int64_t ty = y + dy;
        if (ty < 0 || ty >= target.Height()) continue;
        const uint32_t* row = layer.Row(y - area.Y0);
        uint32_t* out = target.Row(int(ty));
        for (int32_t x = area.X0; x < area.X1; ++x) {
            const int64_t tx = x + dx;
            if (tx < 0 || tx >= target.Width()) continue;
            const uint32_t p = row[x - area.X0];
            out[tx] = target.Transparent() ? p : (p | 0xFF000000u);
        }
    }
    target.Touch();
    return true;
}

void TScriptBitmapHost::DrawClip(avm1::TClipObject& clip, avm1::TBitmapSurface& target, const geom::TMatrix& matrix,
                                 bool smooth) {
    auto* runtimeClip = dynamic_cast<runtime::TRuntimeClip*>(&clip);
    auto* sprite = runtimeClip ? dynamic_cast<runtime::TSpriteInstance*>(runtimeClip->Object()) : nullptr;
    if (!sprite || target.Disposed()) return;
    // The clip as it is in its own space: its own place on the stage does not count.
    const std::optional<geom::TMatrix> unplace = sprite->Matrix().Inverse();
    if (!unplace) return;
    std::vector<runtime::TRenderItem> items = runtime::CollectRenderItems(*sprite);
    for (runtime::TRenderItem& item : items) item.Matrix = geom::Concat(*unplace, item.Matrix);
    const std::vector<TDrawItem> drawn = FStage.DrawItems(items, matrix);

    TPixmap layer(target.Width(), target.Height());
    FRenderer.RenderFrame(layer, TColor{0, 0, 0, 0}, drawn, TDirtyRegion(layer.Bounds()));
    for (int y = 0; y < target.Height(); ++y) {
        uint32_t* row = target.Row(y);
        const uint32_t* from = layer.Row(y);
        for (int x = 0; x < target.Width(); ++x) {
            const uint32_t p = Over(from[x], row[x]);
            row[x] = target.Transparent() ? p : (p | 0xFF000000u);
        }
    }
    target.Touch();
}

void TScriptBitmapHost::Compose(const avm1::TBitmapSurface& layer, avm1::TBitmapSurface& target, uint8_t blend,
                                const avm1::TPixelRect& area) {
    if (layer.Disposed() || target.Disposed()) return;
    const TRect inside = Intersect(Intersect(SourceArea(target, area), TRect{0, 0, layer.Width(), layer.Height()}),
                                   TRect{0, 0, target.Width(), target.Height()});
    if (inside.IsEmpty()) return;
    const TBlend mode = blend >= 1 && blend <= 14 ? TBlend(blend - 1) : TBlend::Normal;
    for (int32_t y = inside.Y0; y < inside.Y1; ++y) {
        uint32_t* out = target.Row(y) + inside.X0;
        BlendSpan(mode, out, layer.Row(y) + inside.X0, inside.Width());
        if (!target.Transparent())
            for (int32_t x = 0; x < inside.Width(); ++x) out[x] |= 0xFF000000u;
    }
    target.Touch();
}

std::shared_ptr<avm1::TBitmapSurface> TScriptBitmapHost::LoadBitmap(const std::string& exportName) {
    const uint16_t id = FMovie.Exported(exportName);
    const runtime::TCharacter* character = id ? FMovie.Character(id) : nullptr;
    const runtime::TBitmapDef* def = character ? character->Bitmap() : nullptr;
    if (!def) return nullptr;
    const std::shared_ptr<const TPixmap> pixels = FStage.DecodedBitmap(id);
    if (!pixels || pixels->Width() > avm1::TBitmapSurface::kMaxSide || pixels->Height() > avm1::TBitmapSurface::kMaxSide)
        return nullptr;
    auto surface = std::make_shared<avm1::TBitmapSurface>(pixels->Width(), pixels->Height(), HasAlpha(*def), 0);
    for (int y = 0; y < pixels->Height(); ++y) std::copy(pixels->Row(y), pixels->Row(y) + pixels->Width(), surface->Row(y));
    surface->Touch();
    return surface;
}

}  // namespace quorlin::render
