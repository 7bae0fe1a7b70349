/*
 * Loads the type library carried in this DLL's own file, found through the module's path, and
 * looks up the type information of one GUID in it; each LoadPlayerTypeInfo call loads the library
 * again.
 */
#include "player/control/TypeLibrary.h"

#include <string>

#include "common/com/ComPtr.h"
#include "player/control/Module.h"

namespace quorlin::control {

HRESULT LoadPlayerTypeLibrary(ITypeLib** library) {
    if (!library) return E_POINTER;
    *library = nullptr;
    std::wstring path(MAX_PATH, L'\0');
    // A length of 0 is a failure; a length equal to the buffer size means the path was cut short,
    // so the buffer doubles and the call repeats.
    for (;;) {
        const DWORD length = GetModuleFileNameW(ModuleInstance(), path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return HRESULT_FROM_WIN32(GetLastError());
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // REGKIND_NONE loads the library without writing anything to the registry.
    return LoadTypeLibEx(path.c_str(), REGKIND_NONE, library);
}

HRESULT LoadPlayerTypeInfo(REFGUID guid, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    TComPtr<ITypeLib> library;
    const HRESULT hr = LoadPlayerTypeLibrary(library.Put());
    if (FAILED(hr)) return hr;
    return library->GetTypeInfoOfGuid(guid, info);
}

}  // namespace quorlin::control
