#include "common/com/Unknown.h"

namespace quorlin {

HRESULT TUnknownBase::InternalQueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = FindInterface(iid);
    if (!*object) return E_NOINTERFACE;
    InternalAddRef();
    return S_OK;
}

ULONG TUnknownBase::InternalAddRef() { return static_cast<ULONG>(InterlockedIncrement(&FRefCount)); }

ULONG TUnknownBase::InternalRelease() {
    const LONG count = InterlockedDecrement(&FRefCount);
    if (count == 0) LastReleased();
    return static_cast<ULONG>(count);
}

}  // namespace quorlin
