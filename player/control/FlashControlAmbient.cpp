// IOleControl: the ambient properties the control reads from its site, mnemonics (it has
// none) and the freezing of events.

#include "player/control/FlashControl.h"

namespace quorlin::control {

namespace {

// Reads one property with no arguments through IDispatch::Invoke and reports only success. The
// VARIANT is initialised first, so the caller's VariantClear is valid even when Invoke fails.
bool ReadAmbient(IDispatch* ambient, DISPID id, VARIANT& value) {
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VariantInit(&value);
    return SUCCEEDED(ambient->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                                     nullptr));
}

}  // namespace

// Fields whose read or coercion fails keep their previous values, and a site without IDispatch
// leaves all three untouched. One VARIANT is reused, so each read is followed by VariantClear to
// free what the last get returned.
void TFlashControl::ReadAmbientProperties() {
    TComPtr<IDispatch> ambient = FClientSite.As<IDispatch>(IID_IDispatch);
    if (!ambient) return;
    VARIANT value;
    if (ReadAmbient(ambient.Get(), DISPID_AMBIENT_BACKCOLOR, value) && SUCCEEDED(VariantChangeType(&value, &value, 0, VT_I4))) {
        OleTranslateColor(static_cast<OLE_COLOR>(value.lVal), nullptr, &FAmbientBackColor);
    }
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

HRESULT STDMETHODCALLTYPE TFlashControl::GetControlInfo(CONTROLINFO* info) {
    if (!info) return E_POINTER;
    // A smaller cb means the container's structure cannot hold every field written below.
    if (info->cb < sizeof(CONTROLINFO)) return E_INVALIDARG;
    info->hAccel = nullptr;  // no mnemonics
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashControl::OnMnemonic(MSG*) { return S_OK; }

// Rereads all three properties whatever DISPID changed, then repaints so a new back colour shows.
HRESULT STDMETHODCALLTYPE TFlashControl::OnAmbientPropertyChange(DISPID) {
    ReadAmbientProperties();
    if (FWindow) InvalidateRect(FWindow, nullptr, FALSE);
    return S_OK;
}

// Calls nest: events flow again when every freeze is undone.
HRESULT STDMETHODCALLTYPE TFlashControl::FreezeEvents(BOOL freeze) {
    // An unfreeze at zero is ignored, so the count never goes negative.
    if (freeze) ++FFreezeEvents;
    else if (FFreezeEvents > 0) --FFreezeEvents;
    return S_OK;
}

}  // namespace quorlin::control
