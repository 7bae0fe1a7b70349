// In-place activation: the control's own child window inside the site's window.

#include "player/control/ControlWindow.h"
#include "player/control/FlashControl.h"

namespace quorlin::control {

// Activation runs once per in-place session; a later call only goes on to UI activation. The
// site's window becomes the parent, and the control's window starts at the position the site
// reports.
HRESULT TFlashControl::InPlaceActivate(bool uiActivate) {
    if (!FClientSite) return E_UNEXPECTED;
    if (!FInPlaceActive) {
        FInPlaceSite = FClientSite.As<IOleInPlaceSite>(IID_IOleInPlaceSite);
        if (!FInPlaceSite) return E_NOINTERFACE;
        // S_FALSE counts as a refusal too; only S_OK lets activation go on.
        if (FInPlaceSite->CanInPlaceActivate() != S_OK) return E_FAIL;
        FInPlaceSite->OnInPlaceActivate();
        HWND parent = nullptr;
        FInPlaceSite->GetWindow(&parent);
        RECT position = {0, 0, 0, 0}, clip = {0, 0, 0, 0};
        OLEINPLACEFRAMEINFO frameInfo = {};
        frameInfo.cb = sizeof frameInfo;
        // FFrame and FUIWindow are filled here, and UIActivate needs them for SetActiveObject. The
        // clip rectangle is read but never used.
        FInPlaceSite->GetWindowContext(FFrame.Put(), FUIWindow.Put(), &position, &clip, &frameInfo);
        FPosition = position;
        FWindow = CreateControlWindow(this, parent, FPosition);
        // The site was already told OnInPlaceActivate, so this balances it. FInPlaceActive stays
        // false, so a later call tries again.
        if (!FWindow) {
            FInPlaceSite->OnInPlaceDeactivate();
            return E_FAIL;
        }
        // This is set only once the window exists, so OnMouseActivate and InPlaceDeactivate see an
        // active control only when it has a window.
        FInPlaceActive = true;
        // SW_SHOWNA shows the window without activating it, so the container keeps the focus.
        ShowWindow(FWindow, SW_SHOWNA);
        // With no movie yet this does nothing; OnMovieArrived calls it again when the bytes come.
        ShowMovieInWindow();
    }
    return uiActivate ? UIActivate() : S_OK;
}

// FInPlaceSite must already be set: both callers reach this only after in-place activation. The
// flag is set first, so a second call returns at once.
HRESULT TFlashControl::UIActivate() {
    if (FUIActive) return S_OK;
    FUIActive = true;
    FInPlaceSite->OnUIActivate();
    if (FFrame) FFrame->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), nullptr);
    if (FUIWindow) FUIWindow->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), nullptr);
    return S_OK;
}

LRESULT TFlashControl::OnMouseActivate() {
    // MA_NOACTIVATE leaves the click to the host without activating the control's window.
    if (FClickActivation == TClickActivation::LeftToHost || !FInPlaceActive || !FInPlaceSite) return MA_NOACTIVATE;
    // A site that can refuse (IOleInPlaceSiteEx) is asked first; any other lets the
    // control activate itself, as OLE controls do on a click.
    if (!FUIActive) {
        if (auto siteEx = FInPlaceSite.As<IOleInPlaceSiteEx>(IID_IOleInPlaceSiteEx)) {
            if (siteEx->RequestUIActivate() != S_OK) return MA_NOACTIVATE;
        }
    }
    UIActivate();
    if (FWindow && GetFocus() != FWindow) SetFocus(FWindow);
    return MA_ACTIVATE;
}

void TFlashControl::OnFocusChanged(bool gotFocus) {
    if (FClickActivation == TClickActivation::LeftToHost || !FClientSite) return;
    if (auto controlSite = FClientSite.As<IOleControlSite>(IID_IOleControlSite)) controlSite->OnFocus(gotFocus);
}

HRESULT STDMETHODCALLTYPE TFlashControl::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = FWindow;
    return FWindow ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE TFlashControl::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// UIDeactivate runs first, while FInPlaceSite is still set, so the site hears OnUIDeactivate
// before OnInPlaceDeactivate.
HRESULT STDMETHODCALLTYPE TFlashControl::InPlaceDeactivate() {
    if (!FInPlaceActive) return S_OK;
    UIDeactivate();
    FInPlaceActive = false;
    if (FWindow) DestroyWindow(FWindow);  // clears FWindow through OnWindowDestroyed
    // The local reference keeps the site alive past the Reset below. The site is told last, so a
    // callback from it finds the control fully deactivated.
    TComPtr<IOleInPlaceSite> site = FInPlaceSite;
    FFrame.Reset();
    FUIWindow.Reset();
    FInPlaceSite.Reset();
    if (site) site->OnInPlaceDeactivate();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashControl::UIDeactivate() {
    if (!FUIActive) return S_OK;
    FUIActive = false;
    if (FFrame) FFrame->SetActiveObject(nullptr, nullptr);
    if (FUIWindow) FUIWindow->SetActiveObject(nullptr, nullptr);
    // FALSE: there is no undo state to keep.
    if (FInPlaceSite) FInPlaceSite->OnUIDeactivate(FALSE);
    return S_OK;
}

// The clip rectangle is ignored. For example, {10, 20, 310, 220} moves the window to (10, 20) at
// 300 by 200 and repaints it.
HRESULT STDMETHODCALLTYPE TFlashControl::SetObjectRects(LPCRECT position, LPCRECT) {
    if (!position) return E_POINTER;
    FPosition = *position;
    if (FWindow) {
        MoveWindow(FWindow, position->left, position->top, position->right - position->left,
                   position->bottom - position->top, TRUE);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashControl::ReactivateAndUndo() { return INPLACE_E_NOTUNDOABLE; }

HRESULT STDMETHODCALLTYPE TFlashControl::TranslateAccelerator(LPMSG) {
    // The player has no keyboard shortcuts of its own.
    return S_FALSE;
}

// There are no toolbars, borders or modeless dialogs to negotiate, so these four only acknowledge.
HRESULT STDMETHODCALLTYPE TFlashControl::OnFrameWindowActivate(BOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE TFlashControl::OnDocWindowActivate(BOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE TFlashControl::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE TFlashControl::EnableModeless(BOOL) { return S_OK; }

}  // namespace quorlin::control
