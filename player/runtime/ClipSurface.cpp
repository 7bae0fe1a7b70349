// A clip's blend mode, bitmap caching and filters as scripts set them: the same surface
// that PlaceObject3 gives an object.

#include "player/runtime/ClipObject.h"
#include "player/runtime/DisplayObject.h"

namespace quorlin::runtime {

uint8_t TRuntimeClip::BlendMode() { return FObject ? uint8_t(FObject->Surface().Blend) : uint8_t(TBlendMode::Normal); }

void TRuntimeClip::SetBlendMode(uint8_t mode) {
    if (!FObject) return;
    TSurface surface = FObject->Surface();
    surface.Blend = BlendModeFromSwf(mode);
    FObject->SetSurface(std::move(surface));
}

bool TRuntimeClip::CacheAsBitmap() { return FObject && FObject->Surface().CacheAsBitmap; }

void TRuntimeClip::SetCacheAsBitmap(bool cache) {
    if (!FObject) return;
    TSurface surface = FObject->Surface();
    surface.CacheAsBitmap = cache;
    FObject->SetSurface(std::move(surface));
}

std::vector<swf::TFilter> TRuntimeClip::Filters() {
    if (!FObject || !FObject->Surface().HasFilters()) return {};
    return *FObject->Surface().Filters;
}

void TRuntimeClip::SetFilters(std::vector<swf::TFilter> filters) {
    if (!FObject) return;
    TSurface surface = FObject->Surface();
    surface.Filters = filters.empty() ? nullptr : std::make_shared<const std::vector<swf::TFilter>>(std::move(filters));
    FObject->SetSurface(std::move(surface));
}

}  // namespace quorlin::runtime
