#pragma once
// PlaceObject3 (SWF 8): PlaceObject2's fields and a class name, surface filters, a
// blend mode, bitmap caching, visibility and an opaque background. The filters are kept
// as stored, measured filter by filter so that the clip actions behind them are found;
// an unknown filter is a TSwfError.

#include "player/swf/Color.h"
#include "player/swf/PlaceObject.h"
#include "player/swf/Tag.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorlin::swf {

struct TPlaceObject3 {
    TPlaceObject2 Place;  // the fields the two tags share, clip actions included
    std::optional<std::string> ClassName;
    bool HasImage = false;
    std::optional<std::vector<uint8_t>> Filters;  // the filter list with its count
    std::optional<uint8_t> BlendMode;
    std::optional<uint8_t> BitmapCache;
    std::optional<uint8_t> Visible;
    std::optional<TRgba> BackgroundColor;
    bool operator==(const TPlaceObject3&) const = default;
};

TPlaceObject3 ReadPlaceObject3(const TTag& tag);
TTag WritePlaceObject3(const TPlaceObject3& place);
// The length of the filter list at the start of bytes.
size_t FilterListSize(std::span<const uint8_t> bytes);

}  // namespace quorlin::swf
