#pragma once
// The clip event handlers that PlaceObject2 and PlaceObject3 may carry (the code of
// onClipEvent blocks): which events each handler answers, and its actions. The event
// flags are two bytes wide up to SWF 5 and four from SWF 6 on, so reading and writing
// take the movie's version. A handler's size that runs past the record, or a list
// without its closing zero, is a TSwfError.

#include <cstdint>
#include <span>
#include <vector>

namespace quorlin::swf {

// The event bits, numbered as the little-endian flag field holds them.
namespace ClipEvent {
constexpr uint32_t Load = 1u << 0, EnterFrame = 1u << 1, Unload = 1u << 2, MouseMove = 1u << 3,
                   MouseDown = 1u << 4, MouseUp = 1u << 5, KeyDown = 1u << 6, KeyUp = 1u << 7, Data = 1u << 8,
                   Initialize = 1u << 9, Press = 1u << 10, Release = 1u << 11, ReleaseOutside = 1u << 12,
                   RollOver = 1u << 13, RollOut = 1u << 14, DragOver = 1u << 15, DragOut = 1u << 16,
                   KeyPress = 1u << 17, Construct = 1u << 18;
}

struct TClipActionRecord {
    uint32_t Events = 0;
    uint8_t KeyCode = 0;  // only with KeyPress
    std::vector<uint8_t> Actions;
    bool operator==(const TClipActionRecord&) const = default;
};

struct TClipActions {
    uint32_t AllEvents = 0;  // the union of the records' events, as stored
    std::vector<TClipActionRecord> Records;
    bool operator==(const TClipActions&) const = default;
};

TClipActions ReadClipActions(std::span<const uint8_t> bytes, int swfVersion);
std::vector<uint8_t> WriteClipActions(const TClipActions& actions, int swfVersion);

}  // namespace quorlin::swf
