#pragma once
// Loading the player control from the module's own FLASH resource: written to the
// temporary folder as tsly-swf.ocx, loaded as a library, nothing registered.

#include <windows.h>

#include <cstddef>
#include <string>

namespace quorlin {

using TDllGetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID clsid, REFIID iid, void** object);

// The loaded library's DllGetClassObject; each load sets it anew.
extern TDllGetClassObject FlashGetClassObject;

// Writes the resource out as tsly-swf.ocx, loads it and returns the library handle. Only a
// file that holds exactly the resource's bytes is loaded: when tsly-swf.ocx cannot be replaced
// and holds other bytes, the copy goes under FlashModuleCopyName beside it (or, when that is
// held by other bytes too, stays under its temporary name) and is loaded from there. Raises
// the stream errors for a missing resource or an unwritable file, and "Flash OCX load failed,
// GetLastError=%d" or "DllGetClassObject not found in Flash OCX".
HMODULE LoadFlashModule();

// The file name, without folder, of the copy for those bytes: "tsly-swf-XXXXXXXX.ocx".
std::string FlashModuleCopyName(const void* bytes, size_t size);

}  // namespace quorlin
