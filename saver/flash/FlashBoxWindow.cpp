// TFlashBox and its window: activating the control in place and adopting its window,
// giving it back, routing messages (keys, reflected messages, painting), UI activation
// with the form, and sizes between pixels and HIMETRIC.

#include "saver/base/Exception.h"
#include "saver/base/FormatText.h"
#include "saver/flash/FlashBox.h"
#include "saver/forms/Application.h"
#include "saver/forms/ComErrors.h"
#include "saver/forms/Form.h"
#include "saver/forms/Scaling.h"

namespace quorlin {

namespace {

constexpr int kHimetricPerInch = 2540;
// The platform's reflected messages (CN_BASE + m) become the OLE ones (OCM_BASE + m).
constexpr UINT kReflectedFirst = CN_BASE;
// Registered window messages start at 0xC000 and are never remapped.
constexpr UINT kReflectedEnd = 0xC000;
constexpr UINT kReflectedToOle = CN_BASE - 0x2000;
// Reflected keyboard messages, offered to the control's accelerators in WndProc.
constexpr UINT kKeyFirst = CN_BASE + WM_KEYFIRST;
constexpr UINT kKeyLast = CN_BASE + WM_KEYLAST;
// The point a synthesised keyboard message carries: no real position exists for it.
constexpr LONG kNoPoint = 0x115DE1F1;

}  // namespace

// The order matters: InitControl sets up the site, DoVerb activates the control at the box's
// bounds and calls OnInPlaceActivate back, and only then can its window be adopted. The DoVerb
// result is unchecked; success is judged by FOleInPlaceObject.
void TFlashBox::CreateWnd() {
    // The control activates inside the parent's window and asks the site for the frame's:
    // without either there is nothing to activate in, and asking would come back here.
    if (!ParentHandle()) throw EInvalidOperation(FormatText("Control '%s' has no parent window", {Name}));
    InitControl();
    if (HasMisc(kMiscInvisibleAtRuntime)) {
        TWinControl::CreateWnd();
        return;
    }
    RECT bounds = BoundsRect();
    FOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, ClientSite(), 0, ParentHandle(), &bounds);
    if (!FOleInPlaceObject) throw EOleError("OLE control activation failed");
    HookControlWndProc();
    // Activation may show the control's window; a box that is not Visible hides it again.
    if (!Visible() && IsWindowVisible(FHandle)) ShowWindow(FHandle, SW_HIDE);
}

// GetWindow's result is unchecked; a null window raises.
void TFlashBox::HookControlWndProc() {
    if (!FOleInPlaceObject || FHandle) return;
    HWND window = nullptr;
    FOleInPlaceObject->GetWindow(&window);
    if (!window) throw EOleError("Could not obtain OLE control window handle");
    AdoptWindow(window);
}

// The handle is dropped before Close so the box never holds a window the control has destroyed;
// OLECLOSE_NOSAVE ends the control without saving.
void TFlashBox::DestroyWindowHandle() {
    if (HasMisc(kMiscInvisibleAtRuntime)) {
        TWinControl::DestroyWindowHandle();
        return;
    }
    // The window is the control's: it gets its procedure back and the control ends it.
    DetachHandle();
    if (FOleObject) FOleObject->Close(OLECLOSE_NOSAVE);
}

// Example: a reflected WM_COMMAND arrives as CN_BASE + WM_COMMAND and reaches the control's
// procedure as OCM_BASE + WM_COMMAND.
LRESULT TFlashBox::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!FHandle) return TWinControl::DefaultHandler(message, wParam, lParam);
    if (message >= kReflectedFirst && message < kReflectedEnd) message -= kReflectedToOle;
    // A box with a window of its own (a control invisible at run time) has no control
    // procedure to pass to.
    if (!HasMisc(kMiscSimpleFrame) && FDefWndProc) return CallWindowProcA(FDefWndProc, FHandle, message, wParam, lParam);
    return TWinControl::DefaultHandler(message, wParam, lParam);
}

// A reflected key is rebuilt as the plain key message; if the control's TranslateAccelerator takes
// it (S_OK), 1 is returned without base processing.
LRESULT TFlashBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= kKeyFirst && message <= kKeyLast && FOleInPlaceActiveObject) {
        MSG msg = {};
        msg.hwnd = FHandle;
        msg.message = message - CN_BASE;
        msg.wParam = wParam;
        msg.lParam = lParam;
        msg.time = static_cast<DWORD>(GetMessageTime());
        msg.pt = {kNoPoint, kNoPoint};
        if (FOleInPlaceActiveObject->TranslateAccelerator(&msg) == S_OK) return 1;
    }
    switch (message) {
        case CM_PARENTFONTCHANGED:
            // Only while the box follows its parent's font are Font and ForeColor re-announced,
            // and only once the site is set up; the message still reaches the base handler.
            if (ParentFont() && FOleControl) {
                FOleControl->OnAmbientPropertyChange(DISPID_AMBIENT_FONT);
                FOleControl->OnAmbientPropertyChange(DISPID_AMBIENT_FORECOLOR);
            }
            break;
        case CM_PARENTCOLORCHANGED:
            if (ParentColor() && FOleControl) FOleControl->OnAmbientPropertyChange(DISPID_AMBIENT_BACKCOLOR);
            break;
        case CM_DIALOGKEY: return DialogKey(wParam, lParam);
        case WM_ERASEBKGND:
            // A control with its own window erases it through its own procedure.
            if (!HasMisc(kMiscInvisibleAtRuntime)) return DefaultHandler(message, wParam, lParam);
            break;
        case WM_PAINT:
            if (HasMisc(kMiscInvisibleAtRuntime)) return PaintControl(wParam);
            break;
        case CM_UIACTIVATE: UIActivateMessage(); return 0;
        case CM_UIDEACTIVATE: UIDeactivateMessage(); return 0;
        case CM_DOCWINDOWACTIVATE: DocWindowActivateMessage(wParam); return 0;
        default: break;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}

// A key matching the control's mnemonic table goes to OnMnemonic as a WM_KEYDOWN and counts as
// handled; otherwise the base class handles the dialog key.
LRESULT TFlashBox::DialogKey(WPARAM key, LPARAM keyData) {
    if (CanFocus() && FOleControl) {
        CONTROLINFO info = {};
        info.cb = sizeof info;
        if (FOleControl->GetControlInfo(&info) == S_OK && info.cAccel != 0) {
            MSG msg = {};
            msg.hwnd = FHandle;
            msg.message = WM_KEYDOWN;
            msg.wParam = key;
            msg.lParam = keyData;
            WORD command = 0;
            if (IsAccelerator(info.hAccel, info.cAccel, &msg, &command)) {
                FOleControl->OnMnemonic(&msg);
                return 1;
            }
        }
    }
    return TWinControl::WndProc(CM_DIALOGKEY, key, keyData);
}

// A nonzero wParam is used as the device context; otherwise BeginPaint and EndPaint bracket the
// drawing into the client rectangle.
LRESULT TFlashBox::PaintControl(WPARAM wParam) {
    // A control without a window of its own is drawn by the box.
    HDC dc = reinterpret_cast<HDC>(wParam);
    PAINTSTRUCT paint = {};
    const bool began = dc == nullptr;
    if (began) dc = BeginPaint(FHandle, &paint);
    RECT client = {};
    GetClientRect(FHandle, &client);
    if (FOleObject) OleDraw(FOleObject.Get(), DVASPECT_CONTENT, dc, &client);
    if (began) EndPaint(FHandle, &paint);
    return 0;
}

// In the foreground the control's own procedure realises its palette first; a nonzero answer ends
// the handling.
bool TFlashBox::PaletteChanged(bool foreground) {
    if (foreground && FHandle && FDefWndProc &&
        CallWindowProcA(FDefWndProc, FHandle, WM_QUERYNEWPALETTE, 0, 0) != 0) {
        return true;
    }
    return TWinControl::PaletteChanged(foreground);
}

// Null when the topmost control is not a form, such as a box hosted through ParentWindow.
TCustomForm* TFlashBox::BoxForm() {
    TWinControl* top = this;
    while (top->Parent()) top = top->Parent();
    return dynamic_cast<TCustomForm*>(top);
}

// Null when the box is on no form at all, even if the application has a main form.
TCustomForm* TFlashBox::GetMainMenuForm() {
    TCustomForm* form = BoxForm();
    if (!form) return nullptr;
    if (dynamic_cast<TForm*>(form)) return form;
    return Application ? Application->MainForm : nullptr;
}

HMENU TFlashBox::GetMainMenu() {
    TCustomForm* form = GetMainMenuForm();
    return form ? form->Menu : nullptr;
}

// One OLE control per form is UI-active: activating this one sends CM_UIDEACTIVATE to the previous
// one first.
void TFlashBox::SetUIActive(bool active) {
    TCustomForm* form = BoxForm();
    if (!form) return;
    if (active) {
        if (TWinControl* other = form->ActiveOleControl(); other && other != this) {
            other->Perform(CM_UIDEACTIVATE, 0, 0);
        }
        form->SetActiveOleControl(this);
    } else if (form->ActiveOleControl() == this) {
        form->SetActiveOleControl(nullptr);
    }
}

// The control answers the verb by calling OnUIActivate, which records the box on its form; an
// already active box does nothing.
void TFlashBox::UIActivateMessage() {
    TCustomForm* form = BoxForm();
    if (form && form->ActiveOleControl() == this) return;
    if (!FOleObject) return;
    RECT bounds = BoundsRect();
    FOleObject->DoVerb(OLEIVERB_UIACTIVATE, nullptr, ClientSite(), 0, ParentHandle(), &bounds);
}

// Only the form's active OLE control, or a box on no form, deactivates; the menu and
// active-control reset run here only when the box is also the form's ActiveControl.
void TFlashBox::UIDeactivateMessage() {
    TCustomForm* form = BoxForm();
    if (form && form->ActiveOleControl() != this) return;
    if (FOleInPlaceObject) FOleInPlaceObject->UIDeactivate();
    if (form && form->ActiveControl() == this) OnUIDeactivate(FALSE);
}

// Only boxes on a TForm react; on deactivation the form's own menu is put back.
void TFlashBox::DocWindowActivateMessage(WPARAM active) {
    if (!dynamic_cast<TForm*>(BoxForm())) return;
    if (FOleInPlaceActiveObject) FOleInPlaceActiveObject->OnDocWindowActivate(active != 0);
    if (active == 0) SetMenu(nullptr, nullptr, nullptr);
}

// The parent control's handle, or ParentWindow when the box has no parent control.
HWND TFlashBox::ParentHandle() { return Parent() ? Parent()->Handle() : ParentWindow(); }

// A ParentWindow at the top wins over the topmost control's own handle.
HWND TFlashBox::TopParentHandle() {
    TWinControl* top = this;
    while (top->Parent()) top = top->Parent();
    if (top->ParentWindow()) return top->ParentWindow();
    // The box's own window is no frame; asking for it while it is being made would recurse.
    return top == this ? nullptr : top->Handle();
}

// In the parent's client coordinates, as GetWindowContext expects.
RECT TFlashBox::BoundsRect() const { return {Left(), Top(), Left() + Width(), Top() + Height()}; }

// A changed size is offered to the control as HIMETRIC only when the current size is nonzero, so
// the first sizing never goes to SetExtent. At 96 dpi, 200 pixels is 5292 HIMETRIC. A refused
// extent keeps the old size while left and top still apply; a control invisible at run time keeps
// its size.
void TFlashBox::SetBounds(int left, int top, int width, int height) {
    if (FOleObject && ((width != Width() && Width() > 0) || (height != Height() && Height() > 0))) {
        if (HasMisc(kMiscInvisibleAtRuntime)) {
            width = Width();
            height = Height();
        } else {
            SIZEL extent = {MulDiv(width, kHimetricPerInch, ScreenDpi()), MulDiv(height, kHimetricPerInch, ScreenDpi())};
            if (FOleObject->SetExtent(DVASPECT_CONTENT, &extent) != S_OK) {
                width = Width();
                height = Height();
            }
        }
    }
    TWinControl::SetBounds(left, top, width, height);
}

void TFlashBox::SetName(const std::string& name) {
    TWinControl::SetName(name);
    // The control re-reads the DisplayName ambient from Invoke.
    if (FOleControl) FOleControl->OnAmbientPropertyChange(DISPID_AMBIENT_DISPLAYNAME);
}

// A new parent can change the inherited font and colour, so DISPID_UNKNOWN tells the control all
// ambients may have changed; unparenting skips this.
void TFlashBox::SetParent(TWinControl* parent) {
    TWinControl::SetParent(parent);
    if (!parent || !FOleObject) return;
    SetClientSiteIfMissing();
    if (FOleControl) FOleControl->OnAmbientPropertyChange(DISPID_UNKNOWN);
}

}  // namespace quorlin
