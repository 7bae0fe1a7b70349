#pragma once
// What BitmapData needs from the player around the machine: pictures of clips, and the
// pixels of a movie's bitmap symbols, and the filters run over a surface's pixels. Only a host that draws can answer; without one
// draw leaves the surface as it is and loadBitmap finds nothing.

#include "player/avm1/BitmapChannels.h"
#include "player/avm1/BitmapSurface.h"
#include "player/geom/Matrix.h"
#include "player/swf/Filter.h"

#include <memory>
#include <string>

namespace quorlin::avm1 {

class TClipObject;

class TBitmapHost {
public:
    virtual ~TBitmapHost() = default;
    // Draws the clip and what it holds onto the surface, its own space placed by matrix
    // (twips to the surface's pixels), without the clip's own transform.
    virtual void DrawClip(TClipObject& clip, TBitmapSurface& target, const geom::TMatrix& matrix, bool smooth) = 0;
    // layer's pixels composed onto target's inside area (held to both) in the blend mode
    // (1 normal .. 14 hardlight, as a clip's blendMode numbers them).
    virtual void Compose(const TBitmapSurface& layer, TBitmapSurface& target, uint8_t blend, const TPixelRect& area) = 0;
    // A new surface with the pixels of the bitmap exported under the name, or none.
    virtual std::shared_ptr<TBitmapSurface> LoadBitmap(const std::string& exportName) = 0;
    // The pixels that filtering rect of source gives colour to, in the source's pixels;
    // the rect is first held to the source.
    virtual TPixelRect FilterRect(const TBitmapSurface& source, const TPixelRect& rect, const swf::TFilter& filter) = 0;
    // rect of source filtered, its result written to target with rect's corner at
    // (toX, toY), replacing what is there. False, with target as it was, when the result
    // would be larger than a surface can be.
    virtual bool ApplyFilter(const TBitmapSurface& source, const TPixelRect& rect, TBitmapSurface& target, int toX,
                             int toY, const swf::TFilter& filter) = 0;
};

}  // namespace quorlin::avm1
