/*
 * Answers every bind notification with success and does nothing, so the object can stand briefly
 * in a bind context. QueryInterface serves IUnknown and IBindStatusCallback only.
 */
#include "saver/delivery/BindStatusCallback.h"

namespace quorlin {

void* TBSCB::FindInterface(REFIID iid) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IBindStatusCallback)) {
        // Both identities return the same pointer, so COM identity checks through IUnknown hold.
        return static_cast<IBindStatusCallback*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE TBSCB::OnStartBinding(DWORD, IBinding*) { return S_OK; }

HRESULT STDMETHODCALLTYPE TBSCB::GetPriority(LONG*) { return S_OK; }

HRESULT STDMETHODCALLTYPE TBSCB::OnLowResource(DWORD) { return S_OK; }

HRESULT STDMETHODCALLTYPE TBSCB::OnProgress(ULONG, ULONG, ULONG, LPCWSTR) { return S_OK; }

HRESULT STDMETHODCALLTYPE TBSCB::OnStopBinding(HRESULT, LPCWSTR) { return S_OK; }

HRESULT STDMETHODCALLTYPE TBSCB::GetBindInfo(DWORD*, BINDINFO*) { return E_FAIL; }

HRESULT STDMETHODCALLTYPE TBSCB::OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) { return S_OK; }

HRESULT STDMETHODCALLTYPE TBSCB::OnObjectAvailable(REFIID, IUnknown*) { return S_OK; }

}  // namespace quorlin
