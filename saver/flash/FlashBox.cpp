// TFlashBox: making the control, setting up its site, reading its properties, and the
// box's COM identity. The site methods, the window and the Flash operations live in the
// files beside this one.

#include "saver/flash/FlashBox.h"

#include "saver/flash/FlashModule.h"
#include "saver/forms/ComErrors.h"
#include "saver/forms/WideText.h"

namespace quorlin {

const char kMainMovieUrl[] = "http://main";

// The misc status read first decides the site order, the visibility, the control style and the tab
// stop. A failure anywhere tears down whatever was built and raises again.
TFlashBox::TFlashBox(TComponent* owner) : TWinControl(owner) {
    try {
        CreateInstance();
        FOleObject->GetMiscStatus(DVASPECT_CONTENT, &FMiscStatus);
        // Controls that ask for the site first get it now; any others get it later in InitControl.
        if (HasMisc(kMiscSetClientSiteFirst)) Check(FOleObject->SetClientSite(ClientSite()));
        Check(FOleObject->QueryInterface(IID_IPersistStreamInit, FPersistStream.PutVoid()));
        if (HasMisc(kMiscInvisibleAtRuntime)) SetVisible(false);
        // Only a simple-frame control accepts child controls.
        ControlStyle = HasMisc(kMiscSimpleFrame) ? csAcceptsControls | csDoubleClicks | csNoStdEvents
                                                 : csDoubleClicks | csNoStdEvents;
        // Label-like controls and controls that never UI-activate are kept out of the tab order.
        TabStop = !HasMisc(kMiscActsLikeLabel) && !HasMisc(kMiscNoUIActivate);
        Check(RequestNewObjectLayout());
    } catch (...) {
        // The destructor does not run for a constructor that raised: undo here what exists.
        Teardown();
        throw;
    }
}

TFlashBox::~TFlashBox() { Teardown(); }

// The order matters: leave UI activation, close without saving, unadvise and drop the control
// interfaces, and only then detach the site and release the object.
void TFlashBox::Teardown() {
    SetUIActive(false);
    if (FOleObject) FOleObject->Close(OLECLOSE_NOSAVE);
    ReleaseControl();
    FPersistStream.Reset();
    // Clearing the site makes the control drop its reference to the box.
    if (FOleObject) FOleObject->SetClientSite(nullptr);
    FOleObject.Reset();
    // The window goes now, while the box is still a box: it finds no control to close.
    DestroyWnd();
}

// The class factory comes from FlashGetClassObject rather than CoCreateInstance.
void TFlashBox::CreateInstance() {
    LoadFlashModule();
    TComPtr<IClassFactory> factory;
    Check(FlashGetClassObject(CLSID_ShockwaveFlash, IID_IClassFactory, factory.PutVoid()));
    Check(factory->CreateInstance(nullptr, IID_IOleObject, FOleObject.PutVoid()));
    Check(FOleObject->QueryInterface(IID_IShockwaveFlash, FFlash.PutVoid()));
}

// A failing HRESULT becomes an exception through OleCheck.
void TFlashBox::Check(HRESULT result) { OleCheck(result); }

// A GetClientSite that raises is treated like one that fails: either way the box installs itself
// as the site.
void TFlashBox::SetClientSiteIfMissing() {
    TComPtr<IOleClientSite> current;
    HRESULT result = E_FAIL;
    try {
        result = FOleObject->GetClientSite(current.Put());
    } catch (...) {
        result = E_FAIL;
    }
    if (FAILED(result) || !current) Check(FOleObject->SetClientSite(ClientSite()));
}

// Runs lazily before each property read. A set FOleControl marks it done, and a failure resets it
// through ReleaseControl, so the next call tries again.
void TFlashBox::InitControl() {
    if (FOleControl) return;
    try {
        SetClientSiteIfMissing();
        Check(FPersistStream->InitNew());
        Check(FOleObject->QueryInterface(IID_IOleControl, FOleControl.PutVoid()));
        Check(FOleObject->QueryInterface(IID_IDispatch, FControlDispatch.PutVoid()));
        Advise();
        // DISPID_UNKNOWN tells the control that any ambient property may have changed.
        FOleControl->OnAmbientPropertyChange(DISPID_UNKNOWN);
        RequestNewObjectLayout();
    } catch (...) {
        ReleaseControl();
        throw;
    }
}

// Returns an empty pointer when there is no object, no container or no property-notify point.
TComPtr<IConnectionPoint> TFlashBox::PropertyConnectionPoint() {
    TComPtr<IConnectionPointContainer> container;
    TComPtr<IConnectionPoint> point;
    if (FOleObject && SUCCEEDED(FOleObject->QueryInterface(IID_IConnectionPointContainer, container.PutVoid())) &&
        container) {
        if (FAILED(container->FindConnectionPoint(IID_IPropertyNotifySink, point.Put()))) point.Reset();
    }
    return point;
}

void TFlashBox::Advise() {
    // A control that offers no property notifications is hosted all the same.
    FPropConnection = 0;
    TComPtr<IConnectionPoint> point = PropertyConnectionPoint();
    DWORD cookie = 0;
    // A zero FPropConnection means no connection, and ReleaseControl relies on that.
    if (point && SUCCEEDED(point->Advise(Identity(), &cookie))) FPropConnection = cookie;
}

void TFlashBox::ReleaseControl() {
    if (FPropConnection != 0) {
        // The point is looked up again because the box does not keep it.
        if (TComPtr<IConnectionPoint> point = PropertyConnectionPoint()) point->Unadvise(FPropConnection);
        FPropConnection = 0;
    }
    FControlDispatch.Reset();
    FOleControl.Reset();
}

// A property get without arguments. DISP_E_EXCEPTION becomes EOleException with the control's
// text, and any other failure becomes EOleSysError.
void TFlashBox::GetProperty(DISPID id, VARIANT& value) {
    InitControl();
    VariantInit(&value);
    DISPPARAMS noArguments = {nullptr, nullptr, 0, 0};
    EXCEPINFO exception = {};
    const HRESULT result = FControlDispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &noArguments, &value,
                                                    &exception, nullptr);
    if (SUCCEEDED(result)) return;
    if (result != DISP_E_EXCEPTION) throw EOleSysError("", result);
    // The exception details must be filled in before they are read.
    if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
    const std::string description = WideToAnsi(exception.bstrDescription);
    const std::string source = WideToAnsi(exception.bstrSource);
    // With scode 0 and wCode 5 the code is 0x80040205.
    const HRESULT code = exception.scode != 0 ? exception.scode : static_cast<HRESULT>(0x80040200 + exception.wCode);
    // The texts are copied first, then the BSTRs are freed.
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
    throw EOleException(description, code, source);
}

int32_t TFlashBox::GetIntegerProp(DISPID id) {
    VARIANT value;
    GetProperty(id, value);
    const int32_t result = value.lVal;
    VariantClear(&value);
    return result;
}

int16_t TFlashBox::GetWordBoolProp(DISPID id) {
    VARIANT value;
    GetProperty(id, value);
    // Keeps the low 16 bits, so VARIANT_TRUE (0xFFFF) reads as -1.
    const auto result = static_cast<int16_t>(value.lVal & 0xFFFF);
    VariantClear(&value);
    return result;
}

void TFlashBox::GetVariantProp(DISPID id, VARIANT& value) {
    // GetProperty initialises without clearing, so the caller's old contents are freed here.
    VariantClear(&value);
    GetProperty(id, value);
}

void* TFlashBox::FindInterface(REFIID iid) {
    // IUnknown maps to the IBindHost pointer, giving the box a single identity.
    if (iid == IID_IUnknown || iid == IID_IBindHost) return static_cast<IBindHost*>(this);
    if (iid == IID_IServiceProvider) return static_cast<IServiceProvider*>(this);
    if (iid == IID_ISimpleFrameSite) return static_cast<ISimpleFrameSite*>(this);
    if (iid == IID_IPropertyNotifySink) return static_cast<IPropertyNotifySink*>(this);
    if (iid == IID_IDispatch) return static_cast<IDispatch*>(this);
    if (iid == IID_IOleInPlaceFrame) return static_cast<IOleInPlaceFrame*>(this);
    if (iid == IID_IOleInPlaceSite) return static_cast<IOleInPlaceSite*>(this);
    if (iid == IID_IOleControlSite) return static_cast<IOleControlSite*>(this);
    if (iid == IID_IOleClientSite) return static_cast<IOleClientSite*>(this);
    return nullptr;
}

// The service id is ignored; every request is answered by the box's own interfaces.
HRESULT STDMETHODCALLTYPE TFlashBox::QueryService(REFGUID, REFIID iid, void** object) {
    return QueryInterface(iid, object);
}

}  // namespace quorlin
