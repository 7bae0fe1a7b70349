// A movie clip's script bitmaps: a fill of the drawing API, and attachBitmap, which shows
// a bitmap at a depth as a clip of its own whose drawing is the bitmap's rectangle.
#include "player/runtime/ClipObject.h"

#include "player/runtime/Player.h"
#include "player/runtime/SpriteInstance.h"

#include <algorithm>

namespace quorlin::runtime {

namespace {

constexpr double kTwipsPerPixel = 20.0;

}  // namespace

void TRuntimeClip::DrawBeginBitmapFill(std::shared_ptr<const avm1::TBitmapSurface> surface,
                                       const geom::TMatrix& matrix, bool repeat, bool smooth) {
    const geom::TMatrix twips = geom::Concat(geom::TMatrix::Scale(kTwipsPerPixel, kTwipsPerPixel), matrix);
    Draw([&](TDrawing& d) { d.BeginBitmapFill(TScriptBitmapFill{std::move(surface), twips, repeat, smooth}); });
}

void TRuntimeClip::AttachBitmap(std::shared_ptr<const avm1::TBitmapSurface> surface, int depth, bool smooth) {
    TSpriteInstance* sprite = Sprite();
    if (!sprite || sprite->Removed() || !surface) return;
    const int listDepth = int(std::clamp<long long>((long long)depth + kDepthOffset, -2000000000LL, 2000000000LL));
    std::shared_ptr<TSpriteInstance> shown = sprite->PlaceClip(sprite->Player().EmptyClipCharacter(), "", listDepth);
    if (!shown) return;
    const double w = surface->Width() * kTwipsPerPixel, h = surface->Height() * kTwipsPerPixel;
    shown->EditDrawing([&](TDrawing& d) {
        d.BeginBitmapFill(TScriptBitmapFill{std::move(surface),
                                            geom::TMatrix::Scale(kTwipsPerPixel, kTwipsPerPixel), false, smooth});
        d.LineTo(w, 0);
        d.LineTo(w, h);
        d.LineTo(0, h);
        d.EndFill();
    });
}

}  // namespace quorlin::runtime
