#pragma once
// The outlines a font has made, kept by key until their bytes pass a bound; the least
// recently used go first. Not thread-safe: its font guards it.

#include "player/fonts/GlyphOutline.h"

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

namespace quorlin::fonts {

class TGlyphCache {
public:
    explicit TGlyphCache(size_t maxBytes) : FMaxBytes(maxBytes) {}

    // The outline under key, now the most recently used; nullptr when not kept.
    std::shared_ptr<const TGlyphOutline> Find(uint64_t key);
    // Keeps outline under key, then lets the oldest go until the bound holds again (the
    // newest stays even when it alone passes the bound).
    void Put(uint64_t key, std::shared_ptr<const TGlyphOutline> outline);

    size_t Bytes() const { return FBytes; }
    size_t Count() const { return FEntries.size(); }

private:
    using TEntry = std::pair<uint64_t, std::shared_ptr<const TGlyphOutline>>;
    size_t FMaxBytes;
    size_t FBytes = 0;
    std::list<TEntry> FEntries;  // most recent first
    std::unordered_map<uint64_t, std::list<TEntry>::iterator> FIndex;
};

}  // namespace quorlin::fonts
