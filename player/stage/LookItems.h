#pragma once
// What scripts add to how a clip shows, as draw items: the masks of a render item as
// the renderer takes them, and later the clip's own backgrounds and windows.

#include <cstdint>

#include "player/runtime/RenderTree.h"

namespace quorlin::render {

// The second innermost mask of an ordinary item: both it and the innermost one clip it
// (a clip depth's mask and a script's, or two nested clip depths). 0 for none.
inline uint64_t SecondMask(const runtime::TRenderItem& item) {
    if (item.MaskKey != 0 || item.MaskedBy.size() < 2) return 0;
    return item.MaskedBy[item.MaskedBy.size() - 2];
}

}  // namespace quorlin::render
