#pragma once
// The player control: one COM object that is an OLE control with its own in-place window
// and the dual IShockwaveFlash interface. Each interface's methods live in a file of their
// own (FlashControl*.cpp), in vtable order.

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>
#include <urlmon.h>
#include <objsafe.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/com/ComPtr.h"
#include "common/com/Unknown.h"
#include "player/avm1/UrlRequest.h"
#include "player/control/LiveMovie.h"
#include "player/control/api/ShockwaveFlash.h"

namespace quorlin::control {

class TConnectionPoint;
class TMovieBinding;

// Who decides about activation when the control's window is clicked. A standard container
// leaves it to the control, which UI-activates itself and takes the focus (asking first
// where the site offers IOleInPlaceSiteEx). The screen saver's module, which alone creates
// the control under the original control's class id, activates it from its own form and
// wants a click to leave activation and focus where they are.
enum class TClickActivation { Standard, LeftToHost };

// IUnknown is common/com's, one count for every interface; IShockwaveFlash is the identity.
class TFlashControl final : public TUnknownOf<IShockwaveFlash, IOleObject, IOleInPlaceObject, IOleInPlaceActiveObject,
                                              IOleControl, IPersistStreamInit, IViewObject2,
                                              IConnectionPointContainer, IProvideClassInfo2, IPersistPropertyBag,
                                              IObjectSafety> {
public:
    explicit TFlashControl(TClickActivation activation);  // the count starts at 0

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) override;

    // IShockwaveFlash
    HRESULT STDMETHODCALLTYPE get_ReadyState(long* state) override;
    HRESULT STDMETHODCALLTYPE get_TotalFrames(long* frames) override;
    HRESULT STDMETHODCALLTYPE get_Playing(VARIANT_BOOL* playing) override;
    HRESULT STDMETHODCALLTYPE put_Playing(VARIANT_BOOL playing) override;
    HRESULT STDMETHODCALLTYPE get_Quality(int* quality) override;
    HRESULT STDMETHODCALLTYPE put_Quality(int quality) override;
    HRESULT STDMETHODCALLTYPE get_ScaleMode(int* mode) override;
    HRESULT STDMETHODCALLTYPE put_ScaleMode(int mode) override;
    HRESULT STDMETHODCALLTYPE get_AlignMode(int* mode) override;
    HRESULT STDMETHODCALLTYPE put_AlignMode(int mode) override;
    HRESULT STDMETHODCALLTYPE get_BackgroundColor(long* color) override;
    HRESULT STDMETHODCALLTYPE put_BackgroundColor(long color) override;
    HRESULT STDMETHODCALLTYPE get_Loop(VARIANT_BOOL* loop) override;
    HRESULT STDMETHODCALLTYPE put_Loop(VARIANT_BOOL loop) override;
    HRESULT STDMETHODCALLTYPE get_Movie(BSTR* url) override;
    HRESULT STDMETHODCALLTYPE put_Movie(BSTR url) override;
    HRESULT STDMETHODCALLTYPE get_FrameNum(long* frame) override;
    HRESULT STDMETHODCALLTYPE put_FrameNum(long frame) override;
    HRESULT STDMETHODCALLTYPE SetZoomRect(long left, long top, long right, long bottom) override;
    HRESULT STDMETHODCALLTYPE Zoom(int factor) override;
    HRESULT STDMETHODCALLTYPE Pan(long x, long y, int mode) override;
    HRESULT STDMETHODCALLTYPE Play() override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Back() override;
    HRESULT STDMETHODCALLTYPE Forward() override;
    HRESULT STDMETHODCALLTYPE Rewind() override;
    HRESULT STDMETHODCALLTYPE StopPlay() override;
    HRESULT STDMETHODCALLTYPE GotoFrame(long frame) override;
    HRESULT STDMETHODCALLTYPE CurrentFrame(long* frame) override;
    HRESULT STDMETHODCALLTYPE IsPlaying(VARIANT_BOOL* playing) override;
    HRESULT STDMETHODCALLTYPE PercentLoaded(long* percent) override;
    HRESULT STDMETHODCALLTYPE FrameLoaded(long frame, VARIANT_BOOL* loaded) override;
    HRESULT STDMETHODCALLTYPE FlashVersion(long* version) override;
    HRESULT STDMETHODCALLTYPE get_WMode(BSTR* mode) override;
    HRESULT STDMETHODCALLTYPE put_WMode(BSTR mode) override;
    HRESULT STDMETHODCALLTYPE get_SAlign(BSTR* align) override;
    HRESULT STDMETHODCALLTYPE put_SAlign(BSTR align) override;
    HRESULT STDMETHODCALLTYPE get_Menu(VARIANT_BOOL* menu) override;
    HRESULT STDMETHODCALLTYPE put_Menu(VARIANT_BOOL menu) override;
    HRESULT STDMETHODCALLTYPE get_Base(BSTR* base) override;
    HRESULT STDMETHODCALLTYPE put_Base(BSTR base) override;
    HRESULT STDMETHODCALLTYPE get_Scale(BSTR* scale) override;
    HRESULT STDMETHODCALLTYPE put_Scale(BSTR scale) override;
    HRESULT STDMETHODCALLTYPE get_DeviceFont(VARIANT_BOOL* deviceFont) override;
    HRESULT STDMETHODCALLTYPE put_DeviceFont(VARIANT_BOOL deviceFont) override;
    HRESULT STDMETHODCALLTYPE get_EmbedMovie(VARIANT_BOOL* embed) override;
    HRESULT STDMETHODCALLTYPE put_EmbedMovie(VARIANT_BOOL embed) override;
    HRESULT STDMETHODCALLTYPE get_BGColor(BSTR* color) override;
    HRESULT STDMETHODCALLTYPE put_BGColor(BSTR color) override;
    HRESULT STDMETHODCALLTYPE get_Quality2(BSTR* quality) override;
    HRESULT STDMETHODCALLTYPE put_Quality2(BSTR quality) override;
    HRESULT STDMETHODCALLTYPE LoadMovie(int layer, BSTR url) override;
    HRESULT STDMETHODCALLTYPE TGotoFrame(BSTR target, long frame) override;
    HRESULT STDMETHODCALLTYPE TGotoLabel(BSTR target, BSTR label) override;
    HRESULT STDMETHODCALLTYPE TCurrentFrame(BSTR target, long* frame) override;
    HRESULT STDMETHODCALLTYPE TCurrentLabel(BSTR target, BSTR* label) override;
    HRESULT STDMETHODCALLTYPE TPlay(BSTR target) override;
    HRESULT STDMETHODCALLTYPE TStopPlay(BSTR target) override;
    HRESULT STDMETHODCALLTYPE SetVariable(BSTR name, BSTR value) override;
    HRESULT STDMETHODCALLTYPE GetVariable(BSTR name, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE TSetProperty(BSTR target, int property, BSTR value) override;
    HRESULT STDMETHODCALLTYPE TGetProperty(BSTR target, int property, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE TCallFrame(BSTR target, int frame) override;
    HRESULT STDMETHODCALLTYPE TCallLabel(BSTR target, BSTR label) override;
    HRESULT STDMETHODCALLTYPE TSetPropertyNum(BSTR target, int property, double value) override;
    HRESULT STDMETHODCALLTYPE TGetPropertyNum(BSTR target, int property, double* value) override;
    HRESULT STDMETHODCALLTYPE TGetPropertyAsNumber(BSTR target, int property, double* value) override;
    HRESULT STDMETHODCALLTYPE get_SWRemote(BSTR* remote) override;
    HRESULT STDMETHODCALLTYPE put_SWRemote(BSTR remote) override;
    HRESULT STDMETHODCALLTYPE get_FlashVars(BSTR* vars) override;
    HRESULT STDMETHODCALLTYPE put_FlashVars(BSTR vars) override;
    HRESULT STDMETHODCALLTYPE get_AllowScriptAccess(BSTR* access) override;
    HRESULT STDMETHODCALLTYPE put_AllowScriptAccess(BSTR access) override;
    HRESULT STDMETHODCALLTYPE get_MovieData(BSTR* data) override;
    HRESULT STDMETHODCALLTYPE put_MovieData(BSTR data) override;
    HRESULT STDMETHODCALLTYPE get_InlineData(IUnknown** data) override;
    HRESULT STDMETHODCALLTYPE put_InlineData(IUnknown* data) override;
    HRESULT STDMETHODCALLTYPE get_SeamlessTabbing(VARIANT_BOOL* seamless) override;
    HRESULT STDMETHODCALLTYPE put_SeamlessTabbing(VARIANT_BOOL seamless) override;
    HRESULT STDMETHODCALLTYPE EnforceLocalSecurity() override;
    HRESULT STDMETHODCALLTYPE get_Profile(VARIANT_BOOL* profile) override;
    HRESULT STDMETHODCALLTYPE put_Profile(VARIANT_BOOL profile) override;
    HRESULT STDMETHODCALLTYPE get_ProfileAddress(BSTR* address) override;
    HRESULT STDMETHODCALLTYPE put_ProfileAddress(BSTR address) override;
    HRESULT STDMETHODCALLTYPE get_ProfilePort(long* port) override;
    HRESULT STDMETHODCALLTYPE put_ProfilePort(long port) override;
    HRESULT STDMETHODCALLTYPE CallFunction(BSTR request, BSTR* response) override;
    HRESULT STDMETHODCALLTYPE SetReturnValue(BSTR value) override;
    HRESULT STDMETHODCALLTYPE DisableLocalSecurity() override;

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR app, LPCOLESTR object) override;
    HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD which, IMoniker* moniker) override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD reserved, IDataObject** data) override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG msg, IOleClientSite* site, LONG index, HWND parent,
                                     LPCRECT rect) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** verbs) override;
    HRESULT STDMETHODCALLTYPE Update() override;
    HRESULT STDMETHODCALLTYPE IsUpToDate() override;
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* type) override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** advise) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE* palette) override;

    // IOleWindow (shared by IOleInPlaceObject and IOleInPlaceActiveObject)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override;
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override;
    // IOleInPlaceActiveObject
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG msg) override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL activate) override;
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL activate) override;
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frame) override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override;

    // IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) override;
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG* msg) override;
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID id) override;
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL freeze) override;

    // IPersist, IPersistStreamInit
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM stream) override;
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;
    HRESULT STDMETHODCALLTYPE InitNew() override;  // also IPersistPropertyBag's

    // IPersistPropertyBag
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) override;
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;

    // IViewObject, IViewObject2
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetDc,
                                   HDC drawDc, LPCRECTL bounds, LPCRECTL windowBounds,
                                   BOOL(STDMETHODCALLTYPE* shouldContinue)(ULONG_PTR), ULONG_PTR continueArg) override;
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device,
                                          HDC targetDc, LOGPALETTE** colors) override;
    HRESULT STDMETHODCALLTYPE Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) override;
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD freeze) override;
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, LPSIZEL size) override;

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // IProvideClassInfo, IProvideClassInfo2
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* guid) override;

    // IObjectSafety
    HRESULT STDMETHODCALLTYPE GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) override;
    HRESULT STDMETHODCALLTYPE SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) override;

    // From the control's window and its movie binding. PaintInto never raises: a frame
    // that cannot be drawn leaves the background in its place.
    void PaintInto(HDC dc, const RECT& client);
    void FillBackground(HDC dc, const RECT& target);
    // What the playing movie posted: its URL requests, and a changed picture for the view
    // advise sink.
    void OnMovieNews();
    void OnWindowSized(int width, int height);
    // WM_MOUSEMOVE, WM_LBUTTONDOWN and WM_LBUTTONUP at a point of the client area: to the
    // movie while the window is enabled; a disabled window (a preview) passes nothing on.
    void OnMouse(UINT message, int x, int y);
    // WM_KEYDOWN, WM_KEYUP and WM_CHAR: to the movie while the window is enabled.
    void OnKey(UINT message, WPARAM code);
    // WM_SETCURSOR over the client area: the look the movie asks for (a hand over its
    // buttons, an I-beam over its text, none once hidden). False: the default's.
    bool OnSetCursor(UINT hitTest);
    void OnWindowDestroyed();
    // A click: UI activation and the focus, unless the host keeps them (see
    // TClickActivation) or its IOleInPlaceSiteEx::RequestUIActivate refuses.
    LRESULT OnMouseActivate();
    void OnFocusChanged(bool gotFocus);
    void OnMovieArrived(std::vector<uint8_t> bytes);
    void OnMovieProgress(size_t received, size_t expected);
    void OnMovieFailed();

private:
    ~TFlashControl();
    void* FindInterface(REFIID iid) override;

    // The current frame into the rectangle; raises what rendering raises (no memory).
    void PaintFrame(HDC dc, const RECT& target);
    HRESULT InPlaceActivate(bool uiActivate);
    HRESULT UIActivate();
    HRESULT StartLoading();
    void CancelLoading();
    void ReleaseBinding();
    void ReadAmbientProperties();
    // Frames after the first run while the movie has the control's window to play in.
    void ShowMovieInWindow();
    // The movie anew from its bytes, at frame 1.
    void RestartMovie();
    TPlaySettings PlaySettings() const;
    std::optional<uint32_t> BackgroundOverride() const;
    uint32_t DisplayedBackground() const;  // 0xRRGGBB
    HRESULT InvokeStockBackColor(WORD flags, DISPPARAMS* params, VARIANT* result);
    HRESULT DispatchTypeInfo(ITypeInfo** info);
    void NotifyPropertyChanged(DISPID id);
    // Calls every event sink; args in IDispatch's order, the last argument first.
    void FireEvent(DISPID id, VARIANT* args = nullptr, UINT count = 0);
    void FireReadyStateChange(long state);
    void FireProgress(long percent);
    // The movie's URL requests, carried out on the window's thread while no script runs:
    // FSCommand: URLs fire FSCommand, every other URL is dropped (see UrlCommand.h).
    void DeliverUrlRequests(const std::vector<avm1::TUrlRequest>& requests);
    void FireFsCommand(const std::wstring& command, const std::wstring& args);
    SIZEL NaturalExtent() const;
    // The persistent properties by their saved names, as text, in the order they are loaded.
    std::vector<std::pair<std::wstring, std::wstring>> PersistentProperties();
    HRESULT LoadPersistentProperty(const std::wstring& name, const VARIANT& value);

    const TClickActivation FClickActivation;

    TComPtr<IOleClientSite> FClientSite;
    TComPtr<IOleInPlaceSite> FInPlaceSite;
    TComPtr<IOleInPlaceFrame> FFrame;
    TComPtr<IOleInPlaceUIWindow> FUIWindow;
    TComPtr<IOleAdviseHolder> FOleAdviseHolder;
    TComPtr<IAdviseSink> FViewAdviseSink;
    DWORD FViewAdviseFlags = 0;
    TConnectionPoint* FPropertyNotify = nullptr;  // our own object, counted
    TConnectionPoint* FEvents = nullptr;          // the events dispinterface, counted
    long FFreezeEvents = 0;                       // events are dropped while above 0
    DWORD FSafetyEnabled = 0;                     // the INTERFACESAFE_ options a host turned on
    TComPtr<ITypeInfo> FInterfaceInfo;  // IShockwaveFlash's vtable side, once asked for

    HWND FWindow = nullptr;
    RECT FPosition = {0, 0, 0, 0};
    bool FInPlaceActive = false;
    bool FUIActive = false;
    SIZEL FExtent = {0, 0};
    bool FExtentSet = false;

    // Ambient properties of the site.
    COLORREF FAmbientBackColor = 0xFFFFFF;
    bool FUserMode = true;
    LCID FLocale = 0;

    // Properties.
    long FBackgroundColor = -1;  // -1: the movie's own background
    std::wstring FScale = L"ShowAll";
    std::wstring FFlashVars;
    std::wstring FMovieUrl;
    bool FPlaying = true;
    bool FLoop = true;
    int FQuality = 1;
    bool FMenu = true;
    // The persistent properties as last saved or loaded, for IsDirty.
    std::vector<std::pair<std::wstring, std::wstring>> FPersisted;

    TMovieBinding* FBinding = nullptr;  // the load in progress, counted
    long FPercentLoaded = 0;
    std::vector<uint8_t> FMovieBytes;
    std::unique_ptr<TLiveMovie> FMovie;
};

}  // namespace quorlin::control
