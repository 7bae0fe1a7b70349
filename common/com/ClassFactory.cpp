#include "common/com/ClassFactory.h"

#include <new>

#include "common/com/ComPtr.h"

namespace quorlin {

void* TClassFactory::FindInterface(REFIID iid) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) return static_cast<IClassFactory*>(this);
    return nullptr;
}

HRESULT STDMETHODCALLTYPE TClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* made = nullptr;
    try {
        made = NewObject();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
    if (!made) return E_UNEXPECTED;
    // Holding the identity first makes a refused interface destroy the new object.
    const TComPtr<IUnknown> identity(made);
    return identity->QueryInterface(iid, object);
}

HRESULT STDMETHODCALLTYPE TClassFactory::LockServer(BOOL lock) {
    LockModule(lock != FALSE);
    return S_OK;
}

}  // namespace quorlin
