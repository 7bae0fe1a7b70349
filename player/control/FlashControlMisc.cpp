// IOleControl, IViewObject2 and IConnectionPointContainer, and the
// ambient properties the control reads from its site.

#include <new>

#include "player/control/ConnectionPoint.h"
#include "player/control/ConnectionPointEnum.h"
#include "player/control/Failure.h"
#include "player/control/FlashControl.h"
#include "player/control/TypeLibrary.h"

namespace quorlin::control {

namespace {

// The value is initialised before Invoke, so the caller's VariantClear is valid even when the call
// fails.
bool ReadAmbient(IDispatch* ambient, DISPID id, VARIANT& value) {
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VariantInit(&value);
    return SUCCEEDED(ambient->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                                     nullptr));
}

}  // namespace

// Each of the three properties is read on its own. One the site lacks, or one that will not
// convert, leaves that field at its previous value. The conversions are done in place.
void TFlashControl::ReadAmbientProperties() {
    TComRef<IDispatch> ambient = FClientSite.As<IDispatch>(IID_IDispatch);
    if (!ambient) return;
    VARIANT value;
    if (ReadAmbient(ambient.Get(), DISPID_AMBIENT_BACKCOLOR, value) && SUCCEEDED(VariantChangeType(&value, &value, 0, VT_I4))) {
        // OleTranslateColor also resolves a system colour index into a plain COLORREF.
        OleTranslateColor(static_cast<OLE_COLOR>(value.lVal), nullptr, &FAmbientBackColor);
    }
    // Each read is cleared before the next, so a converted or returned value is freed before the
    // VARIANT is reused.
    VariantClear(&value);
    if (ReadAmbient(ambient.Get(), DISPID_AMBIENT_USERMODE, value) && SUCCEEDED(VariantChangeType(&value, &value, 0, VT_BOOL))) {
        FUserMode = value.boolVal != VARIANT_FALSE;
    }
    VariantClear(&value);
    if (ReadAmbient(ambient.Get(), DISPID_AMBIENT_LOCALEID, value) && SUCCEEDED(VariantChangeType(&value, &value, 0, VT_I4))) {
        FLocale = static_cast<LCID>(value.lVal);
    }
    VariantClear(&value);
}

void TFlashControl::NotifyPropertyChanged(DISPID id) {
    // Each pointer Sinks hands out is released after its call, so the loop owns one reference per
    // sink.
    for (IUnknown* sink : FPropertyNotify->Sinks()) {
        static_cast<IPropertyNotifySink*>(sink)->OnChanged(id);
        sink->Release();
    }
}

void TFlashControl::FireEvent(DISPID id, VARIANT* args, UINT count) {
    // While frozen, events are dropped, not queued.
    if (FFreezeEvents > 0) return;
    // No named arguments, and the caller passes the arguments already in reverse order.
    DISPPARAMS params = {args, nullptr, count, 0};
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
    // The event fires only when both strings were allocated. Both are freed either way, and
    // SysFreeString accepts null.
    if (arguments[0].bstrVal && arguments[1].bstrVal) FireEvent(kDispidFSCommand, arguments, 2);
    SysFreeString(arguments[0].bstrVal);
    SysFreeString(arguments[1].bstrVal);
}

// IOleControl
HRESULT STDMETHODCALLTYPE TFlashControl::GetControlInfo(CONTROLINFO* info) {
    if (!info) return E_POINTER;
    // The host must fill in cb. A smaller, older structure is refused, not partly filled.
    if (info->cb < sizeof(CONTROLINFO)) return E_INVALIDARG;
    info->hAccel = nullptr;  // no mnemonics
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashControl::OnMnemonic(MSG*) { return S_OK; }

// All ambients are read again whatever the id. The repaint does not erase, because painting fills
// the whole area itself.
HRESULT STDMETHODCALLTYPE TFlashControl::OnAmbientPropertyChange(DISPID) {
    ReadAmbientProperties();
    if (FWindow) InvalidateRect(FWindow, nullptr, FALSE);
    return S_OK;
}

// Calls nest: events flow again when every freeze is undone.
HRESULT STDMETHODCALLTYPE TFlashControl::FreezeEvents(BOOL freeze) {
    // Unfreezing is floored at zero, so an unbalanced call cannot leave the count negative.
    if (freeze) ++FFreezeEvents;
    else if (FFreezeEvents > 0) --FFreezeEvents;
    return S_OK;
}

// IViewObject, IViewObject2
HRESULT STDMETHODCALLTYPE TFlashControl::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC drawDc,
                                              LPCRECTL bounds, LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR),
                                              ULONG_PTR) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!drawDc || !bounds) return E_INVALIDARG;
    // RECTL and RECT hold the same four LONG fields, so they are copied field by field.
    const RECT target = {bounds->left, bounds->top, bounds->right, bounds->bottom};
    try {
        PaintFrame(drawDc, target);
    } catch (...) {
        // After a failed paint, the frame buffer is emptied before the failure is turned into an
        // HRESULT.
        FFrameBuffer = TFrameBuffer{};
        return FailureResult("IViewObject::Draw");
    }
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TFlashControl::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) {
    // There is no palette to report: S_FALSE with a null pointer.
    if (colors) *colors = nullptr;
    return S_FALSE;
}
HRESULT STDMETHODCALLTYPE TFlashControl::Freeze(DWORD, LONG, void*, DWORD*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::Unfreeze(DWORD) { return E_NOTIMPL; }
// Only one view sink is held; a new call replaces it, and a null sink clears it. The aspect is
// ignored. With ADVF_ONLYONCE in the flags, OnMovieNews drops the sink after its first notice.
HRESULT STDMETHODCALLTYPE TFlashControl::SetAdvise(DWORD, DWORD flags, IAdviseSink* sink) {
    FViewAdviseSink = TComRef<IAdviseSink>::Share(sink);
    FViewAdviseFlags = flags;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TFlashControl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
    if (aspects) *aspects = DVASPECT_CONTENT;
    if (flags) *flags = FViewAdviseFlags;
    // Detaching a copy hands the caller its own reference, or null when no sink is held.
    if (sink) *sink = TComRef<IAdviseSink>(FViewAdviseSink).Detach();
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TFlashControl::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
    // Forwards to IOleObject::GetExtent, ignoring the index and the target device.
    return GetExtent(aspect, size);
}

// IConnectionPointContainer
HRESULT STDMETHODCALLTYPE TFlashControl::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (!points) return E_POINTER;
    *points = new (std::nothrow) TConnectionPointEnum({FPropertyNotify, FEvents});
    return *points ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE TFlashControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    TConnectionPoint* found = nullptr;
    if (IsEqualIID(iid, IID_IPropertyNotifySink)) found = FPropertyNotify;
    if (IsEqualIID(iid, DIID_IShockwaveFlashEvents)) found = FEvents;
    if (!found) return CONNECT_E_NOCONNECTION;
    // The out pointer carries its own reference.
    found->AddRef();
    *point = found;
    return S_OK;
}

}  // namespace quorlin::control
