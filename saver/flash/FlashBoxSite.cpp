// TFlashBox as the control's site: the client, control, in-place and frame interfaces,
// the ambient properties and the property notifications. Site methods never raise to the
// control; each returns the result the OLE container protocol expects of this host.

#include <algorithm>
#include <cmath>

#include "saver/flash/FlashBox.h"
#include "saver/forms/ComErrors.h"
#include "saver/forms/Form.h"
#include "saver/forms/OleFont.h"
#include "saver/forms/Scaling.h"
#include "saver/forms/WideText.h"

namespace quorlin {

namespace {

// A clip rectangle spanning the whole positive range of a 16-bit coordinate, handed to the control
// by GetWindowContext and OnPosRectChange so the site adds no clipping of its own.
constexpr RECT kNoClip = {0, 0, 32767, 32767};
// HIMETRIC units are hundredths of a millimetre, so 2540 make one inch: at 96 dpi, 2540 HIMETRIC
// is 96 pixels.
constexpr int kHimetricPerInch = 2540;

// Sets a guard for the span of one action, also when the action raises.
class TGuard {
public:
    // The destructor sets the flag to false rather than restoring its earlier value, so a guard
    // belongs only where the flag was just seen false, as in OnChanged.
    explicit TGuard(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TGuard() { FFlag = false; }
    TGuard(const TGuard&) = delete;
    TGuard& operator=(const TGuard&) = delete;

private:
    bool& FFlag;
};

// A VARIANT that is cleared when it goes.
struct TVariant {
    // VariantInit leaves VT_EMPTY, so the destructor's VariantClear is harmless when nothing was
    // stored; copies are deleted because two copies would clear the same contents twice.
    TVariant() { VariantInit(&Value); }
    ~TVariant() { VariantClear(&Value); }
    TVariant(const TVariant&) = delete;
    TVariant& operator=(const TVariant&) = delete;
    VARIANT Value;
};

// Writes over result without clearing it, so result must hold nothing that needs freeing;
// VARIANT_TRUE is -1, not 1.
void SetBool(VARIANT* result, bool value) {
    result->vt = VT_BOOL;
    result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetInt(VARIANT* result, int32_t value) {
    result->vt = VT_I4;
    result->lVal = value;
}

}  // namespace

// --- IOleClientSite ---

HRESULT STDMETHODCALLTYPE TFlashBox::SaveObject() { return S_OK; }

// The out pointer is nulled before failing so the caller never reads an uninitialised pointer.
HRESULT STDMETHODCALLTYPE TFlashBox::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}

// The box offers no container object; E_NOINTERFACE tells the control so.
HRESULT STDMETHODCALLTYPE TFlashBox::GetContainer(IOleContainer** container) {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
}

// HookControlWndProc returns at once when the control is not in place or a window is already
// adopted, so this and CreateWnd may both call it; exceptions must not cross the COM boundary,
// hence E_FAIL.
HRESULT STDMETHODCALLTYPE TFlashBox::ShowObject() {
    // The adoption can fail only for a control without a window; that is its answer.
    try {
        HookControlWndProc();
    } catch (const std::exception&) {
        return E_FAIL;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashBox::OnShowWindow(BOOL) { return S_OK; }

// The extent is HIMETRIC, turned into pixels: 5080 x 2540 at 96 dpi gives 192 x 96. SetBounds then
// offers a changed size back to the control through SetExtent.
HRESULT STDMETHODCALLTYPE TFlashBox::RequestNewObjectLayout() {
    if (!FOleObject) return E_UNEXPECTED;
    SIZEL extent = {};
    const HRESULT result = FOleObject->GetExtent(DVASPECT_CONTENT, &extent);
    // Any result but S_OK, S_FALSE included, is returned without resizing.
    if (result != S_OK) return result;
    int width = MulDiv(extent.cx, ScreenDpi(), kHimetricPerInch);
    int height = MulDiv(extent.cy, ScreenDpi(), kHimetricPerInch);
    // Before the site is set up, a control invisible at run time is capped at 32 pixels a side:
    // 200 x 20 becomes 32 x 20.
    if (HasMisc(kMiscInvisibleAtRuntime) && !FOleControl) {
        width = std::min(width, 32);
        height = std::min(height, 32);
    }
    SetBounds(Left(), Top(), width, height);
    return S_OK;
}

// --- IOleControlSite ---

HRESULT STDMETHODCALLTYPE TFlashBox::OnControlInfoChanged() { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE TFlashBox::LockInPlaceActive(BOOL) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE TFlashBox::GetExtendedControl(IDispatch** control) {
    if (control) *control = nullptr;
    return E_NOTIMPL;
}

// The flag picks the direction, and positions and sizes are converted alike. MulDiv rounds to
// nearest, so 1000 HIMETRIC at 96 dpi gives 38 pixels, while 38 pixels converts back to 1005, so a
// round trip need not be exact.
HRESULT STDMETHODCALLTYPE TFlashBox::TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) {
    if (!himetric || !container) return E_POINTER;
    const int ppi = ScreenDpi();
    if (flags & XFORMCOORDS_HIMETRICTOCONTAINER) {
        container->x = static_cast<float>(MulDiv(himetric->x, ppi, kHimetricPerInch));
        container->y = static_cast<float>(MulDiv(himetric->y, ppi, kHimetricPerInch));
    } else {
        // nearbyint under the default rounding mode: halves go to the even neighbour.
        himetric->x = static_cast<LONG>(std::nearbyint(static_cast<double>(container->x) * kHimetricPerInch / ppi));
        himetric->y = static_cast<LONG>(std::nearbyint(static_cast<double>(container->y) * kHimetricPerInch / ppi));
    }
    return S_OK;
}

// The control-site form: keys the control offers back to the box are not handled.
HRESULT STDMETHODCALLTYPE TFlashBox::TranslateAccelerator(MSG*, DWORD) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE TFlashBox::OnFocus(BOOL) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE TFlashBox::ShowPropertyFrame() { return E_NOTIMPL; }

// --- IOleWindow ---

HRESULT STDMETHODCALLTYPE TFlashBox::ContextSensitiveHelp(BOOL) { return S_OK; }

// The site's window is the one the control activates in; E_FAIL when there is no parent window
// yet.
HRESULT TFlashBox::SiteGetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = ParentHandle();
    return *window ? S_OK : E_FAIL;
}

// The frame is the topmost window; TopParentHandle answers null rather than the box's own window,
// giving E_FAIL.
HRESULT TFlashBox::FrameGetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = TopParentHandle();
    return *window ? S_OK : E_FAIL;
}

// --- IOleInPlaceSite ---

HRESULT STDMETHODCALLTYPE TFlashBox::CanInPlaceActivate() { return S_OK; }

// Called back from DoVerb during activation. A failed query leaves its pointer null and activation
// still succeeds here; CreateWnd then raises when FOleInPlaceObject is missing.
HRESULT STDMETHODCALLTYPE TFlashBox::OnInPlaceActivate() {
    if (!FOleObject) return S_OK;
    if (FAILED(FOleObject->QueryInterface(IID_IOleInPlaceObject, FOleInPlaceObject.PutVoid()))) {
        FOleInPlaceObject.Reset();
    }
    if (FAILED(FOleObject->QueryInterface(IID_IOleInPlaceActiveObject, FOleInPlaceActiveObject.PutVoid()))) {
        FOleInPlaceActiveObject.Reset();
    }
    return S_OK;
}

// Makes the box its form's active OLE control, UI-deactivating any other first.
HRESULT STDMETHODCALLTYPE TFlashBox::OnUIActivate() {
    SetUIActive(true);
    return S_OK;
}

// The frame is the box itself, AddRef'd for the caller's reference; that count never frees the
// box. No document window is given, the position is in the parent's client coordinates, and no
// accelerator table is passed.
HRESULT STDMETHODCALLTYPE TFlashBox::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                                      LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    if (frame) *frame = nullptr;
    if (document) *document = nullptr;
    if (frame) {
        *frame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
    }
    if (position) *position = BoundsRect();
    if (clip) *clip = kNoClip;
    if (info) {
        info->fMDIApp = FALSE;
        info->hwndFrame = TopParentHandle();
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashBox::Scroll(SIZE) { return E_NOTIMPL; }

// SetMenu with a null shared menu puts the form's own menu back and removes the OLE menu
// descriptor before the box stops being the active OLE control.
HRESULT STDMETHODCALLTYPE TFlashBox::OnUIDeactivate(BOOL) {
    SetMenu(nullptr, nullptr, nullptr);
    SetUIActive(false);
    return S_OK;
}

// After this, OnPosRectChange and DeactivateAndUndo do nothing and HookControlWndProc adopts no
// window until the next activation.
HRESULT STDMETHODCALLTYPE TFlashBox::OnInPlaceDeactivate() {
    FOleInPlaceActiveObject.Reset();
    FOleInPlaceObject.Reset();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashBox::DiscardUndoState() { return E_NOTIMPL; }

// No undo state is kept, so this only leaves the UI-active state.
HRESULT STDMETHODCALLTYPE TFlashBox::DeactivateAndUndo() {
    if (FOleInPlaceObject) FOleInPlaceObject->UIDeactivate();
    return S_OK;
}

// The control's rectangle is passed back as given with kNoClip; the box's own bounds are not
// changed.
HRESULT STDMETHODCALLTYPE TFlashBox::OnPosRectChange(LPCRECT position) {
    if (FOleInPlaceObject && position) FOleInPlaceObject->SetObjectRects(position, &kNoClip);
    return S_OK;
}

// --- IOleInPlaceUIWindow, IOleInPlaceFrame ---

HRESULT STDMETHODCALLTYPE TFlashBox::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }

// GetBorder and this both refuse tool space, so the control gets no toolbars in the frame.
HRESULT STDMETHODCALLTYPE TFlashBox::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }

HRESULT STDMETHODCALLTYPE TFlashBox::SetBorderSpace(LPCBORDERWIDTHS) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE TFlashBox::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }

// Copies each top-level item of the form's menu into the shared menu in order, popup handles
// included, so both menus show the same popups. A failed copy is skipped and not counted: of 3
// items with the second failing, width[0] becomes 2. Without a form menu, widths are left
// untouched.
HRESULT STDMETHODCALLTYPE TFlashBox::InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) {
    HMENU menu = GetMainMenu();
    if (!menu || !shared || !widths) return S_OK;
    // The container's groups are the even ones (File 0, Container 2, Window 4); the menu
    // bar's items all count as the File group, the form library having no other grouping.
    UINT inserted = 0;
    const int count = GetMenuItemCount(menu);
    for (int index = 0; index < count; ++index) {
        char text[256] = {};
        MENUITEMINFOA item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_ID | MIIM_FTYPE;
        item.dwTypeData = text;
        // One byte is left for the terminator; longer item text is cut to 255 characters.
        item.cch = sizeof text - 1;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(index), TRUE, &item)) continue;
        if (InsertMenuItemA(shared, inserted, TRUE, &item)) ++inserted;
    }
    widths->width[0] = static_cast<LONG>(inserted);
    widths->width[2] = 0;
    widths->width[4] = 0;
    return S_OK;
}

// The shared menu goes on the form's window, or the form's own menu when shared is null;
// OleSetMenuDescriptor routes the control's menu commands to activeObject and also runs when the
// form has no handle yet.
HRESULT STDMETHODCALLTYPE TFlashBox::SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) {
    HMENU menu = GetMainMenu();
    if (!menu) return S_OK;
    TCustomForm* form = GetMainMenuForm();
    HWND formWindow = form && form->HandleAllocated() ? form->Handle() : nullptr;
    if (formWindow) ::SetMenu(formWindow, shared ? shared : menu);
    return OleSetMenuDescriptor(descriptor, formWindow, activeObject, nullptr, nullptr);
}

// Takes items from position 0 until the menu is empty; RemoveMenu detaches popups without
// destroying them, so popups shared with the form's menu by InsertMenus survive.
HRESULT STDMETHODCALLTYPE TFlashBox::RemoveMenus(HMENU shared) {
    while (GetMenuItemCount(shared) > 0) {
        // A menu that refuses the removal would loop for ever.
        if (!RemoveMenu(shared, 0, MF_BYPOSITION)) break;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashBox::SetStatusText(LPCOLESTR) { return S_OK; }

HRESULT STDMETHODCALLTYPE TFlashBox::EnableModeless(BOOL) { return S_OK; }

// The frame has no accelerators; S_FALSE leaves the key to the control.
HRESULT STDMETHODCALLTYPE TFlashBox::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

// --- IDispatch: ambient properties ---

HRESULT STDMETHODCALLTYPE TFlashBox::GetTypeInfoCount(UINT* count) {
    // With no type information and no GetIDsOfNames, the control must use the standard ambient
    // DISPIDs.
    if (count) *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashBox::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TFlashBox::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

// Only property gets are answered; puts, method calls and unknown ambients get
// DISP_E_MEMBERNOTFOUND, which tells the control to use its own default. Parameters are ignored.
HRESULT STDMETHODCALLTYPE TFlashBox::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                                            EXCEPINFO*, UINT*) {
    if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
    // UserMode and UIDead below are each other's inverse, both taken from this flag.
    const bool designing = (ComponentState & csDesigning) != 0;
    switch (id) {
        case DISPID_AMBIENT_BACKCOLOR: SetInt(result, Color()); return S_OK;
        case DISPID_AMBIENT_DISPLAYNAME:
            result->vt = VT_BSTR;
            // The caller owns the BSTR and frees it when it clears the VARIANT.
            result->bstrVal = SysAllocString(AnsiToWide(Name).c_str());
            return S_OK;
        case DISPID_AMBIENT_FONT:
            try {
                // Font is the parent's while ParentFont holds and there is a parent.
                result->vt = VT_DISPATCH;
                // Detach hands the font's reference to the VARIANT, so the caller's clear releases
                // it.
                result->pdispVal = GetOleFont(Font()).Detach();
            } catch (const EOleSysError& error) {
                result->vt = VT_EMPTY;
                return error.ErrorCode();
            }
            return S_OK;
        case DISPID_AMBIENT_FORECOLOR: SetInt(result, Font().Color()); return S_OK;
        case DISPID_AMBIENT_LOCALEID: SetInt(result, static_cast<int32_t>(GetUserDefaultLCID())); return S_OK;
        // The box reflects notifications to the control: DefaultHandler maps the reflected range
        // onto the OLE one.
        case DISPID_AMBIENT_MESSAGEREFLECT: SetBool(result, true); return S_OK;
        case DISPID_AMBIENT_USERMODE: SetBool(result, !designing); return S_OK;
        case DISPID_AMBIENT_UIDEAD: SetBool(result, designing); return S_OK;
        case DISPID_AMBIENT_SHOWGRABHANDLES: SetBool(result, false); return S_OK;
        case DISPID_AMBIENT_SHOWHATCHING: SetBool(result, false); return S_OK;
        case DISPID_AMBIENT_SUPPORTSMNEMONICS: SetBool(result, true); return S_OK;
        case DISPID_AMBIENT_AUTOCLIP: SetBool(result, true); return S_OK;
        default: return DISP_E_MEMBERNOTFOUND;
    }
}

// --- IPropertyNotifySink ---

HRESULT STDMETHODCALLTYPE TFlashBox::OnChanged(DISPID id) {
    // Copies a property the control changed into the box. Each guard ignores a notification for
    // the same property arriving while the box is copying it; FONT and FORECOLOR share one guard.
    // A failed read leaves the box as it was and still answers S_OK.
    try {
        switch (id) {
            case DISPID_BACKCOLOR:
                if (!FUpdatingColor) {
                    TGuard guard(FUpdatingColor);
                    SetColor(GetIntegerProp(DISPID_BACKCOLOR));
                }
                break;
            case DISPID_FONT:
                if (!FUpdatingFont) {
                    TGuard guard(FUpdatingFont);
                    // Cleared on every way out: a font SetOleFont cannot read is released all the same.
                    TVariant value;
                    // VT_DISPATCH and VT_UNKNOWN keep their pointer in the same place in the
                    // VARIANT, so punkVal serves both.
                    GetVariantProp(DISPID_FONT, value.Value);
                    TComPtr<IFontDisp> font;
                    // A FONT that is no OLE font leaves the box's font as it is.
                    if ((value.Value.vt == VT_DISPATCH || value.Value.vt == VT_UNKNOWN) && value.Value.punkVal &&
                        SUCCEEDED(value.Value.punkVal->QueryInterface(IID_IFontDisp, font.PutVoid()))) {
                        SetOleFont(OwnFont(), font.Get());
                    }
                }
                break;
            case DISPID_FORECOLOR:
                if (!FUpdatingFont) {
                    TGuard guard(FUpdatingFont);
                    // Mirrors the ambient ForeColor, which Invoke reads from Font().Color().
                    OwnFont().SetColor(GetIntegerProp(DISPID_FORECOLOR));
                }
                break;
            case DISPID_ENABLED:
                if (!FUpdatingEnabled) {
                    TGuard guard(FUpdatingEnabled);
                    // Any nonzero VARIANT_BOOL counts as enabled.
                    SetEnabled(GetWordBoolProp(DISPID_ENABLED) != 0);
                }
                break;
            default: break;
        }
    } catch (const EOleError&) {
        // The control's value could not be read: the box keeps what it had.
    } catch (const std::exception&) {
        return E_FAIL;
    }
    return S_OK;
}

// Every edit the control asks for is allowed.
HRESULT STDMETHODCALLTYPE TFlashBox::OnRequestEdit(DISPID) { return S_OK; }

// --- ISimpleFrameSite ---

HRESULT STDMETHODCALLTYPE TFlashBox::PreMessageFilter(HWND, UINT, WPARAM, LPARAM, LRESULT*, DWORD*) { return S_OK; }

// Both filters return S_OK without touching the message, letting it go on.
HRESULT STDMETHODCALLTYPE TFlashBox::PostMessageFilter(HWND, UINT, WPARAM, LPARAM, LRESULT*, DWORD) { return S_OK; }

}  // namespace quorlin
