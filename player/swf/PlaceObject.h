#pragma once
// PlaceObject and PlaceObject2: put a character on the display list or change the one at
// a depth.

#include "player/swf/ColorTransform.h"
#include "player/swf/Matrix.h"
#include "player/swf/Tag.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorlin::swf {

struct TPlaceObject {
    uint16_t CharacterId = 0;
    uint16_t Depth = 0;
    TMatrix Matrix;
    std::optional<TColorTransform> ColorTransform;  // CXFORM, no alpha
    bool operator==(const TPlaceObject&) const = default;
};

struct TPlaceObject2 {
    bool Move = false;  // modifies the character at Depth instead of placing a new one
    uint16_t Depth = 0;
    std::optional<uint16_t> CharacterId;
    std::optional<TMatrix> Matrix;
    std::optional<TColorTransform> ColorTransform;  // CXFORMWITHALPHA
    std::optional<uint16_t> Ratio;
    std::optional<std::string> Name;
    std::optional<uint16_t> ClipDepth;
    // Clip event handlers, kept as stored: this library does not decode them.
    std::optional<std::vector<uint8_t>> ClipActions;
    bool operator==(const TPlaceObject2&) const = default;
};

TPlaceObject ReadPlaceObject(const TTag& tag);
TTag WritePlaceObject(const TPlaceObject& place);
TPlaceObject2 ReadPlaceObject2(const TTag& tag);
TTag WritePlaceObject2(const TPlaceObject2& place);

// PlaceObject2's flag byte, which PlaceObject3 keeps as its first.
namespace PlaceFlag {
constexpr uint8_t Move = 0x01, Character = 0x02, Matrix = 0x04, ColorTransform = 0x08, Ratio = 0x10, Name = 0x20,
                  ClipDepth = 0x40, ClipActions = 0x80;
}  // namespace PlaceFlag

class TByteReader;
class TByteWriter;

// For PlaceObject2 and PlaceObject3 alike: the flag byte of a placement, and the fields
// from the character id to the clip depth that it announces, read and written in order.
uint8_t PlaceObject2Flags(const TPlaceObject2& place);
void ReadPlacementFields(TByteReader& r, uint8_t flags, TPlaceObject2& place);
void WritePlacementFields(TByteWriter& w, const TPlaceObject2& place);

}  // namespace quorlin::swf
