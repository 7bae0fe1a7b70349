#pragma once
// The class object that makes player controls.

#include <unknwn.h>

#include "player/control/FlashControl.h"

namespace quorlin::control {

class TClassFactory final : public IClassFactory {
public:
    // The count starts at 1, for the creator. Its controls take clicks as activation says.
    explicit TClassFactory(TClickActivation activation);
    ~TClassFactory();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    long FRefCount = 1;
    const TClickActivation FActivation;
};

}  // namespace quorlin::control
