#pragma once
// The process-wide state that the entry sets once at start.

#include <windows.h>

#include <cstdint>

#include "saver/base/RunMode.h"

namespace quorlin {

class TCustomForm;

extern TSaverMode SaverMode;
extern uint32_t PreviewParent;

// PreviewParent as a window handle. A window handle carries 32 significant bits in a 64-bit
// process too, widened with its sign as the system widens handles.
HWND PreviewWindow();

// The screen form and the settings form, once the entry has made them.
extern TCustomForm* ScrnFrm;
extern TCustomForm* ConfigForm;

}  // namespace quorlin
