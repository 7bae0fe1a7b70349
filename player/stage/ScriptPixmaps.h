#pragma once
// The pixmaps of scripts' bitmaps (BitmapData surfaces), copied when first drawn and
// again only after the script changed their pixels. A surface that has gone or was
// disposed draws nothing.

#include <cstdint>
#include <map>
#include <memory>

#include "player/avm1/BitmapSurface.h"
#include "player/render/Pixmap.h"

namespace quorlin::render {

class TScriptPixmaps {
public:
    std::shared_ptr<const TPixmap> PixmapOf(const std::shared_ptr<const avm1::TBitmapSurface>& surface);
    // Changes whenever a surface that was drawn changes its pixels: a picture that shows
    // one is out of date though nothing else in the movie changed. It never goes back,
    // not even when a surface goes.
    uint64_t Revision();

private:
    struct TEntry {
        std::weak_ptr<const avm1::TBitmapSurface> Surface;
        uint64_t Revision = 0;  // of the copy
        std::shared_ptr<const TPixmap> Pixmap;
        uint64_t Seen = 0;  // the surface's revision as Revision last counted it
    };
    std::map<const avm1::TBitmapSurface*, TEntry> FEntries;
    uint64_t FRetired = 0;  // what surfaces that went counted last
};

}  // namespace quorlin::render
