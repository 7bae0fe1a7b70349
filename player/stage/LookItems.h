#pragma once
// What scripts add to how a clip shows, as draw items: the masks of a render item as
// the renderer takes them, a clip's opaque background and scroll window as rectangles,
// and shapes stretched by a nine-slice grid, each made once and kept while it stays the
// same so that an unchanged frame draws nothing again.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "player/render/Renderer.h"
#include "player/runtime/RenderTree.h"

namespace quorlin::render {

// The second innermost mask of an ordinary item: both it and the innermost one clip it
// (a clip depth's mask and a script's, a scroll window, or two nested clip depths). 0
// for none.
inline uint64_t SecondMask(const runtime::TRenderItem& item) {
    if (item.MaskKey != 0 || item.MaskedBy.size() < 2) return 0;
    return item.MaskedBy[item.MaskedBy.size() - 2];
}

class TLookShapes {
public:
    // The draw item of a Background or Window render item, if it draws one.
    void Add(const runtime::TRenderItem& item, const geom::TMatrix& stageToPixels, std::vector<TDrawItem>& out);
    // The shapes of an item in a clip with a nine-slice grid, stretched in the clip's
    // space (drawn with the grid's Clip matrix); made again when the shapes or the
    // slice change.
    std::shared_ptr<const std::vector<TShape>> Sliced(uint64_t key, std::span<const TShape> shapes,
                                                      const runtime::TNineSlice& slice);
    // Shapes of objects no longer shown are let go; the last frame's items hold theirs.
    void EndFrame();

private:
    struct TSliced {
        const TShape* Source = nullptr;
        runtime::TNineSlice Slice;
        std::shared_ptr<const std::vector<TShape>> Shapes;
    };
    std::map<uint64_t, TSliced> FSliced, FSlicedUsed;
    struct TBox {
        runtime::TLookRect Box;
        uint32_t Rgb = 0;
        std::shared_ptr<const TShape> Shape;
    };
    std::map<uint64_t, TBox> FShapes, FUsed;  // by draw item key
};

}  // namespace quorlin::render
