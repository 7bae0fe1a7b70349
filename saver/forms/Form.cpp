/*
 * Implements the form window on top of TWinControl: its window class and styles, a client size
 * that can be set before the window exists, centring on first show, tab-order focus, closing and a
 * modal loop. CreateParams turns a stored client size into outer bounds. After the window is
 * created or moved, ReadBoundsFromWindow and RealignClientControls bring the fields back in step
 * with the real window. Close and ShowModal work together: a modal form closes by setting
 * ModalResult, which ends the loop in ShowModal. A form freed from its OnClose deletes itself
 * later through a posted CM_RELEASE.
 */
#include "saver/forms/Form.h"

#include <algorithm>

#include "saver/base/Exception.h"
#include "saver/base/FormatText.h"
#include "saver/forms/Application.h"

namespace quorlin {

namespace {

const char kFormWindowClass[] = "TQuorlinForm";

// Only bsSingle honours the icon bits. bsSizeable, and any value not listed, gives the standard
// overlapped window.
DWORD StyleOf(TFormBorderStyle border, uint8_t icons) {
    switch (border) {
        case TFormBorderStyle::bsNone: return WS_POPUP;
        case TFormBorderStyle::bsSingle: {
            DWORD style = WS_CAPTION | WS_BORDER;
            if (icons & biSystemMenu) style |= WS_SYSMENU;
            if (icons & biMinimize) style |= WS_MINIMIZEBOX;
            if (icons & biMaximize) style |= WS_MAXIMIZEBOX;
            return style;
        }
        case TFormBorderStyle::bsDialog: return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        case TFormBorderStyle::bsSizeable: break;
    }
    return WS_OVERLAPPEDWINDOW;
}

DWORD ExStyleOf(TFormBorderStyle border) {
    return border == TFormBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE : 0;
}

// Depth-first search through what each component owns, returning the first match by Name. The
// owner passed in is never compared itself.
TComponent* FindIn(const TComponent& owner, const std::string& name) {
    for (TComponent* component : owner.Components()) {
        if (component->Name == name) return component;
        if (TComponent* found = FindIn(*component, name)) return found;
    }
    return nullptr;
}

}  // namespace

// CW_USEDEFAULT lets the system choose the first place. The form starts hidden and appears only
// through Show.
TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
    FLeft = FTop = CW_USEDEFAULT;
    FWidth = 320;
    FHeight = 240;
    SetVisible(false);
}

TCustomForm::TCustomForm(TComponent* owner, HWND parentWindow) : TCustomForm(owner) { FParentWindow = parentWindow; }

// OnDestroy runs before the window is destroyed, and the application's MainForm is cleared so it
// does not keep pointing at this form.
TCustomForm::~TCustomForm() {
    DoDestroy();
    if (Application && Application->MainForm == this) Application->MainForm = nullptr;
    DestroyWnd();
}

void TCustomForm::DoDestroy() {
    // The flag makes OnDestroy run at most once, however often DoDestroy is called.
    if (FDestroyed) return;
    FDestroyed = true;
    RunHandler(OnDestroy);
}

void TCustomForm::AfterConstruction() { RunHandler(OnCreate); }

TWinControl* TCustomForm::ActiveControl() const {
    TWinControl* focused = FindControl(GetFocus());
    // Only a focused control inside this form counts; focus anywhere else yields nullptr.
    return focused && GetParentForm(focused) == this ? focused : nullptr;
}

void TCustomForm::FocusChanged(TWinControl* control) {
    // Focus that leaves the UI-active OLE control deactivates it; the control that now
    // holds the focus is offered UI activation.
    if (FActiveOleControl && FActiveOleControl != control) FActiveOleControl->Perform(CM_UIDEACTIVATE, 0, 0);
    if (control->HandleAllocated() && GetFocus() == control->Handle()) control->Perform(CM_UIACTIVATE, 0, 0);
}

TComponent* TCustomForm::FindComponent(const std::string& name) const { return FindIn(*this, name); }

void TCustomForm::SetClientSize(int width, int height) {
    // The client size is kept until SetBounds clears it. Without a window it is applied later by
    // CreateParams.
    FClientWidth = width;
    FClientHeight = height;
    if (FHandle) {
        RECT rect = {0, 0, width, height};
        // With a window, the outer size comes from the window's current styles and replaces the
        // bounds, keeping its place.
        AdjustWindowRectEx(&rect, GetWindowLongA(FHandle, GWL_STYLE), FALSE, GetWindowLongA(FHandle, GWL_EXSTYLE));
        SetBounds(FLeft, FTop, rect.right - rect.left, rect.bottom - rect.top);
    }
    RealignClientControls();
}

void TCustomForm::SetBounds(int left, int top, int width, int height) {
    // Explicit bounds win over a stored client size. -1 marks both as unset, so ClientWidth and
    // ClientHeight ask the base class again.
    FClientWidth = FClientHeight = -1;
    TWinControl::SetBounds(left, top, width, height);
}

int TCustomForm::ClientWidth() {
    // Before the window exists, a stored client size is reported as it is, so a value set by a
    // description can be read back. Otherwise the base class measures it.
    if (FHandle || FClientWidth < 0) return TWinControl::ClientWidth();
    return FClientWidth;
}

int TCustomForm::ClientHeight() {
    if (FHandle || FClientHeight < 0) return TWinControl::ClientHeight();
    return FClientHeight;
}

void TCustomForm::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.WinClassName = kFormWindowClass;
    // Style is assigned rather than or-ed, so the base class's style bits are replaced.
    params.Style = WS_CLIPCHILDREN;
    if (FParentWindow) {
        // With a parent window, the form becomes an embedded child and ignores border style, icons
        // and stay-on-top.
        params.Style |= WS_CHILD | WS_CLIPSIBLINGS;
        params.WndParent = FParentWindow;
    } else {
        params.Style |= StyleOf(BorderStyle, BorderIcons);
        params.ExStyle = ExStyleOf(BorderStyle);
        if (FormStyle == TFormStyle::fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
        // Top-level forms are owned by the application window when there is one.
        params.WndParent = Application ? Application->Handle() : nullptr;
    }
    // A stored client size fixes FWidth and FHeight before creation, so the window is created at
    // the matching outer size.
    if (FClientWidth >= 0 && FClientHeight >= 0) {
        RECT rect = {0, 0, FClientWidth, FClientHeight};
        AdjustWindowRectEx(&rect, params.Style, FALSE, params.ExStyle);
        params.Width = FWidth = rect.right - rect.left;
        params.Height = FHeight = rect.bottom - rect.top;
    }
}

void TCustomForm::HandleCreated() {
    ReadBoundsFromWindow();
    RealignClientControls();
}

void TCustomForm::ReadBoundsFromWindow() {
    RECT rect;
    GetWindowRect(FHandle, &rect);
    // Window rectangles come in screen coordinates. Only a child window is mapped into its
    // parent's client coordinates, to match how SetBounds places it.
    if (HWND parent = GetParent(FHandle); parent && (GetWindowLongA(FHandle, GWL_STYLE) & WS_CHILD)) {
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    }
    FLeft = rect.left;
    FTop = rect.top;
    FWidth = rect.right - rect.left;
    FHeight = rect.bottom - rect.top;
}

void TCustomForm::ApplyPosition() {
    // Centring over the main form: a main form (or one without a main form to centre over)
    // stays at its designed position.
    TCustomForm* mainForm = Application ? Application->MainForm : nullptr;
    RECT area = {};
    if (Position == TPosition::poScreenCenter) {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    } else if (Position == TPosition::poMainFormCenter && mainForm && mainForm != this && mainForm->HandleAllocated()) {
        GetWindowRect(mainForm->Handle(), &area);
    } else {
        return;
    }
    // Example: a work area from 0 to 1920 by 0 to 1040 and a 320 by 240 form give left
    // (1920-320)/2 = 800 and top (1040-240)/2 = 400.
    SetBounds(area.left + (area.right - area.left - FWidth) / 2, area.top + (area.bottom - area.top - FHeight) / 2,
              FWidth, FHeight);
}

void TCustomForm::Show() {
    const bool first = !FHandle;
    // Handle creates the window if needed; first records whether this call created it.
    Handle();
    if (first) ApplyPosition();
    FShowing = true;
    // The show handler runs while the window is still hidden: the screen still shows what
    // the form is about to cover (the saver photographs it there), and the controls the
    // handler adds appear together with the form.
    RunHandler(OnShow);
    SetVisible(true);
    // The focus starts on the first control in tab order.
    if (first) SelectNext(nullptr, true);
}

namespace {

// Walks the tree depth first in tab order, a parent before its children. A control that cannot
// take focus is skipped, but its children are still searched.
void CollectTabStops(const TWinControl& parent, std::vector<TWinControl*>& stops) {
    for (TWinControl* child : parent.TabOrderList()) {
        if (child->CanFocus()) stops.push_back(child);
        CollectTabStops(*child, stops);
    }
}

}  // namespace

void TCustomForm::SelectNext(TWinControl* current, bool forward) {
    std::vector<TWinControl*> stops;
    CollectTabStops(*this, stops);
    if (stops.empty()) return;
    auto at = std::find(stops.begin(), stops.end(), current);
    // A current control not in the list, including nullptr, selects the first stop. Otherwise the
    // index wraps: with 3 stops, forward from index 2 gives 0 and backward from 0 gives 2.
    size_t index = at == stops.end() ? 0 : static_cast<size_t>(at - stops.begin());
    if (at != stops.end()) index = forward ? (index + 1) % stops.size() : (index + stops.size() - 1) % stops.size();
    stops[index]->SetFocus();
}

void TCustomForm::Hide() {
    SetVisible(false);
    FShowing = false;
}

void TCustomForm::Close() {
    if (FModal) {
        // A modal form closes by its result; its loop hides it.
        bool canClose = true;
        if (OnCloseQuery) RunHandler([&] { OnCloseQuery(canClose); });
        // A refused close keeps the form open. An accepted one sets mrCancel unless a result is
        // already set, and a set result ends the modal loop.
        if (canClose && ModalResult == mrNone) ModalResult = mrCancel;
        return;
    }
    bool canClose = true;
    if (OnCloseQuery) RunHandler([&] { OnCloseQuery(canClose); });
    if (!canClose) return;
    // Closing the main form ends the application; other forms hide unless told otherwise.
    const bool isMain = Application && Application->MainForm == this;
    // The main form defaults to caFree and other forms to caHide; OnClose may change the action.
    TCloseAction action = isMain ? TCloseAction::caFree : TCloseAction::caHide;
    if (OnClose) RunHandler([&] { OnClose(action); });
    if (action == TCloseAction::caNone) return;
    // For the main form, any action except caNone ends the application; the form itself is not
    // hidden or freed here.
    if (isMain) {
        Application->Terminate();
        return;
    }
    // caFree posts CM_RELEASE instead of deleting at once, so the form is not destroyed while
    // Close and its callers are still running.
    if (action == TCloseAction::caHide) Hide();
    else if (action == TCloseAction::caMinimize) ShowWindow(Handle(), SW_MINIMIZE);
    else if (action == TCloseAction::caFree) PostMessageA(Handle(), CM_RELEASE, 0, 0);
}

namespace {

// Context for EnumThreadWindows: the window to leave enabled, the thread to enumerate, and the
// windows actually disabled, so that exactly those are enabled again.
struct TDisabledWindows {
    HWND Keep;
    DWORD ThreadId;
    std::vector<HWND> Windows;
};

BOOL CALLBACK DisableThreadWindow(HWND window, LPARAM context) {
    auto* disabled = reinterpret_cast<TDisabledWindows*>(context);
    // Only visible, enabled windows other than the modal form are disabled and recorded. Hidden or
    // already disabled windows are left as they are.
    if (window != disabled->Keep && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        disabled->Windows.push_back(window);
    }
    return TRUE;
}

}  // namespace

TModalResult TCustomForm::ShowModal() {
    // Handle creates the window first so that it can be left out of the disabling.
    TDisabledWindows disabled{Handle(), GetCurrentThreadId(), {}};
    EnumThreadWindows(disabled.ThreadId, DisableThreadWindow, reinterpret_cast<LPARAM>(&disabled));
    // ModalResult is reset before the loop, so a result left from an earlier run does not end the
    // loop at once.
    ModalResult = mrNone;
    FModal = true;
    Show();
    MSG msg;
    // The loop ends when a result is set, when the application is gone or terminated, or when
    // WM_QUIT arrives.
    while (ModalResult == mrNone && Application && !Application->Terminated()) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The quit message is posted again so that the application's own loop also sees it
                // and ends.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            Application->RouteMessage(msg);
        } else {
            // WaitMessage sleeps until a message arrives instead of spinning on PeekMessage.
            WaitMessage();
        }
    }
    // The windows disabled at the start are enabled again before the form hides.
    for (HWND window : disabled.Windows) EnableWindow(window, TRUE);
    FModal = false;
    Hide();
    return ModalResult;
}

LRESULT TCustomForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            Close();
            return 0;
        case CM_RELEASE:
            // Posted by a form that freed itself from its own OnClose: it goes once the
            // handler that asked for it has returned.
            delete this;
            return 0;
        case WM_ACTIVATE:
            if (FActiveOleControl) {
                // The UI-active OLE control is told whether its document window gains (1) or loses
                // (0) activation.
                FActiveOleControl->Perform(CM_DOCWINDOWACTIVATE, LOWORD(wParam) != WA_INACTIVE ? 1 : 0, 0);
            }
            return TWinControl::WndProc(message, wParam, lParam);
        case WM_QUERYNEWPALETTE:
            return PaletteChanged(true) ? 1 : 0;
        case WM_PALETTECHANGED:
            // A palette change that this form's own window caused is ignored.
            if (reinterpret_cast<HWND>(wParam) != FHandle) PaletteChanged(false);
            return 0;
        case WM_WINDOWPOSCHANGED: {
            // The base class handles the move first. Bounds are then read back from the real
            // window, so moves made by the user or the system update the fields and realign the
            // children.
            const LRESULT result = TWinControl::WndProc(message, wParam, lParam);
            ReadBoundsFromWindow();
            RealignClientControls();
            return result;
        }
        default:
            return TWinControl::WndProc(message, wParam, lParam);
    }
}

// Maps an event name from a description to its field; any other name gives nullptr.
TNotifyEvent* TCustomForm::EventField(const std::string& name) {
    if (name == "OnCreate") return &OnCreate;
    if (name == "OnShow") return &OnShow;
    if (name == "OnDestroy") return &OnDestroy;
    if (name == "OnClick") return &OnClick;
    return nullptr;
}

// Returns false for a property this class does not handle, and for an unknown identifier given to
// BorderStyle, Position or FormStyle, so the caller can try another route.
bool TCustomForm::SetProperty(const std::string& name, const TPropValue& value) {
    // Setting one client dimension keeps the other: the stored client value if it is set,
    // otherwise the current outer size.
    if (name == "ClientWidth") SetClientSize(value.AsInteger(name), FClientHeight < 0 ? FHeight : FClientHeight);
    else if (name == "ClientHeight") SetClientSize(FClientWidth < 0 ? FWidth : FClientWidth, value.AsInteger(name));
    else if (name == "BorderStyle") {
        const std::string style = value.AsIdent(name);
        if (style == "bsNone") BorderStyle = TFormBorderStyle::bsNone;
        else if (style == "bsSingle") BorderStyle = TFormBorderStyle::bsSingle;
        else if (style == "bsSizeable") BorderStyle = TFormBorderStyle::bsSizeable;
        else if (style == "bsDialog") BorderStyle = TFormBorderStyle::bsDialog;
        else return false;
    } else if (name == "Position") {
        const std::string position = value.AsIdent(name);
        if (position == "poDesigned") Position = TPosition::poDesigned;
        else if (position == "poDefault") Position = TPosition::poDefault;
        else if (position == "poScreenCenter") Position = TPosition::poScreenCenter;
        else if (position == "poMainFormCenter") Position = TPosition::poMainFormCenter;
        else return false;
    } else if (name == "FormStyle") {
        const std::string style = value.AsIdent(name);
        if (style == "fsNormal") FormStyle = TFormStyle::fsNormal;
        else if (style == "fsStayOnTop") FormStyle = TFormStyle::fsStayOnTop;
        else return false;
    } else if (name == "BorderIcons") {
        // BorderIcons accepts only a set. Each known name sets its bit, and other names are
        // ignored.
        if (value.Kind != TPropValue::pvSet) return false;
        BorderIcons = static_cast<uint8_t>((value.Contains("biSystemMenu") ? biSystemMenu : 0) |
                                           (value.Contains("biMinimize") ? biMinimize : 0) |
                                           (value.Contains("biMaximize") ? biMaximize : 0));
    } else if (name == "Visible") {
        // A form shows through Show, never by a description.
        return !value.AsBoolean(name);
    } else return TWinControl::SetProperty(name, value);
    return true;
}

bool TForm::SetProperty(const std::string& name, const TPropValue& value) {
    if (name == "PixelsPerInch") PixelsPerInch = value.AsInteger(name);
    else if (name == "Scaled") Scaled = value.AsBoolean(name);
    else return TCustomForm::SetProperty(name, value);
    return true;
}

// These return empty functions for any name; the form reader treats an empty result as a method
// that was not found.
TNotifyEvent TForm::MethodAddress(const std::string&) { return {}; }
std::function<void(bool&)> TForm::CloseQueryMethod(const std::string&) { return {}; }
std::function<void(TCloseAction&)> TForm::CloseMethod(const std::string&) { return {}; }

void TForm::MissingComponent(const std::string& name) {
    throw Exception(FormatText("Component '%s' not found in the form description", {name}));
}

TWinControl* FindControl(HWND window) { return TWinControl::FromHandle(window); }

// Walks up the parent chain to the nearest form, returning nullptr when there is none.
TCustomForm* GetParentForm(TWinControl* control) {
    while (control && !dynamic_cast<TCustomForm*>(control)) control = control->Parent();
    return dynamic_cast<TCustomForm*>(control);
}

}  // namespace quorlin
