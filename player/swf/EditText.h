#pragma once
// DefineEditText: a text field's box, its font and look, its layout, the variable it
// shows and the text it starts with.

#include "player/swf/Color.h"
#include "player/swf/Rect.h"
#include "player/swf/Tag.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorlin::swf {

namespace TextAlign {
constexpr uint8_t Left = 0;
constexpr uint8_t Right = 1;
constexpr uint8_t Center = 2;
constexpr uint8_t Justify = 3;
}  // namespace TextAlign

struct TEditTextLayout {
    uint8_t Align = TextAlign::Left;
    uint16_t LeftMargin = 0, RightMargin = 0, Indent = 0;  // twips
    int16_t Leading = 0;
    bool operator==(const TEditTextLayout&) const = default;
};

struct TDefineEditText {
    uint16_t Id = 0;
    TRect Bounds;
    bool WordWrap = false, Multiline = false, Password = false, ReadOnly = false;
    bool AutoSize = false, NoSelect = false, Border = false, WasStatic = false, Html = false;
    bool UseOutlines = false;  // drawn from the font's embedded glyphs
    std::optional<uint16_t> FontId;
    std::optional<std::string> FontClass;  // a font by its export name, in place of an id
    uint16_t FontHeight = 0;                // twips; given with the font
    std::optional<TRgba> TextColor;
    std::optional<uint16_t> MaxLength;
    std::optional<TEditTextLayout> Layout;
    std::string VariableName;
    std::optional<std::string> InitialText;
    bool operator==(const TDefineEditText&) const = default;
};

TDefineEditText ReadDefineEditText(const TTag& tag);
TTag WriteDefineEditText(const TDefineEditText& text);

}  // namespace quorlin::swf
