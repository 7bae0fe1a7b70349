// IDispatch and IProvideClassInfo2, in vtable order: automation through the type library
// that the DLL carries, so that every member works by name and by dispatch id.

#include "common/text/ColorOrder.h"
#include "player/control/FlashControl.h"
#include "player/control/TypeLibrary.h"

namespace quorlin::control {

// The vtable side of the dual interface: ITypeInfo::Invoke calls through its slots.
HRESULT TFlashControl::DispatchTypeInfo(ITypeInfo** info) {
    if (!FInterfaceInfo) {
        TComPtr<ITypeInfo> dispatch;
        HRESULT hr = LoadPlayerTypeInfo(IID_IShockwaveFlash, dispatch.Put());
        if (FAILED(hr)) return hr;
        HREFTYPE vtableSide = 0;
        hr = dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtableSide);
        if (SUCCEEDED(hr)) hr = dispatch->GetRefTypeInfo(vtableSide, FInterfaceInfo.Put());
        if (FAILED(hr)) return hr;
    }
    *info = FInterfaceInfo.Get();
    return S_OK;
}

// The stock BackColor (an OLE_COLOR, 0x00BBGGRR), which containers read back when the
// control reports DISPID_BACKCOLOR as changed: the colour the control shows, that is
// BackgroundColor when one is set.
HRESULT TFlashControl::InvokeStockBackColor(WORD flags, DISPPARAMS* params, VARIANT* result) {
    if (!params) return E_INVALIDARG;
    if (flags & DISPATCH_PROPERTYGET) {
        if (params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
        if (!result) return S_OK;
        const uint32_t rgb = DisplayedBackground();
        VariantInit(result);
        result->vt = VT_I4;
        result->lVal = static_cast<long>(RgbToColorref(rgb));
        return S_OK;
    }
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
        VARIANT value;
        VariantInit(&value);
        if (FAILED(VariantChangeType(&value, &params->rgvarg[0], 0, VT_I4))) return DISP_E_TYPEMISMATCH;
        COLORREF color = 0;
        if (FAILED(OleTranslateColor(static_cast<OLE_COLOR>(value.lVal), nullptr, &color))) return E_INVALIDARG;
        return put_BackgroundColor(static_cast<long>(ColorrefToRgb(color)));
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT STDMETHODCALLTYPE TFlashControl::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashControl::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return LoadPlayerTypeInfo(IID_IShockwaveFlash, info);
}

HRESULT STDMETHODCALLTYPE TFlashControl::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    ITypeInfo* info = nullptr;
    const HRESULT hr = DispatchTypeInfo(&info);
    if (FAILED(hr)) return hr;
    return DispGetIDsOfNames(info, names, count, ids);
}

HRESULT STDMETHODCALLTYPE TFlashControl::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                                                VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (id == DISPID_BACKCOLOR) return InvokeStockBackColor(flags, params, result);
    ITypeInfo* info = nullptr;
    const HRESULT hr = DispatchTypeInfo(&info);
    if (FAILED(hr)) return hr;
    return info->Invoke(static_cast<IShockwaveFlash*>(this), id, flags, params, result, exception, argError);
}

// IProvideClassInfo
HRESULT STDMETHODCALLTYPE TFlashControl::GetClassInfo(ITypeInfo** info) {
    return LoadPlayerTypeInfo(CLSID_TessalySwfPlayer, info);
}

// IProvideClassInfo2
HRESULT STDMETHODCALLTYPE TFlashControl::GetGUID(DWORD kind, GUID* guid) {
    if (!guid) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
        *guid = GUID_NULL;
        return E_INVALIDARG;
    }
    *guid = DIID_IShockwaveFlashEvents;
    return S_OK;
}

}  // namespace quorlin::control
