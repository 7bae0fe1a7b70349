#pragma once
// What the renderer takes from the runtime each frame: every drawable object in paint
// order with its transforms concatenated down the tree, and what changed since the
// frame before, so that only changed regions need drawing.

#include "player/runtime/TransformParts.h"
#include "player/runtime/DisplayLook.h"
#include "player/runtime/Movie.h"
#include "player/runtime/Surface.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorlin::runtime {

class TDisplayObject;
class TDrawing;
class TSpriteInstance;

// A colour transform in floating point, so that nested ones multiply without rounding:
// channel' = channel * Mult + Add, channels 0 to 255, in the order red, green, blue, alpha.
struct TColorMatrix {
    std::array<double, 4> Mult{1, 1, 1, 1};
    std::array<double, 4> Add{0, 0, 0, 0};

    static TColorMatrix FromSwf(const swf::TColorTransform& c);
    // This after inner: colours go through inner first.
    TColorMatrix operator*(const TColorMatrix& inner) const;
    bool operator==(const TColorMatrix&) const = default;
};

// An object that needs a layer (a blend mode, filters, bitmap caching) is bracketed by a
// BeginLayer item, which carries its surface, and an EndLayer item; what it draws lies
// between them. A layer's content is clipped by the layer's masks, not its own, and
// coloured by the BeginLayer's colour transform as a whole, not by its own.
//
// What scripts add to a clip comes as items of its own, before the clip's content: a
// Background is the opaque background, Box filled with BoxRgb; a Window is the scroll
// rectangle, Box, which clips the content as a mask of key WindowKey(Key) would.
enum class TRenderMark : uint8_t { Draw, BeginLayer, EndLayer, Background, Window };

// The mask key of an object's scroll window, apart from every object's own key.
constexpr uint64_t WindowKey(uint64_t objectKey) { return objectKey | (uint64_t(1) << 62); }

// A shape drawn directly in a clip with a nine-slice grid, scaled and not turned: its
// points go to the clip's space through Within, and each axis is stretched there piece
// by piece (corners kept, edges and centre taking the rest of the clip's size) so that
// Clip, the clip's matrix to stage twips, scales them as the grid says.
struct TNineSlice {
    TLookRect Grid;    // in the clip's space
    TLookRect Bounds;  // the clip's content, in its space
    geom::TMatrix Within;
    geom::TMatrix Clip;
    bool operator==(const TNineSlice&) const = default;
};

struct TRenderItem {
    static constexpr size_t kMaxMaskNesting = 16;

    TRenderMark Mark = TRenderMark::Draw;
    TSurface Surface;  // a BeginLayer's

    uint64_t Key = 0;  // the display object's, stable while it lives
    const TCharacter* Character = nullptr;
    // Or the shape scripts drew in a sprite (Key is the sprite's), and its revision.
    const TDrawing* Drawing = nullptr;
    uint64_t DrawingRevision = 0;
    geom::TMatrix Matrix;            // character space to stage twips
    uint16_t Ratio = 0;              // where a morph shape stands, 0..65535
    TColorMatrix ColorTransform;
    bool Visible = true;       // the object's and all its parents'
    uint16_t ClipDepth = 0;    // its own clip depth (the display object's, as placed)
    int Depth = 0;             // within its parent
    uint64_t ParentKey = 0;    // the parent sprite's key; the root's is its own
    // Masks: an object placed with a clip depth draws no pixels of its own but clips its
    // siblings above it up to that depth. MaskKey is the key of the mask this item
    // draws the shape of (itself, or the sprite it lies in), 0 for ordinary items;
    // MaskedBy lists the masks that clip this item, outermost first, at most the
    // innermost kMaxMaskNesting of them; a script's mask (setMask) is the object's
    // shapes wherever it stands, and comes last.
    uint64_t MaskKey = 0;
    std::vector<uint64_t> MaskedBy;
    TLookRect Box;        // a Background's or Window's, in the space Matrix maps
    uint32_t BoxRgb = 0;  // a Background's, 0xRRGGBB
    std::optional<TNineSlice> Slice;  // a shape's or drawing's in a clip with a grid

    bool SameLook(const TRenderItem& other) const;
};

// Shapes, bitmaps and other drawables of the tree, children of a sprite in depth order at
// the sprite's place. A sprite is listed only for what scripts drew in it, below its children.
std::vector<TRenderItem> CollectRenderItems(const TSpriteInstance& root);

struct TFrameChanges {
    std::vector<uint64_t> Added, Removed, Changed;
    // The paint order differs for objects present in both frames.
    bool Reordered = false;

    bool Empty() const { return Added.empty() && Removed.empty() && Changed.empty() && !Reordered; }
};

TFrameChanges CompareFrames(const std::vector<TRenderItem>& before, const std::vector<TRenderItem>& after);

}  // namespace quorlin::runtime
