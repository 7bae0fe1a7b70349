#pragma once
// TBSCB: the module's own bind-status callback. The stream moniker registers one for an
// instant to learn which callback the caller had registered; nobody binds while it is
// registered, so its notifications are answered without doing anything.

#include <urlmon.h>

#include "common/com/Unknown.h"

namespace quorlin {

// A new object is at count 0; the Release that reaches 0 destroys it.
class TBSCB : public TUnknownOf<IBindStatusCallback> {
public:
    TBSCB() = default;
    virtual ~TBSCB() = default;
    TBSCB(const TBSCB&) = delete;
    TBSCB& operator=(const TBSCB&) = delete;

    // IBindStatusCallback
    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD reserved, IBinding* binding) override;
    HRESULT STDMETHODCALLTYPE GetPriority(LONG* priority) override;
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG progressMax, ULONG statusCode,
                                         LPCWSTR statusText) override;
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT result, LPCWSTR error) override;
    // Fails: this callback never asks for a bind of its own.
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* bindFlags, BINDINFO* bindInfo) override;
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD flags, DWORD size, FORMATETC* format,
                                              STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID iid, IUnknown* object) override;

private:
    void* FindInterface(REFIID iid) override;
};

}  // namespace quorlin
