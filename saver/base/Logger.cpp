/*
 * Hands diagnostic text straight to the debugger through OutputDebugStringA.
 */
#include "saver/base/Logger.h"

#include <windows.h>

namespace quorlin {

void TLogger::Log(const std::string& text) { OutputDebugStringA(text.c_str()); }

}  // namespace quorlin
