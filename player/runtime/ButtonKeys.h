#pragma once
// The key presses of buttons: a DefineButton2 action record may answer a key (its key
// code: 1 to 19 for the keys that type no character, 32 to 126 for those that do), and a
// press of that key runs it in the button's parent, whatever the pointer does.

#include "player/runtime/Player.h"

namespace quorlin::runtime {

// The button key code of a key the host reports (a Windows virtual key and the character
// it types, 0 for none); 0 when no button can answer it.
uint8_t ButtonKeyCode(int virtualKey, int ascii);
// Queues on the player the actions of every button on the display list, in paint order,
// that answer the key.
void QueueButtonKeyActions(TPlayer& player, int virtualKey, int ascii);

}  // namespace quorlin::runtime
