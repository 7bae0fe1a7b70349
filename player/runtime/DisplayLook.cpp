#include "player/runtime/DisplayObject.h"

namespace quorlin::runtime {

TDisplayObject* TDisplayObject::ScriptMask() const {
    const std::shared_ptr<TDisplayObject> mask = FLook.MaskedBy.lock();
    if (!mask || mask->Removed() || mask.get() == this) return nullptr;
    return mask->FLook.Masking.lock().get() == this ? mask.get() : nullptr;
}

bool TDisplayObject::IsScriptMask() const {
    const std::shared_ptr<TDisplayObject> masked = FLook.Masking.lock();
    return masked && !masked->Removed() && masked->ScriptMask() == this;
}

void TDisplayObject::SetScriptMask(TDisplayObject* mask) {
    if (mask == this) mask = nullptr;
    if (const std::shared_ptr<TDisplayObject> old = FLook.MaskedBy.lock(); old && old.get() != mask)
        if (old->FLook.Masking.lock().get() == this) old->FLook.Masking.reset();
    if (!mask) {
        FLook.MaskedBy.reset();
        Changed();
        return;
    }
    // The object the mask clipped until now is shown whole again.
    if (const std::shared_ptr<TDisplayObject> other = mask->FLook.Masking.lock(); other && other.get() != this)
        other->FLook.MaskedBy.reset();
    FLook.MaskedBy = mask->weak_from_this();
    mask->FLook.Masking = weak_from_this();
    Changed();
}

void TDisplayObject::SetScrollRect(const std::optional<TLookRect>& rect) {
    if (rect == FLook.ScrollRect) return;
    FLook.ScrollRect = rect;
    Changed();
}

void TDisplayObject::SetOpaqueBackground(const std::optional<uint32_t>& rgb) {
    if (rgb == FLook.OpaqueBackground) return;
    FLook.OpaqueBackground = rgb;
    Changed();
}

void TDisplayObject::SetScale9Grid(const std::optional<TLookRect>& rect) {
    if (rect == FLook.Scale9Grid) return;
    FLook.Scale9Grid = rect;
    Changed();
}

}  // namespace quorlin::runtime
