#pragma once
// The layers of the display list as the renderer takes them: a blend mode, filters in
// output pixels and caching, from an object's surface. Filters are sized in stage pixels
// and grow with the stage's scale to the output, not with the object's own transform.

#include <memory>

#include "player/render/Layer.h"
#include "player/render/Renderer.h"
#include "player/runtime/RenderTree.h"

namespace quorlin::render {

// A convolution larger than this many terms a side is not drawn; blurs take at most
// this many passes, as many as a script's quality can ask for.
constexpr int32_t kMaxConvolutionSide = 15;
constexpr int32_t kMaxPasses = 15;

std::shared_ptr<const TLayerLook> LayerLook(const runtime::TSurface& surface, const geom::TMatrix& stageToPixels);
TFilterSpec FilterSpec(const swf::TFilter& filter, double scaleX, double scaleY);
// The BeginLayer or EndLayer draw item of a render item that marks one.
TDrawItem LayerItem(const runtime::TRenderItem& item, const geom::TMatrix& stageToPixels);

}  // namespace quorlin::render
