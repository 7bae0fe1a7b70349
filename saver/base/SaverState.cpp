// The process-wide state of SaverState.h, apart from the entry that sets it, so that the
// forms that read it also link into the Windows tests.

#include "saver/base/SaverState.h"

namespace quorlin {

TSaverMode SaverMode = smConfig;
uint32_t PreviewParent = 0;
TCustomForm* ScrnFrm = nullptr;
TCustomForm* ConfigForm = nullptr;

HWND PreviewWindow() { return static_cast<HWND>(LongToHandle(static_cast<LONG>(PreviewParent))); }

}  // namespace quorlin
