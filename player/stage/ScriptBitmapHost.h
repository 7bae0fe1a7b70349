#pragma once
// BitmapData's window on the stage: draw(clip) renders the clip's display list with the
// stage's renderer into a layer of the surface's size and composes it over the surface;
// loadBitmap copies a bitmap symbol's decoded pixels into a new surface; applyFilter runs
// the stage's filters over a surface's pixels, one surface pixel to a filter pixel.

#include "player/avm1/BitmapHost.h"
#include "player/render/Renderer.h"
#include "player/stage/StageRenderer.h"

namespace quorlin::render {

class TScriptBitmapHost : public avm1::TBitmapHost {
public:
    TScriptBitmapHost(TStageRenderer& stage, const runtime::TMovie& movie) : FStage(stage), FMovie(movie) {}

    void DrawClip(avm1::TClipObject& clip, avm1::TBitmapSurface& target, const geom::TMatrix& matrix,
                  bool smooth) override;
    void Compose(const avm1::TBitmapSurface& layer, avm1::TBitmapSurface& target, uint8_t blend,
                 const avm1::TPixelRect& area) override;
    std::shared_ptr<avm1::TBitmapSurface> LoadBitmap(const std::string& exportName) override;
    avm1::TPixelRect FilterRect(const avm1::TBitmapSurface& source, const avm1::TPixelRect& rect,
                                const swf::TFilter& filter) override;
    bool ApplyFilter(const avm1::TBitmapSurface& source, const avm1::TPixelRect& rect, avm1::TBitmapSurface& target,
                     int toX, int toY, const swf::TFilter& filter) override;

private:
    TStageRenderer& FStage;
    const runtime::TMovie& FMovie;
    TRenderer FRenderer;
};

}  // namespace quorlin::render
