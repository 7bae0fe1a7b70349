#include "player/fonts/GlyphCache.h"

namespace quorlin::fonts {

std::shared_ptr<const TGlyphOutline> TGlyphCache::Find(uint64_t key) {
    auto it = FIndex.find(key);
    if (it == FIndex.end()) return nullptr;
    FEntries.splice(FEntries.begin(), FEntries, it->second);
    return it->second->second;
}

void TGlyphCache::Put(uint64_t key, std::shared_ptr<const TGlyphOutline> outline) {
    if (auto it = FIndex.find(key); it != FIndex.end()) {
        FBytes -= it->second->second->Bytes();
        FEntries.erase(it->second);
        FIndex.erase(it);
    }
    FBytes += outline->Bytes();
    FEntries.emplace_front(key, std::move(outline));
    FIndex[key] = FEntries.begin();
    while (FBytes > FMaxBytes && FEntries.size() > 1) {
        FBytes -= FEntries.back().second->Bytes();
        FIndex.erase(FEntries.back().first);
        FEntries.pop_back();
    }
}

}  // namespace quorlin::fonts
