/*
 * Counts each factory-made object among its server's live objects from CountWith until
 * destruction, and answers the interfaces the base itself provides.
 */
#include "saver/forms/ComObject.h"

#include "saver/forms/ComServer.h"

namespace quorlin {

TComObject::~TComObject() {
    if (FServer) FServer->CountObject(false);
}

void TComObject::CountWith(TComServer& server) {
    // A second call leaves the count unchanged, so the destructor's single decrement matches the
    // one increment.
    if (FServer) return;
    FServer = &server;
    FServer->CountObject(true);
}

HRESULT STDMETHODCALLTYPE TComObject::InterfaceSupportsErrorInfo(REFIID iid) {
    return FindInterface(iid) ? S_OK : S_FALSE;
}

void* TComObject::FindInterface(REFIID iid) {
    if (IsEqualIID(iid, IID_IUnknown)) return Identity();
    if (IsEqualIID(iid, IID_ISupportErrorInfo)) return static_cast<ISupportErrorInfo*>(this);
    return nullptr;
}

}  // namespace quorlin
