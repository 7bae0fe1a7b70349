#include "player/stage/ScriptPixmaps.h"

#include <algorithm>

namespace quorlin::render {

std::shared_ptr<const TPixmap> TScriptPixmaps::PixmapOf(const std::shared_ptr<const avm1::TBitmapSurface>& surface) {
    if (!surface || surface->Disposed()) return nullptr;
    TEntry& e = FEntries[surface.get()];
    // The address may be a new surface's, where an old one was freed.
    const std::shared_ptr<const avm1::TBitmapSurface> known = e.Surface.lock();
    if (known == surface && e.Revision == surface->Revision()) return e.Pixmap;
    if (known != surface) FRetired += e.Seen;
    auto pixmap = std::make_shared<TPixmap>(surface->Width(), surface->Height());
    std::copy(surface->Pixels(), surface->Pixels() + size_t(surface->Width()) * size_t(surface->Height()),
              pixmap->Data());
    e = TEntry{surface, surface->Revision(), std::move(pixmap), known == surface ? e.Seen : 0};
    return e.Pixmap;
}

uint64_t TScriptPixmaps::Revision() {
    uint64_t sum = 0;
    for (auto it = FEntries.begin(); it != FEntries.end();) {
        if (auto surface = it->second.Surface.lock()) {
            it->second.Seen = surface->Revision();
            sum += it->second.Seen;
            ++it;
        } else {
            FRetired += it->second.Seen;
            it = FEntries.erase(it);
        }
    }
    return FRetired + sum;
}

}  // namespace quorlin::render
