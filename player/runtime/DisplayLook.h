#pragma once
// What scripts add to how a display object shows (SWF 8): a mask made of another
// object, a scroll rectangle, an opaque background and a nine-slice grid. Rectangles
// are in twips of the object's own space.

#include <cstdint>
#include <memory>
#include <optional>

namespace quorlin::runtime {

class TDisplayObject;

struct TLookRect {
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;

    double Width() const { return XMax - XMin; }
    double Height() const { return YMax - YMin; }
    bool operator==(const TLookRect&) const = default;
};

struct TDisplayLook {
    // A mask set by a script masks one object at a time: the two ends name each other,
    // and a link whose other end no longer names this one is void.
    std::weak_ptr<TDisplayObject> MaskedBy;  // the object whose shapes clip this one
    std::weak_ptr<TDisplayObject> Masking;   // the object this one clips
    std::optional<TLookRect> ScrollRect;
    std::optional<uint32_t> OpaqueBackground;  // 0xRRGGBB
    std::optional<TLookRect> Scale9Grid;
};

}  // namespace quorlin::runtime
