#pragma once
// The device fonts that the control carries as resources of its own module (RCDATA,
// one per family, each zlib-compressed after its length, with their licence beside
// them), given to the player's font set in place of files, so that the control needs
// nothing installed to draw device text. A damaged resource is the font's error.

#include <windows.h>

namespace quorlin::control {

// From now on the device fonts are read from module's resources.
void UseFontResources(HINSTANCE module);

}  // namespace quorlin::control
