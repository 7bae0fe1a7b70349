// IConnectionPointContainer and the events the control raises through its connection
// points: property changes to IPropertyNotifySink, the movie's events to the event sinks.

#include <new>

#include "player/control/ConnectionPoint.h"
#include "player/control/ConnectionPointEnum.h"
#include "player/control/FlashControl.h"
#include "player/control/TypeLibrary.h"

namespace quorlin::control {

// Each pointer from Sinks() is released after its call, so the loop owns one reference per sink.
// Unlike FireEvent, these notifications are not held back by FreezeEvents.
void TFlashControl::NotifyPropertyChanged(DISPID id) {
    for (IUnknown* sink : FPropertyNotify->Sinks()) {
        static_cast<IPropertyNotifySink*>(sink)->OnChanged(id);
        sink->Release();
    }
}

void TFlashControl::FireEvent(DISPID id, VARIANT* args, UINT count) {
    // While frozen, events are dropped, not queued.
    if (FFreezeEvents > 0) return;
    // No named arguments, and args must already be in IDispatch's reverse order.
    DISPPARAMS params = {args, nullptr, count, 0};
    // Invoke's result is ignored, so a failing sink does not keep the rest from being called.
    for (IUnknown* sink : FEvents->Sinks()) {
        // Every sink took the connection as the dispinterface or as IDispatch.
        static_cast<IDispatch*>(sink)->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                                             nullptr, nullptr);
        sink->Release();
    }
}

void TFlashControl::FireReadyStateChange(long state) {
    VARIANT argument;
    argument.vt = VT_I4;
    argument.lVal = state;
    FireEvent(kDispidOnReadyStateChange, &argument, 1);
}

void TFlashControl::FireProgress(long percent) {
    VARIANT argument;
    argument.vt = VT_I4;
    argument.lVal = percent;
    FireEvent(kDispidOnProgress, &argument, 1);
}

void TFlashControl::FireFsCommand(const std::wstring& command, const std::wstring& args) {
    // In IDispatch's order: the arguments, then the command.
    VARIANT arguments[2];
    arguments[0].vt = VT_BSTR;
    arguments[0].bstrVal = SysAllocStringLen(args.data(), static_cast<UINT>(args.size()));
    arguments[1].vt = VT_BSTR;
    arguments[1].bstrVal = SysAllocStringLen(command.data(), static_cast<UINT>(command.size()));
    // The event fires only if both strings were allocated. SysFreeString accepts null, so freeing
    // is unconditional.
    if (arguments[0].bstrVal && arguments[1].bstrVal) FireEvent(kDispidFSCommand, arguments, 2);
    SysFreeString(arguments[0].bstrVal);
    SysFreeString(arguments[1].bstrVal);
}

// The enumerator is given both connection points, and nothrow new turns an allocation failure into
// E_OUTOFMEMORY.
HRESULT STDMETHODCALLTYPE TFlashControl::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (!points) return E_POINTER;
    *points = new (std::nothrow) TConnectionPointEnum({FPropertyNotify, FEvents});
    return *points ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE TFlashControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    TConnectionPoint* found = nullptr;
    // Only these two interfaces have connection points; any other IID gets CONNECT_E_NOCONNECTION.
    if (IsEqualIID(iid, IID_IPropertyNotifySink)) found = FPropertyNotify;
    if (IsEqualIID(iid, DIID_IShockwaveFlashEvents)) found = FEvents;
    if (!found) return CONNECT_E_NOCONNECTION;
    // The caller receives its own reference and must release it.
    found->AddRef();
    *point = found;
    return S_OK;
}

}  // namespace quorlin::control
