#pragma once
// DefineButton and DefineButton2: a button's characters, each shown in some of its four
// states (up, over, down, and the hit state that only the pointer sees), and its actions.
// DefineButton has one action block, run on release; DefineButton2 has records of actions
// run on state transitions (and key presses), and gives its characters colour transforms
// and, from SWF 8, filters and a blend mode. DefineButtonCxform gives a DefineButton's
// characters a colour transform; DefineButtonSound names the sounds of the transitions.
//
// A record list without its closing zero, an action record whose size runs past the tag,
// or a filter of unknown type is a TSwfError naming the tag.

#include "player/swf/ColorTransform.h"
#include "player/swf/Filter.h"
#include "player/swf/Matrix.h"
#include "player/swf/Tag.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorlin::swf {

// The states a button record shows in, as its flag bits.
namespace ButtonState {
constexpr uint8_t Up = 0x01, Over = 0x02, Down = 0x04, HitTest = 0x08;
}

// The transitions a DefineButton2 action record answers: the first flag byte as stored
// in the low eight bits, the last bit of the second byte (over-down to idle, the drag out
// of a menu) above them.
namespace ButtonCondition {
constexpr uint16_t IdleToOverUp = 1u << 0,    // roll over
    OverUpToIdle = 1u << 1,                   // roll out
    OverUpToOverDown = 1u << 2,               // press
    OverDownToOverUp = 1u << 3,               // release
    OverDownToOutDown = 1u << 4,              // drag out
    OutDownToOverDown = 1u << 5,              // drag over
    OutDownToIdle = 1u << 6,                  // release outside
    IdleToOverDown = 1u << 7,                 // drag over, for a menu
    OverDownToIdle = 1u << 8;                 // drag out, for a menu
}

struct TButtonRecord {
    uint8_t States = 0;  // ButtonState bits
    uint16_t CharacterId = 0;
    uint16_t Depth = 0;
    TMatrix Matrix;
    TColorTransform ColorTransform;  // DefineButton2's; DefineButton's stay identity
    std::optional<std::vector<TFilter>> Filters;
    std::optional<uint8_t> BlendMode;
    bool operator==(const TButtonRecord&) const = default;
};

struct TButtonCondAction {
    uint16_t Conditions = 0;  // ButtonCondition bits
    uint8_t KeyCode = 0;      // 0 for none; 1-19 special keys, 32-126 characters
    std::vector<uint8_t> Actions;
    bool operator==(const TButtonCondAction&) const = default;
};

struct TDefineButton {
    bool Button2 = true;  // DefineButton2, or DefineButton
    uint16_t Id = 0;
    bool TrackAsMenu = false;  // DefineButton2 only
    std::vector<TButtonRecord> Records;
    // DefineButton's one block is a record that answers release.
    std::vector<TButtonCondAction> Actions;
    bool operator==(const TDefineButton&) const = default;
};

struct TDefineButtonCxform {
    uint16_t ButtonId = 0;
    TColorTransform ColorTransform;  // CXFORM, no alpha
    bool operator==(const TDefineButtonCxform&) const = default;
};

// Read to be passed over: the player plays no sound.
struct TDefineButtonSound {
    uint16_t ButtonId = 0;
    std::array<uint16_t, 4> Sounds{};  // rollOut, rollOver, press, release; 0 for none
};

// Either tag, by its code.
TDefineButton ReadDefineButton(const TTag& tag);
TTag WriteDefineButton(const TDefineButton& button);
TDefineButtonCxform ReadDefineButtonCxform(const TTag& tag);
TTag WriteDefineButtonCxform(const TDefineButtonCxform& cxform);
TDefineButtonSound ReadDefineButtonSound(const TTag& tag);

}  // namespace quorlin::swf
