// IObjectSafety: the control is safe for scripting and for initialisation from persistent
// data, through its automation and persistence interfaces. It takes no action on the
// machine that a movie or a script could direct beyond loading a URL and showing it.

#include "player/control/FlashControl.h"

namespace quorlin::control {

namespace {

constexpr DWORD kSupportedSafety = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

bool IsSafeInterface(REFIID iid) {
    return IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IShockwaveFlash) ||
           IsEqualIID(iid, IID_IPersistStreamInit) || IsEqualIID(iid, IID_IPersistPropertyBag) ||
           IsEqualIID(iid, IID_IPersist);
}

}  // namespace

HRESULT STDMETHODCALLTYPE TFlashControl::GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) {
    if (!supported || !enabled) return E_POINTER;
    *supported = 0;
    *enabled = 0;
    if (!IsSafeInterface(iid)) return E_NOINTERFACE;
    *supported = kSupportedSafety;
    *enabled = FSafetyEnabled;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashControl::SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) {
    if (!IsSafeInterface(iid)) return E_NOINTERFACE;
    if (mask & ~kSupportedSafety) return E_FAIL;  // an option this control cannot promise
    FSafetyEnabled = (FSafetyEnabled & ~mask) | (enabled & mask);
    return S_OK;
}

}  // namespace quorlin::control
