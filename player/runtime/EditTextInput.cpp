// A user's typing into an edit text: characters in place of the selection, and the keys
// that delete, break lines and move the caret. Key codes are Windows virtual keys.

#include "player/runtime/EditText.h"
#include "player/runtime/TextRestrict.h"

namespace quorlin::runtime {

namespace {

enum : int {
    kBackspace = 8, kEnter = 13, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDelete = 46
};

std::string Utf8(uint32_t code) {
    std::string s;
    if (code < 0x80) {
        s += char(code);
    } else if (code < 0x800) {
        s += char(0xC0 | code >> 6);
        s += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        s += char(0xE0 | code >> 12);
        s += char(0x80 | (code >> 6 & 0x3F));
        s += char(0x80 | (code & 0x3F));
    } else {
        s += char(0xF0 | code >> 18);
        s += char(0x80 | (code >> 12 & 0x3F));
        s += char(0x80 | (code >> 6 & 0x3F));
        s += char(0x80 | (code & 0x3F));
    }
    return s;
}


}  // namespace

void TEditText::TypeText(const std::string& text) {
    const size_t begin = SelectionBegin();
    // Typed text takes the format of the character before it, as if the run went on;
    // at the start, that of the first character, and in an empty field the new format.
    const TTextFormat format = Length() == 0 ? FNewFormat : Format(begin == 0 ? 0 : begin - 1, begin == 0 ? 1 : begin);
    ReplaceText(begin, SelectionEnd(), text, format);
}

bool TEditText::TypeCharacter(uint32_t code) {
    if (!Typeable() || code < 0x20 || code == 0x7F || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (!RestrictAllows(FRestrict, code)) return false;
    const size_t kept = Length() - (SelectionEnd() - SelectionBegin());
    if (FLook.MaxChars > 0 && kept >= size_t(FLook.MaxChars)) return false;
    TypeText(Utf8(code));
    return true;
}

void TEditText::MoveCaret(size_t index, bool shift) {
    Select(shift ? FAnchor : index, index);
}

bool TEditText::EditKey(int keyCode, bool shift) {
    const size_t begin = SelectionBegin(), end = SelectionEnd(), length = Length();
    const bool selected = begin < end;
    switch (keyCode) {
    case kBackspace:
    case kDelete:
        if (!Typeable()) return false;
        if (selected) {
            TypeText("");
            return true;
        }
        if (keyCode == kBackspace ? begin == 0 : begin >= length) return false;
        Select(keyCode == kBackspace ? begin - 1 : begin, keyCode == kBackspace ? begin : begin + 1);
        TypeText("");
        return true;
    case kEnter:
        // Only a field of many lines takes a break, and not past maxChars.
        if (!Typeable() || !FLook.Multiline) return false;
        if (FLook.MaxChars > 0 && length - (end - begin) >= size_t(FLook.MaxChars)) return false;
        TypeText("\r");
        return true;
    case kLeft:
        MoveCaret(selected && !shift ? begin : FCaret > 0 ? FCaret - 1 : 0, shift);
        return false;
    case kRight:
        MoveCaret(selected && !shift ? end : std::min(FCaret + 1, length), shift);
        return false;
    case kHome:
    case kEnd:
    case kUp:
    case kDown: {
        // Home and End go to the ends of the caret's line as it is laid out; Up and Down
        // to the line above or below, nearest the caret's place on its own line.
        const auto& lines = FLayout.Lines;
        if (lines.empty()) return false;
        const size_t at = LineOf(FCaret);
        if (keyCode == kHome) MoveCaret(lines[at].Begin, shift);
        else if (keyCode == kEnd) MoveCaret(lines[at].End, shift);
        else {
            const bool up = keyCode == kUp;
            if (up ? at == 0 : at + 1 >= lines.size()) {
                MoveCaret(up ? 0 : length, shift);
                return false;
            }
            const TTextLine& to = lines[up ? at - 1 : at + 1];
            const double x = CaretX(lines[at], FCaret);
            size_t index = to.End;
            for (const TPlacedGlyph& g : to.Glyphs)
                if (x < g.X + g.Width / 2) {
                    index = g.Index;
                    break;
                }
            MoveCaret(index, shift);
        }
        return false;
    }
    default:
        return false;
    }
}

}  // namespace quorlin::runtime
