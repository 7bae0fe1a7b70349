#pragma once
// The keyboard's focus: one edit text, button or clip of the movie, or none. A script's
// Selection.setFocus and a click on an input or selectable text move it; the keys a user
// types go to the field that has it. When it moves, the object losing it hears
// onKillFocus(newFocus), the one gaining it onSetFocus(oldFocus), then Selection's
// listeners onSetFocus(oldFocus, newFocus), each at once, in the script or input that
// moved it. A field whose text a user changes hears onChanged(field), then its listeners.

#include "player/avm1/Value.h"

#include <cstdint>
#include <memory>

namespace quorlin::runtime {

class TDisplayObject;
class TEditText;
class TScripts;

class TFocus {
public:
    explicit TFocus(TScripts& scripts) : FScripts(scripts) {}

    // The object that has the focus; nullptr for none, or once it left the display list.
    TDisplayObject* Focused() const;
    // Gives the focus to an object (nullptr: to none); false when it cannot take it: an
    // edit text that is neither input nor selectable, or what is neither text nor clip.
    bool SetFocus(TDisplayObject* object);

    // A user's key (a Windows virtual key) and typed character, for the focused field.
    void KeyDown(int keyCode, bool shift);
    void Character(uint32_t code);

private:
    TEditText* FocusedField() const;
    avm1::TValue ScriptValue(TDisplayObject* object);
    void Notify(TDisplayObject* object, const char* method, const avm1::TValue& argument);
    void Changed(TEditText& field);

    TScripts& FScripts;
    std::weak_ptr<TDisplayObject> FFocused;
};

}  // namespace quorlin::runtime
