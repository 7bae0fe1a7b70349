#pragma once
// Buttons for the tests: squares of one colour for their states, and a button whose up,
// over and down states each show a square of its own over one hit square.

#include "RuntimeFixture.h"

#include "player/swf/Button.h"

#include <utility>
#include <vector>

namespace quorlin::runtime::test {

// A square of size pixels from the origin, filled with one colour.
inline swf::TTag ColorSquare(uint16_t id, swf::TRgba color, int32_t size = 20) {
    swf::TDefineShape s;
    s.Id = id;
    s.Bounds = {0, size * 20, 0, size * 20};
    swf::TFillStyle fill;
    fill.Color = color;
    s.Styles.Fills = {fill};
    swf::TStyleChange start;
    start.MoveTo = std::pair{0, 0};
    start.FillStyle1 = 1;
    s.Records = {start, swf::TStraightEdge{size * 20, 0}, swf::TStraightEdge{0, size * 20},
                 swf::TStraightEdge{-size * 20, 0}, swf::TStraightEdge{0, -size * 20}};
    return swf::WriteDefineShape(s);
}

inline swf::TButtonRecord ButtonRecord(uint8_t states, uint16_t character, uint16_t depth = 1) {
    swf::TButtonRecord r;
    r.States = states;
    r.CharacterId = character;
    r.Depth = depth;
    return r;
}

constexpr swf::TRgba Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255};

// Shapes 1, 2, 3 (red, green, blue) and button 5 that shows them up, over and down,
// with shape 1 as its hit area; its action records as given.
inline TTags ColourButton(std::vector<swf::TButtonCondAction> actions = {}, bool button2 = true) {
    swf::TDefineButton b;
    b.Button2 = button2;
    b.Id = 5;
    namespace st = swf::ButtonState;
    b.Records = {ButtonRecord(st::Up | st::HitTest, 1), ButtonRecord(st::Over, 2), ButtonRecord(st::Down, 3)};
    b.Actions = std::move(actions);
    return {ColorSquare(1, Red), ColorSquare(2, Green), ColorSquare(3, Blue), swf::WriteDefineButton(b)};
}

// The action record of the transitions that traces text.
inline swf::TButtonCondAction TraceOn(uint16_t conditions, const std::string& text) {
    return {conditions, 0, TraceCode(text).Assemble()};
}

}  // namespace quorlin::runtime::test
