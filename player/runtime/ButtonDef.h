#pragma once
// A button as the movie keeps it: the characters of its states, as placements on the
// button's own display list, and its action blocks by the transitions that run them.
// A button plays no timeline of its own; Timeline is an empty frame, so that an
// instance is a clip whose display list its state alone fills.

#include "player/runtime/Timeline.h"
#include "player/swf/Button.h"

#include <cstdint>
#include <vector>

namespace quorlin::runtime {

struct TButtonAction {
    uint16_t Conditions = 0;  // swf::ButtonCondition bits
    uint8_t KeyCode = 0;
    TActionBlock Block;
};

struct TButtonRecordDef {
    uint8_t States = 0;  // swf::ButtonState bits
    TPlaceCommand Place;  // character, depth, matrix, colour transform, filters, blend mode
};

struct TButtonDef {
    bool TrackAsMenu = false;
    std::vector<TButtonRecordDef> Records;
    std::vector<TButtonAction> Actions;
    TTimelineDef Timeline;

    static TButtonDef FromSwf(const swf::TDefineButton& button, int swfVersion);
    // DefineButtonCxform: the colour of every character of a DefineButton.
    void SetColorTransform(const swf::TColorTransform& transform);
};

}  // namespace quorlin::runtime
