// What scripts add to how a clip shows, from the script object to the display object:
// rectangles arrive in pixels and are kept in twips.

#include "player/runtime/ClipObject.h"
#include "player/runtime/DisplayObject.h"

namespace quorlin::runtime {

namespace {

std::optional<TLookRect> ToTwips(const std::optional<avm1::TClipObject::TRect>& r) {
    if (!r) return std::nullopt;
    return TLookRect{r->XMin * 20, r->YMin * 20, r->XMax * 20, r->YMax * 20};
}

std::optional<avm1::TClipObject::TRect> ToPixels(const std::optional<TLookRect>& r) {
    if (!r) return std::nullopt;
    return avm1::TClipObject::TRect{r->XMin / 20, r->XMax / 20, r->YMin / 20, r->YMax / 20};
}

}  // namespace

void TRuntimeClip::SetMask(avm1::TClipObject* mask) {
    if (!FObject) return;
    auto* runtimeMask = dynamic_cast<TRuntimeClip*>(mask);
    FObject->SetScriptMask(runtimeMask ? runtimeMask->Object() : nullptr);
}

std::optional<avm1::TClipObject::TRect> TRuntimeClip::ScrollRect() {
    return FObject ? ToPixels(FObject->Look().ScrollRect) : std::nullopt;
}

void TRuntimeClip::SetScrollRect(const std::optional<TRect>& rect) {
    if (FObject) FObject->SetScrollRect(ToTwips(rect));
}

std::optional<avm1::TClipObject::TRect> TRuntimeClip::Scale9Grid() {
    return FObject ? ToPixels(FObject->Look().Scale9Grid) : std::nullopt;
}

void TRuntimeClip::SetScale9Grid(const std::optional<TRect>& rect) {
    if (FObject) FObject->SetScale9Grid(ToTwips(rect));
}

std::optional<uint32_t> TRuntimeClip::OpaqueBackground() {
    return FObject ? FObject->Look().OpaqueBackground : std::nullopt;
}

void TRuntimeClip::SetOpaqueBackground(const std::optional<uint32_t>& rgb) {
    if (FObject) FObject->SetOpaqueBackground(rgb);
}

}  // namespace quorlin::runtime
