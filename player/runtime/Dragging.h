#pragma once
// The clip that the pointer carries, after a script's startDrag until its stopDrag: at
// every move of the pointer the clip's registration point goes where the pointer is, or
// keeps the distance it had from the pointer when the drag began, held within the
// constraint rectangle of its parent's space when there is one. Each move also finds the
// drop target, the innermost clip whose content lies under the pointer besides the
// dragged one and what it holds; the clip's _droptarget reads its slash path, and keeps
// it after the drag.

#include "player/avm1/ClipObject.h"

#include <memory>
#include <optional>

namespace quorlin::runtime {

class TScripts;
class TDisplayObject;
class TSpriteInstance;

class TDragging {
public:
    explicit TDragging(TScripts& scripts) : FScripts(scripts) {}

    // The pointer is where the host last saw it (THostState::MouseX and MouseY).
    void Start(TDisplayObject& object, bool lockCenter, const std::optional<avm1::TClipObject::TRect>& bounds);
    void Stop() { FObject.reset(); }
    // The pointer moved to a point of the stage, in pixels.
    void Follow(double x, double y);
    bool Active() const { return !FObject.expired(); }

private:
    // The innermost clip under a point of clip's space (twips), dragged content aside.
    TSpriteInstance* DropTargetIn(TSpriteInstance& clip, double x, double y, int nesting);

    TScripts& FScripts;
    std::weak_ptr<TDisplayObject> FObject;
    double FOffsetX = 0, FOffsetY = 0;  // registration point less pointer, parent pixels
    std::optional<avm1::TClipObject::TRect> FBounds;
};

}  // namespace quorlin::runtime
