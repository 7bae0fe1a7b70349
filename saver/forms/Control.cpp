/*
 * Implements the windowed control. It records its state in fields and makes its Win32 window
 * lazily, either from one of its own registered classes or by subclassing a system class, and ties
 * the window to the object through a window property. StaticWndProc finds the object for each
 * message and calls WndProc. WndProc reflects parent notifications back to the children as CN_*
 * messages, routes dialog keys from a child to its form and down through the children, and paints
 * and clicks its own classes; everything else goes to DefaultHandler. Parent links, font and
 * colour inheritance and client alignment pass from parent to children, and child windows are made
 * and ended together with the parent's.
 */
#include "saver/forms/Control.h"

#include <algorithm>

#include "saver/base/Exception.h"
#include "saver/base/FormatText.h"
#include "saver/forms/Application.h"
#include "saver/forms/Form.h"

namespace quorlin {

namespace {

// The class used when CreateParams names none. It is registered with the process instance the
// first time a window of it is made.
const char kControlClass[] = "TQuorlinControl";
// Names the window property that holds the control pointer. Attach sets it, Detach removes it and
// FromHandle reads it.
const char kControlProp[] = "QuorlinControl";

}  // namespace

// Any change to the control's own font ends ParentFont. The new font is then sent to this window
// and to the children that inherit it.
TWinControl::TWinControl(TComponent* owner) : TComponent(owner) {
    FFont.OnChange = [this] {
        FParentFont = false;
        NotifyFontChanged();
    };
}

// This is set first so that StaticWndProc sends the dying window's messages to DefWindowProc, not
// to the WndProc of an object that is being destroyed.
TWinControl::~TWinControl() {
    FDestroying = true;
    // Children that outlive us (owned elsewhere) lose their parent and their window.
    for (TWinControl* child : FControls) child->FParent = nullptr;
    FControls.clear();
    if (FParent) FParent->RemoveControl(this);
    FParent = nullptr;
    DestroyWnd();
}

void TWinControl::RemoveControl(TWinControl* child) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), child), FControls.end());
}

// Changing the parent ends the current window and the children's windows with it. The window is
// made again under the new parent only if that parent already has a window and allows children.
void TWinControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (FParent) FParent->RemoveControl(this);
    DestroyWnd();
    FParent = parent;
    if (!FParent) return;
    FParent->FControls.push_back(this);
    // An alClient control is sized to the new parent's client area straight away.
    if (Align == TAlign::alClient) FParent->RealignClientControls();
    // A parent that has its window makes ours now; otherwise it comes with the parent's.
    if (FParent->HandleAllocated() && FParent->CanCreateChildren()) CreateHandle();
}

// The parent's window is made first, and it makes this one among its children when it allows that.
// This control makes its own window only if that did not happen.
HWND TWinControl::Handle() {
    if (!FHandle) {
        if (FParent && !FParent->HandleAllocated()) FParent->Handle();
        if (!FHandle) CreateHandle();
    }
    return FHandle;
}

// The order matters: first its own window, then the children's, which need it as their parent,
// then alignment to the now real client area, then the HandleCreated hook.
void TWinControl::CreateHandle() {
    if (FHandle) return;
    CreateWnd();
    CreateChildHandles();
    RealignClientControls();
    HandleCreated();
}

void TWinControl::CreateChildHandles() {
    if (!CanCreateChildren()) return;
    // The loop runs over a copy, so a child that changes the list while its window is made does
    // not upset it.
    for (TWinControl* child : std::vector<TWinControl*>(FControls)) child->CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& params) {
    params.Caption = FText;
    params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (FVisible) params.Style |= WS_VISIBLE;
    if (!FEnabled) params.Style |= WS_DISABLED;
    if (TabStop) params.Style |= WS_TABSTOP;
    params.X = FLeft;
    params.Y = FTop;
    params.Width = FWidth;
    params.Height = FHeight;
    // A control without a parent control goes into FParentWindow, the foreign window.
    params.WndParent = FParent ? FParent->FHandle : FParentWindow;
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND window;
    // Windows of our own classes get this object as their creation parameter, so StaticWndProc
    // attaches it at WM_NCCREATE. System-class windows are attached and subclassed only after
    // CreateWindowExA returns, so their earliest messages reach only the class's own procedure.
    if (!params.SystemClass) {
        const std::string className = params.WinClassName.empty() ? kControlClass : params.WinClassName;
        WNDCLASSA existing = {};
        // A class is registered only if it is not yet known for this instance. A name supplied by
        // a subclass gets the same procedure, style and cursor.
        if (!GetClassInfoA(instance, className.c_str(), &existing)) {
            WNDCLASSA wc = {};
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = StaticWndProc;
            wc.hInstance = instance;
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            wc.lpszClassName = className.c_str();
            RegisterClassA(&wc);
        }
        window = CreateWindowExA(params.ExStyle, className.c_str(), params.Caption.c_str(), params.Style, params.X,
                                 params.Y, params.Width, params.Height, params.WndParent, nullptr, instance, this);
    } else {
        window = CreateWindowExA(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style,
                                 params.X, params.Y, params.Width, params.Height, params.WndParent, nullptr, instance,
                                 nullptr);
        if (window) {
            Attach(window);
            // The previous procedure is kept so that DefaultHandler can pass unhandled messages on
            // to it.
            FDefWndProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StaticWndProc)));
        }
    }
    // The numeric GetLastError code is the only detail in the message.
    if (!window) throw Exception(FormatText("Error creating window: %s", {std::to_string(GetLastError())}));
    // Both kinds of window get the font in effect, inherited or own, at once.
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), FALSE);
}

void TWinControl::Attach(HWND window) {
    FHandle = window;
    SetPropA(window, kControlProp, this);
}

// A subclassed window gets its original procedure back, so it keeps working without this object.
void TWinControl::Detach() {
    if (!FHandle) return;
    RemovePropA(FHandle, kControlProp);
    if (FDefWndProc) SetWindowLongPtrA(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FDefWndProc));
    FDefWndProc = nullptr;
    FHandle = nullptr;
}

// The old procedure is read before the new one is installed, so DefaultHandler already knows where
// to pass messages when StaticWndProc first sees one.
void TWinControl::AdoptWindow(HWND window) {
    FDefWndProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    Attach(window);
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StaticWndProc));
}

void TWinControl::DestroyWnd() {
    if (!FHandle) return;
    // Each child ends its window first, its own way: a hosted control that adopted a foreign
    // window gives it back and closes, rather than seeing it destroyed under it. The children
    // get new windows when they have a parent window again.
    for (TWinControl* child : std::vector<TWinControl*>(FControls)) child->DestroyWnd();
    DestroyWindowHandle();
}

// Detaching comes before DestroyWindow, so WndProc sees none of the destruction messages.
void TWinControl::DestroyWindowHandle() {
    HWND window = FHandle;
    Detach();
    DestroyWindow(window);
}

// The first child that realised a palette ends the search. The base control realises none of its
// own.
bool TWinControl::PaletteChanged(bool foreground) {
    for (TWinControl* child : FControls) {
        if (child->PaletteChanged(foreground)) return true;
    }
    return false;
}

// Returns null for windows without the property, including windows that belong to other code.
TWinControl* TWinControl::FromHandle(HWND window) {
    return window ? static_cast<TWinControl*>(GetPropA(window, kControlProp)) : nullptr;
}

LRESULT CALLBACK TWinControl::StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // For our own classes WM_NCCREATE is the first message that carries the object. Messages
    // before it find no property and go to DefWindowProcA.
    if (message == WM_NCCREATE) {
        auto* created = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        if (created) created->Attach(window);
    }
    TWinControl* control = FromHandle(window);
    if (!control || control->FDestroying) return DefWindowProcA(window, message, wParam, lParam);
    // This is a window's last message. Default handling runs first and the link is dropped after
    // it, so FHandle never names a dead window.
    if (message == WM_NCDESTROY) {
        const LRESULT result = control->DefaultHandler(message, wParam, lParam);
        control->Detach();
        return result;
    }
    return control->WndProc(message, wParam, lParam);
}

LRESULT TWinControl::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
    if (FDefWndProc) return CallWindowProcA(FDefWndProc, FHandle, message, wParam, lParam);
    return DefWindowProcA(FHandle, message, wParam, lParam);
}

HBRUSH TWinControl::BackgroundBrush() { return FBrush.Get(ColorToRGB(Color())); }

LRESULT TWinControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Subclassed system windows paint and handle clicks themselves. Only our own classes use the
    // painting, erasing and clicking below.
    const bool ownClass = FDefWndProc == nullptr;
    switch (message) {
        // The notification is sent back to the child that raised it, as CN_COMMAND with the same
        // parameters. A notification from a window without a control goes to the default handler.
        case WM_COMMAND:
            if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
                return SendMessageA(child->FHandle, CN_COMMAND, wParam, lParam);
            }
            break;
        case WM_NOTIFY:
            if (TWinControl* child = lParam ? FromHandle(reinterpret_cast<NMHDR*>(lParam)->hwndFrom) : nullptr) {
                return SendMessageA(child->FHandle, CN_NOTIFY, wParam, lParam);
            }
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
            if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
                return SendMessageA(child->FHandle, CN_CTLCOLOR, wParam, lParam);
            }
            break;
        // Answers the reflected colour request with the font colour, the control colour and the
        // cached brush for that colour.
        case CN_CTLCOLOR: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, ColorToRGB(Font().Color()));
            SetBkColor(dc, ColorToRGB(Color()));
            return reinterpret_cast<LRESULT>(BackgroundBrush());
        }
        // The base control has nothing to do here, because Color and Font look up the parent's
        // values whenever they are read.
        case CM_PARENTFONTCHANGED:
        case CM_PARENTCOLORCHANGED:
            return 0;
        case CN_KEYDOWN:
        case CN_SYSKEYDOWN:
            // A key from the message loop, before the window sees it: its form gets it as a
            // dialog key first, unless this control wants the key itself.
            if (IsDialogKey(message, wParam)) {
                if (TCustomForm* form = GetParentForm(this); form && form->Perform(CM_DIALOGKEY, wParam, lParam)) return 1;
            }
            return 0;
        case CN_BASE + WM_KEYUP:
        case CN_CHAR:
        case CN_BASE + WM_DEADCHAR:
        case CN_BASE + WM_SYSKEYUP:
        case CN_SYSCHAR:
        case CN_BASE + WM_SYSDEADCHAR:
            // Not taken: the loop dispatches the key to the window, which sees it once.
            return 0;
        case CM_DIALOGKEY:
            // A dialog key goes to the children until one takes it.
            for (TWinControl* child : std::vector<TWinControl*>(FControls)) {
                if (child->Perform(CM_DIALOGKEY, wParam, lParam)) return 1;
            }
            return 0;
        case WM_SETFOCUS:
            // Tells the form which control now has the focus. A form that gets the focus itself is
            // not reported.
            if (TCustomForm* form = GetParentForm(this); form && form != this) form->FocusChanged(this);
            break;
        case WM_KEYDOWN:
            // A Tab that reaches the window moves the focus within the form: forward without
            // Shift, backward with it, since GetKeyState is negative while Shift is down.
            if (wParam == VK_TAB) {
                if (TCustomForm* form = GetParentForm(this)) {
                    form->SelectNext(this, GetKeyState(VK_SHIFT) >= 0);
                    return 0;
                }
            }
            break;
        case WM_SETCURSOR:
            // Applies only to the control's own window and client area. The frame, and child
            // windows, keep the default cursor handling.
            if (Cursor && reinterpret_cast<HWND>(wParam) == FHandle && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursor(nullptr, Cursor));
                return TRUE;
            }
            break;
        case WM_ERASEBKGND:
            if (ownClass) {
                RECT rect;
                GetClientRect(FHandle, &rect);
                // Returning 1 tells the system the background has been erased.
                FillRect(reinterpret_cast<HDC>(wParam), &rect, BackgroundBrush());
                return 1;
            }
            break;
        case WM_PAINT:
            if (ownClass) {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(FHandle, &ps);
                HGDIOBJ oldFont = SelectObject(dc, Font().Handle());
                Paint(dc);
                SelectObject(dc, oldFont);
                EndPaint(FHandle, &ps);
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
            // The mouse is captured only when there is a click handler. A press that is dragged
            // off the control is therefore still seen when released.
            if (ownClass && OnClick) SetCapture(FHandle);
            break;
        case WM_LBUTTONUP:
            if (ownClass && GetCapture() == FHandle) {
                ReleaseCapture();
                RECT rect;
                GetClientRect(FHandle, &rect);
                // The coordinates are signed 16-bit values: a release left of or above the window
                // under capture gives negative numbers, the point falls outside the client
                // rectangle, and no click runs.
                const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                if (PtInRect(&rect, at)) Click();
                return 0;
            }
            break;
        default:
            break;
    }
    return DefaultHandler(message, wParam, lParam);
}

// For example, VK_LEFT sets wanted to DLGC_WANTARROWS. A window that answers WM_GETDLGCODE with
// that bit keeps the arrow; otherwise the arrow is a dialog key. A control without a window treats
// every listed key as a dialog key.
bool TWinControl::IsDialogKey(UINT message, WPARAM key) {
    // With Alt held every key may be a mnemonic.
    if (message == CN_SYSKEYDOWN) return key != VK_MENU;
    LRESULT wanted = 0;
    switch (key) {
        case VK_TAB: wanted = DLGC_WANTTAB; break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: wanted = DLGC_WANTARROWS; break;
        case VK_RETURN:
        case VK_EXECUTE:
        case VK_ESCAPE:
        case VK_CANCEL: wanted = DLGC_WANTALLKEYS; break;
        default: return false;
    }
    // An edit box that takes arrows, say, keeps them; the window's class answers.
    return !FHandle || (DefaultHandler(WM_GETDLGCODE, 0, 0) & wanted) == 0;
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    // The fields are stored even when nothing changed. A repeated SetBounds with the same values
    // makes no window calls and no realignment.
    const bool changed = left != FLeft || top != FTop || width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (!changed) return;
    if (FHandle) SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    RealignClientControls();
    Resized();
    if (FParent) FParent->ChildBoundsChanged(this);
}

// A client rectangle always starts at 0,0, so right is the width. Without a window the full FWidth
// is returned.
int TWinControl::ClientWidth() {
    if (FHandle) {
        RECT rect;
        GetClientRect(FHandle, &rect);
        return rect.right;
    }
    return FWidth;
}

int TWinControl::ClientHeight() {
    if (FHandle) {
        RECT rect;
        GetClientRect(FHandle, &rect);
        return rect.bottom;
    }
    return FHeight;
}

// Each alClient child fills the whole client area. Its own SetBounds then realigns its own
// alClient children in turn.
void TWinControl::RealignClientControls() {
    for (TWinControl* child : FControls) {
        if (child->Align == TAlign::alClient) child->SetBounds(0, 0, ClientWidth(), ClientHeight());
    }
}

void TWinControl::SetVisible(bool visible) {
    FVisible = visible;
    if (FHandle) ShowWindow(FHandle, visible ? SW_SHOW : SW_HIDE);
}

void TWinControl::SetEnabled(bool enabled) {
    FEnabled = enabled;
    if (FHandle) EnableWindow(FHandle, enabled);
}

// The inherited colour is looked up through the parent chain on every call, so it follows parent
// changes without copying.
TColor TWinControl::Color() const { return FParentColor && FParent ? FParent->Color() : FColor; }

void TWinControl::SetColor(TColor color) {
    FColor = color;
    FParentColor = false;
    NotifyColorChanged();
}

void TWinControl::SetParentColor(bool value) {
    FParentColor = value;
    NotifyColorChanged();
}

const TFont& TWinControl::Font() const { return FParentFont && FParent ? FParent->Font() : FFont; }

// The own font first takes the parent's values. Its change handler is moved aside during Assign,
// so the copy itself does not end ParentFont; a change made through the returned font does.
TFont& TWinControl::OwnFont() {
    if (FParentFont && FParent) {
        auto onChange = std::move(FFont.OnChange);
        FFont.Assign(FParent->Font());
        FFont.OnChange = std::move(onChange);
    }
    return FFont;
}

void TWinControl::SetParentFont(bool value) {
    FParentFont = value;
    NotifyFontChanged();
}

// Every child gets the message, but only children that inherit the font update their windows and
// pass the change on down.
void TWinControl::NotifyFontChanged() {
    FontChanged();
    for (TWinControl* child : FControls) {
        child->Perform(CM_PARENTFONTCHANGED, 0, 0);
        if (child->FParentFont) child->NotifyFontChanged();
    }
}

void TWinControl::NotifyColorChanged() {
    ColorChanged();
    for (TWinControl* child : FControls) {
        child->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        if (child->FParentColor) child->NotifyColorChanged();
    }
}

// TRUE makes the window redraw with the new font.
void TWinControl::FontChanged() {
    if (FHandle) SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), TRUE);
}

void TWinControl::ColorChanged() { Invalidate(); }

void TWinControl::SetText(const std::string& text) {
    FText = text;
    if (FHandle) SetWindowTextA(FHandle, text.c_str());
}

void TWinControl::Click() { RunHandler(OnClick); }

void TWinControl::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
}

// The walk stops at the first form, so a form's own parents are not checked.
bool TWinControl::CanFocus() const {
    if (!TabStop || !FHandle) return false;
    for (const TWinControl* control = this; control; control = control->FParent) {
        if (!control->FVisible || !control->FEnabled) return false;
        if (dynamic_cast<const TCustomForm*>(control)) break;
    }
    return true;
}

void TWinControl::SetFocus() {
    if (FHandle) ::SetFocus(FHandle);
}

// TabOrder is compared as unsigned, so -1 becomes the largest value and controls without an order
// come after all others. stable_sort keeps equal entries in their order in the children's list.
std::vector<TWinControl*> TWinControl::TabOrderList() const {
    std::vector<TWinControl*> list = FControls;
    std::stable_sort(list.begin(), list.end(), [](const TWinControl* a, const TWinControl* b) {
        const unsigned orderA = static_cast<unsigned>(a->TabOrder), orderB = static_cast<unsigned>(b->TabOrder);
        return orderA < orderB;
    });
    return list;
}

// Only std::exception is caught. It is reported through Application when there is one and dropped
// otherwise.
void TWinControl::RunHandler(const TNotifyEvent& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& error) {
        if (Application) Application->HandleException(error);
    }
}

// Each value getter is given the property name. An unknown name, cursor or alignment returns false
// and leaves the control unchanged.
bool TWinControl::SetProperty(const std::string& name, const TPropValue& value) {
    if (name == "Left") SetLeft(value.AsInteger(name));
    else if (name == "Top") SetTop(value.AsInteger(name));
    else if (name == "Width") SetWidth(value.AsInteger(name));
    else if (name == "Height") SetHeight(value.AsInteger(name));
    else if (name == "Caption" || name == "Text") SetText(value.AsString(name));
    else if (name == "Color") SetColor(value.AsColor(name));
    else if (name == "ParentColor") SetParentColor(value.AsBoolean(name));
    else if (name == "ParentFont") SetParentFont(value.AsBoolean(name));
    else if (name == "Font.Name") OwnFont().SetName(value.AsString(name));
    else if (name == "Font.Height") OwnFont().SetHeight(value.AsInteger(name));
    else if (name == "Font.Color") OwnFont().SetColor(value.AsColor(name));
    else if (name == "Font.Charset") {
        // Any charset identifier other than DEFAULT_CHARSET becomes ANSI_CHARSET.
        OwnFont().SetCharset(value.AsIdent(name) == "DEFAULT_CHARSET" ? DEFAULT_CHARSET : ANSI_CHARSET);
    } else if (name == "Font.Style") {
        if (value.Kind != TPropValue::pvSet) value.AsIdent(name);
        // Each of the four known style names found in the value adds its flag. Other names are
        // ignored.
        OwnFont().SetStyle(static_cast<uint8_t>((value.Contains("fsBold") ? fsBold : 0) |
                                                (value.Contains("fsItalic") ? fsItalic : 0) |
                                                (value.Contains("fsUnderline") ? fsUnderline : 0) |
                                                (value.Contains("fsStrikeOut") ? fsStrikeOut : 0)));
    } else if (name == "Visible") SetVisible(value.AsBoolean(name));
    else if (name == "Enabled") SetEnabled(value.AsBoolean(name));
    else if (name == "TabOrder") TabOrder = value.AsInteger(name);
    else if (name == "TabStop") TabStop = value.AsBoolean(name);
    else if (name == "Hint") Hint = value.AsString(name);
    else if (name == "ShowHint") ShowHint = value.AsBoolean(name);
    else if (name == "Cursor") {
        const std::string cursor = value.AsIdent(name);
        // Only these two cursors are known. Any other identifier returns false and leaves Cursor
        // as it was.
        if (cursor == "crHandPoint") Cursor = IDC_HAND;
        else if (cursor == "crDefault") Cursor = nullptr;
        else return false;
    } else if (name == "Align") {
        const std::string align = value.AsIdent(name);
        if (align != "alClient" && align != "alNone") return false;
        Align = align == "alClient" ? TAlign::alClient : TAlign::alNone;
        // The parent applies the new alignment straight away.
        if (FParent) FParent->RealignClientControls();
    } else return false;
    return true;
}

}  // namespace quorlin
