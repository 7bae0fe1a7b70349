#pragma once
// What BitmapData needs from the player around the machine: pictures of clips, and the
// pixels of a movie's bitmap symbols. Only a host that draws can answer; without one
// draw leaves the surface as it is and loadBitmap finds nothing.

#include "player/avm1/BitmapSurface.h"
#include "player/geom/Matrix.h"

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
    // A new surface with the pixels of the bitmap exported under the name, or none.
    virtual std::shared_ptr<TBitmapSurface> LoadBitmap(const std::string& exportName) = 0;
};

}  // namespace quorlin::avm1
