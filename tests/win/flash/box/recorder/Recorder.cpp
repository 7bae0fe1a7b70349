// The recording control: a stand-in for the player when the host's call sequences are
// tested. It implements what the host calls, answers as it was configured, and writes
// every call into a log the tests read. Its Flash interface is a table of its own, one
// entry per slot, so the slot a call arrives at is what the log shows.

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstdio>
#include <string>
#include <utility>

#include "tests/win/flash/box/recorder/Recorder.h"

namespace {

// {D27CDB6E-AE6D-11CF-96B8-444553540000}, {D27CDB6C-AE6D-11CF-96B8-444553540000}
const CLSID kClsidFlash = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// The interface ID that QueryInterface answers with the slot table. It is also the one ID for
// which InterfaceSupportsErrorInfo answers S_OK.
const IID kIidFlash = {0xD27CDB6C, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// Every control the DLL makes shares this, and RecorderConfigure replaces it whole. Each member
// reads it at the moment of the call, except the natural extent, which the constructor copies
// once, so tests must configure before creating a control.
TRecorderConfig Config = DefaultRecorderConfig();
// One line per call, appended by Note. RecorderClear empties it and RecorderCalls copies it out.
std::string Log;
// Holds the copy RecorderCalls returns, so the pointer it hands across the DLL boundary stays
// valid while Log keeps growing, up to the next RecorderCalls call.
std::string Returned;
// The window of the latest in-place activation, kept for the whole DLL rather than per control.
// RecorderWindow returns it, and the "own"/"other" notes compare message targets against it; it is
// null while no control is in place.
HWND Window = nullptr;
// The property sink from the last Advise, again one for the whole DLL. It holds a reference, which
// is dropped when a later Advise replaces it or Unadvise clears it.
IPropertyNotifySink* Sink = nullptr;

void Note(const std::string& call) { Log += call + "\n"; }

// Always "0x" and eight uppercase hex digits, so 0x100 logs as "0x00000100". That is 11 characters
// with the terminator, within the 16 reserved.
std::string Hex(unsigned long value) {
    char text[16];
    snprintf(text, sizeof text, "0x%08lX", value);
    return text;
}

std::string Narrow(const wchar_t* text) {
    std::string result;
    for (; text && *text; ++text) result += static_cast<char>(*text < 128 ? *text : '?');
    return result;
}

// The FONT the control hands out: an IFontDisp (a plain IDispatch) that is no IFont, so that
// a host can take it but not read it. It counts the references others hold.
class TUnreadableFont final : public IDispatch {
public:
    // Answers only IUnknown, IDispatch and IFontDisp. A query for IFont fails, which is what keeps
    // a host from reading the font.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IFontDisp) return E_NOINTERFACE;
        *object = this;
        AddRef();
        return S_OK;
    }
    // Counts without ever freeing, since the object is static. RecorderFontRefs reads the count,
    // so tests can see how many references the host still holds.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++Refs); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--Refs); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Every dispatch call fails too, so no font property can be read this way either.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return DISP_E_MEMBERNOTFOUND;
    }
    LONG Refs = 0;
};

TUnreadableFont UnreadableFont;

LRESULT CALLBACK RecorderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // OLE reflected messages and keys are what the host forwards; the rest is noise.
    if ((message >= 0x2000 && message < 0x2400) || message == WM_KEYDOWN) {
        // Logs the message in hex and wParam in decimal, so a key press of 'A' logs "WndProc
        // 0x00000100 65".
        Note("WndProc " + Hex(message) + " " + std::to_string(wParam));
    }
    // A nonzero answer tells Windows the background is handled, so DefWindowProcW does not erase
    // it.
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

// TPoint forwards its reference counting to a complete TControl, so it can only be defined after
// the class; this declaration lets TControl hold a pointer to it.
class TPoint;

// Each member logs itself. Members a host is not expected to call go through Unexpected, which
// logs "Unexpected" and the name and answers E_NOTIMPL.
class TControl final : public ISupportErrorInfo,
                       public IOleObject,
                       public IOleInPlaceObject,
                       public IOleInPlaceActiveObject,
                       public IOleControl,
                       public IPersistStreamInit,
                       public IConnectionPointContainer,
                       public IDispatch {
public:
    TControl();
    ~TControl();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FRefs; }
    // References start at 0, and the Release that brings them back to 0 deletes the control, which
    // logs "Destroyed".
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG refs = --FRefs;
        if (refs == 0) delete this;
        return refs;
    }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override {
        // Logs before storing. The new site is AddRef'd before the old one is released, so passing
        // the current site again does not free it.
        Note(site ? "SetClientSite site" : "SetClientSite null");
        if (site) site->AddRef();
        if (FSite) FSite->Release();
        FSite = site;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override {
        // Hands out a reference of its own. With no site set it gives null and still answers S_OK.
        Note("GetClientSite");
        *site = FSite;
        if (FSite) FSite->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return Unexpected("SetHostNames"); }
    HRESULT STDMETHODCALLTYPE Close(DWORD option) override {
        Note("Close " + std::to_string(option));
        // Close always ends in-place activity, so "InPlaceDeactivate" follows "Close" in the log.
        InPlaceDeactivate();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return Unexpected("SetMoniker"); }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return Unexpected("GetMoniker"); }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return Unexpected("InitFromData"); }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override {
        return Unexpected("GetClipboardData");
    }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                                     LPCRECT rect) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return Unexpected("EnumVerbs"); }
    HRESULT STDMETHODCALLTYPE Update() override { return Unexpected("Update"); }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return Unexpected("IsUpToDate"); }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID*) override { return Unexpected("GetUserClassID"); }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return Unexpected("GetUserType"); }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override {
        // Logs the requested size even when refusing. On a refusal (an aspect other than content,
        // or RefuseSetExtent) FExtent keeps its value, so GetExtent still reports the previous
        // extent.
        Note("SetExtent " + std::to_string(size->cx) + " " + std::to_string(size->cy));
        if (aspect != DVASPECT_CONTENT || Config.RefuseSetExtent) return E_FAIL;
        FExtent = *size;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL* size) override {
        Note("GetExtent");
        *size = FExtent;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return Unexpected("IOleObject::Advise"); }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return Unexpected("IOleObject::Unadvise"); }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return Unexpected("EnumAdvise"); }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override {
        Note("GetMiscStatus " + std::to_string(aspect));
        *status = Config.MiscStatus;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return Unexpected("SetColorScheme"); }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        Note("GetWindow");
        *window = Window;
        // With no window, the out value is set to null before E_FAIL is returned.
        return Window ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return Unexpected("ContextSensitiveHelp"); }
    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override {
        Note("UIDeactivate");
        // Only a site obtained during in-place activation is told; without one the call only logs.
        if (FInPlaceSite) FInPlaceSite->OnUIDeactivate(FALSE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override {
        // Logs only the position's width and the clip's right edge. A 550-wide position clipped at
        // 600 logs "SetObjectRects 550 600".
        Note("SetObjectRects " + std::to_string(position->right - position->left) + " " +
             std::to_string(clip->right));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return Unexpected("ReactivateAndUndo"); }
    // IOleInPlaceActiveObject
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG msg) override {
        Note("TranslateAccelerator " + Hex(msg->message) + " " + std::to_string(msg->wParam) + " " +
             Hex(static_cast<unsigned long>(msg->pt.x)) + (msg->hwnd == Window ? " own" : " other"));
        // Answers the configured result whatever the message; the default is S_FALSE.
        return Config.AcceleratorResult;
    }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return Unexpected("OnFrameWindowActivate"); }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL active) override {
        Note("OnDocWindowActivate " + std::to_string(active));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override {
        return Unexpected("ResizeBorder");
    }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return Unexpected("EnableModeless"); }

    // IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) override {
        Note("GetControlInfo " + std::to_string(info->cb));
        // With no mnemonic key configured, it reports E_NOTIMPL, but only after logging the cb the
        // host filled in.
        if (!Config.MnemonicKey) return E_NOTIMPL;
        // The table is built once with the single entry (virtual key, command 1), reused on later
        // calls, and destroyed by the destructor.
        if (!FAccelerators) {
            ACCEL accel = {FVIRTKEY, Config.MnemonicKey, 1};
            FAccelerators = CreateAcceleratorTableW(&accel, 1);
        }
        info->hAccel = FAccelerators;
        info->cAccel = 1;
        info->dwFlags = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG* msg) override {
        Note("OnMnemonic " + Hex(msg->message) + " " + std::to_string(msg->wParam) +
             (msg->hwnd == Window ? " own" : " other"));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID id) override {
        Note("OnAmbientPropertyChange " + std::to_string(id));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL) override { return Unexpected("FreezeEvents"); }

    // IPersistStreamInit
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override {
        *id = kClsidFlash;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return Unexpected("IsDirty"); }
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM) override { return Unexpected("Load"); }
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM, BOOL) override { return Unexpected("Save"); }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER*) override { return Unexpected("GetSizeMax"); }
    HRESULT STDMETHODCALLTYPE InitNew() override {
        Note("InitNew");
        return S_OK;
    }

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override {
        return Unexpected("EnumConnectionPoints");
    }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // ISupportErrorInfo: the Flash interface leaves error information.
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
        // Answers S_FALSE for every other interface. This holds even when NoSupportErrorInfo hides
        // ISupportErrorInfo from QueryInterface.
        return iid == kIidFlash ? S_OK : S_FALSE;
    }

    // IDispatch: the control's own properties
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        // Logs the DISPID and flags in decimal, so a property get of BACKCOLOR logs "Invoke -501
        // 2".
        Note("Invoke " + std::to_string(id) + " " + std::to_string(flags));
        // Before answering, calls back into the host's sink and logs the HRESULT it returns, in
        // decimal. This happens even when HasBackColor is off.
        if (id == DISPID_BACKCOLOR && Config.ReenterOnChanged && Sink) {
            Note("nested OnChanged " + std::to_string(Sink->OnChanged(DISPID_BACKCOLOR)));
        }
        // Without a result pointer, or with HasBackColor off, the call falls through to
        // DISP_E_MEMBERNOTFOUND.
        if (id == DISPID_BACKCOLOR && Config.HasBackColor && result) {
            result->vt = VT_I4;
            result->lVal = Config.BackColor;
            return S_OK;
        }
        if (id == DISPID_FONT && Config.FontWithoutIFont && result) {
            result->vt = VT_DISPATCH;
            result->pdispVal = &UnreadableFont;
            // The caller receives a counted reference on the static font, which RecorderFontRefs
            // reports.
            UnreadableFont.AddRef();
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

    // The Flash members, reached through the slot table.
    HRESULT FlashCall(int slot, uintptr_t argument);
    IOleClientSite* Site() const { return FSite; }

private:
    // Shared by all members a host should not call: logs "Unexpected <name>" and returns
    // E_NOTIMPL.
    HRESULT Unexpected(const char* name) {
        Note(std::string("Unexpected ") + name);
        return E_NOTIMPL;
    }

    ULONG FRefs = 0;
    HACCEL FAccelerators = nullptr;
    IOleClientSite* FSite = nullptr;
    IOleInPlaceSite* FInPlaceSite = nullptr;
    // HIMETRIC extent, set from the configured natural size at construction and changed only by an
    // accepted SetExtent.
    SIZEL FExtent;
    // The single connection point. The control owns and deletes it, and its reference counts are
    // the control's.
    TPoint* FPoint;
    // The object handed out for the Flash IID. Its first field stands where a vtable pointer
    // would, so a call through it finds Table and gets the address of FFlash as its this. Owner
    // leads from there back to the control.
    struct TFlashFace {
        void** Table;
        TControl* Owner;
    } FFlash;
    // Lets the table's functions read the private TFlashFace.
    friend struct TFlashTable;
};

// The property-notification connection point.
class TPoint final : public IConnectionPoint {
public:
    explicit TPoint(TControl& owner) : FOwner(owner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
            *object = static_cast<IConnectionPoint*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // References go to the control, so a host that holds only the point keeps the control alive.
    ULONG STDMETHODCALLTYPE AddRef() override { return FOwner.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return FOwner.Release(); }
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
        *iid = IID_IPropertyNotifySink;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override {
        *container = &FOwner;
        FOwner.AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
        IPropertyNotifySink* notify = nullptr;
        // A sink without IPropertyNotifySink is still accepted and logged as "other", and it
        // leaves Sink null.
        const bool isSink = SUCCEEDED(sink->QueryInterface(IID_IPropertyNotifySink, reinterpret_cast<void**>(&notify)));
        // Only one connection exists at a time: any earlier sink is released and replaced.
        if (Sink) Sink->Release();
        Sink = notify;
        Note(std::string("Advise ") + (isSink ? "sink" : "other"));
        *cookie = 7;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
        Note("Unadvise " + std::to_string(cookie));
        if (Sink) Sink->Release();
        Sink = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

private:
    TControl& FOwner;
};

// The Flash interface's table: IUnknown, IDispatch, then one entry per slot from 7 on,
// each taking the one 32-bit argument that the host's members take.
struct TFlashTable {
    // Seven IUnknown and IDispatch entries, then slots 7 through 95.
    static constexpr int kSlots = 96;
    // self is the interface pointer the caller passed, which is the address of a TFlashFace.
    static TControl* Owner(void* self) { return static_cast<TControl::TFlashFace*>(self)->Owner; }
    static HRESULT STDMETHODCALLTYPE QueryInterface(void* self, REFIID iid, void** object) {
        return Owner(self)->QueryInterface(iid, object);
    }
    static ULONG STDMETHODCALLTYPE AddRef(void* self) { return Owner(self)->AddRef(); }
    static ULONG STDMETHODCALLTYPE Release(void* self) { return Owner(self)->Release(); }
    static HRESULT STDMETHODCALLTYPE GetTypeInfoCount(void*, UINT* count) {
        *count = 0;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE GetTypeInfo(void*, UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
    static HRESULT STDMETHODCALLTYPE GetIDsOfNames(void*, REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
    // The table's own IDispatch entries answer nothing and log nothing; only the slots log.
    static HRESULT STDMETHODCALLTYPE Invoke(void*, DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                            UINT*) {
        return E_NOTIMPL;
    }
    // One function per slot number, so the number reaches FlashCall from the table entry itself
    // rather than from the call's arguments.
    template <int N>
    static HRESULT STDMETHODCALLTYPE Slot(void* self, uintptr_t argument) {
        return Owner(self)->FlashCall(N, argument);
    }
    template <int... N>
    static void FillSlots(void** table, std::integer_sequence<int, N...>) {
        ((table[N + 7] = reinterpret_cast<void*>(&Slot<N + 7>)), ...);
    }
    static void** Table() {
        static void* table[kSlots] = {};
        // Filled only on the first call, with table[0] as the marker. All controls share this one
        // table.
        if (!table[0]) {
            table[0] = reinterpret_cast<void*>(&QueryInterface);
            table[1] = reinterpret_cast<void*>(&AddRef);
            table[2] = reinterpret_cast<void*>(&Release);
            table[3] = reinterpret_cast<void*>(&GetTypeInfoCount);
            table[4] = reinterpret_cast<void*>(&GetTypeInfo);
            table[5] = reinterpret_cast<void*>(&GetIDsOfNames);
            table[6] = reinterpret_cast<void*>(&Invoke);
            // kSlots - 7 = 89 indices, one per slot after the IDispatch entries.
            FillSlots(table, std::make_integer_sequence<int, kSlots - 7>());
        }
        return table;
    }
};

// The extent is taken from Config now, so a later RecorderConfigure does not change a control that
// already exists.
TControl::TControl() : FExtent{Config.NaturalCx, Config.NaturalCy}, FPoint(new TPoint(*this)) {
    FFlash.Table = TFlashTable::Table();
    FFlash.Owner = this;
}

TControl::~TControl() {
    Note("Destroyed");
    if (FAccelerators) DestroyAcceleratorTable(FAccelerators);
    // The point is deleted with the control, which matches its forwarding of references to the
    // control.
    delete FPoint;
}

HRESULT TControl::QueryInterface(REFIID iid, void** object) {
    *object = nullptr;
    const char* name = nullptr;
    // IUnknown answers with the IOleObject pointer, so every IUnknown query yields the same
    // address. It is the only successful query left out of the log.
    if (iid == IID_IUnknown || iid == IID_IOleObject) *object = static_cast<IOleObject*>(this), name = "IOleObject";
    else if (iid == IID_IOleInPlaceObject) *object = static_cast<IOleInPlaceObject*>(this), name = "IOleInPlaceObject";
    else if (iid == IID_IOleInPlaceActiveObject) {
        *object = static_cast<IOleInPlaceActiveObject*>(this), name = "IOleInPlaceActiveObject";
    } else if (iid == IID_IOleControl) *object = static_cast<IOleControl*>(this), name = "IOleControl";
    else if (iid == IID_IPersistStreamInit && !Config.NoPersistStreamInit) {
        *object = static_cast<IPersistStreamInit*>(this), name = "IPersistStreamInit";
    } else if (iid == IID_IConnectionPointContainer) {
        *object = static_cast<IConnectionPointContainer*>(this), name = "IConnectionPointContainer";
    } else if (iid == IID_IDispatch) *object = static_cast<IDispatch*>(this), name = "IDispatch";
    else if (iid == IID_ISupportErrorInfo && !Config.NoSupportErrorInfo) {
        *object = static_cast<ISupportErrorInfo*>(this), name = "ISupportErrorInfo";
    }
    else if (iid == kIidFlash) *object = &FFlash, name = "IShockwaveFlash";
    // A refused query leaves no line in the log.
    if (!*object) return E_NOINTERFACE;
    if (iid != IID_IUnknown) Note(std::string("QueryInterface ") + name);
    AddRef();
    return S_OK;
}

HRESULT TControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT rect) {
    // Logs the verb, the rect's size and whether the site is the stored one, for example "DoVerb
    // -5 550x400 own-site".
    Note("DoVerb " + std::to_string(verb) + " " + std::to_string(rect->right - rect->left) + "x" +
         std::to_string(rect->bottom - rect->top) + (site == FSite ? " own-site" : " other-site"));
    if (verb == OLEIVERB_UIACTIVATE) {
        // UI activation reaches only a site obtained by an earlier in-place activation.
        if (FInPlaceSite) FInPlaceSite->OnUIActivate();
        return S_OK;
    }
    // Returns S_OK without activating for any other verb, when ActivateDuringDoVerb is off, or
    // when the control is already in place.
    if (verb != OLEIVERB_INPLACEACTIVATE || !Config.ActivateDuringDoVerb || FInPlaceSite) return S_OK;
    // Keeps the reference this query returns until InPlaceDeactivate releases it. A site without
    // IOleInPlaceSite gets E_FAIL.
    if (FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&FInPlaceSite)))) return E_FAIL;
    // The site is told of activation before the window exists.
    FInPlaceSite->OnInPlaceActivate();
    WNDCLASSW wc = {};
    wc.lpfnWndProc = RecorderWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QuorlinRecorder";
    // This runs at every activation; after the first, registration fails and the class already
    // registered serves the next window.
    RegisterClassW(&wc);
    // A visible child of the given parent, covering the rect, stored in the global Window.
    Window = CreateWindowExW(0, L"QuorlinRecorder", L"", WS_CHILD | WS_VISIBLE, rect->left, rect->top,
                             rect->right - rect->left, rect->bottom - rect->top, parent, nullptr, wc.hInstance,
                             nullptr);
    return S_OK;
}

HRESULT TControl::InPlaceDeactivate() {
    Note("InPlaceDeactivate");
    // The window goes first, then the site is told and released. With no site this only clears the
    // window, so a second call is harmless.
    if (Window) DestroyWindow(Window);
    Window = nullptr;
    if (FInPlaceSite) {
        FInPlaceSite->OnInPlaceDeactivate();
        FInPlaceSite->Release();
        FInPlaceSite = nullptr;
    }
    return S_OK;
}

HRESULT TControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    Note("FindConnectionPoint");
    *point = nullptr;
    // Only property notifications are offered; any other IID gets CONNECT_E_NOCONNECTION with a
    // null point.
    if (iid != IID_IPropertyNotifySink) return CONNECT_E_NOCONNECTION;
    *point = FPoint;
    FPoint->AddRef();
    return S_OK;
}

HRESULT TControl::FlashCall(int slot, uintptr_t argument) {
    std::string call = "Flash " + std::to_string(slot);
    switch (slot) {
        // Slot 18 logs its argument in hex.
        case 18: call += " " + Hex(static_cast<unsigned long>(argument)); break;
        case 22:
        case 49:
        // These slots read the argument as a wide string and log it narrowed.
        case 77: call += " " + Narrow(reinterpret_cast<const wchar_t*>(argument)); break;
        case 37:
            // Slot 37 writes PercentLoaded through the argument as a long pointer, but only when
            // the configured result succeeds. It logs just "Flash 37".
            if (SUCCEEDED(Config.FlashResult)) *reinterpret_cast<long*>(argument) = Config.PercentLoaded;
            break;
        // Any other slot logs "unexpected" but still returns the configured result.
        default: call += " unexpected"; break;
    }
    // The call is logged before any error information is set.
    Note(call);
    // Error information is left only on failure, and only while ISupportErrorInfo is offered. A
    // host that checks that interface before asking will then find the description.
    if (FAILED(Config.FlashResult) && !Config.NoSupportErrorInfo) {
        ICreateErrorInfo* create = nullptr;
        if (SUCCEEDED(CreateErrorInfo(&create))) {
            create->SetDescription(const_cast<LPOLESTR>(L"The recorder refuses this"));
            IErrorInfo* info = nullptr;
            if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
                // SetErrorInfo keeps a reference of its own, so this one is released right after.
                SetErrorInfo(0, info);
                info->Release();
            }
            create->Release();
        }
    }
    // Every slot returns the same configured result.
    return Config.FlashResult;
}

class TFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is static and never freed, so its counts are fixed and Release only logs.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override {
        Note("Factory released");
        return 1;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        // Aggregation is only noted in the log; a plain control is created either way.
        Note(std::string("CreateInstance") + (outer ? " aggregated" : ""));
        auto* control = new TControl();
        // Count goes 0, 1 here, 2 after a successful query, then 1 held by the caller. A failed
        // query leaves 1, and the Release then deletes the control, logging "Destroyed".
        control->AddRef();
        const HRESULT result = control->QueryInterface(iid, object);
        control->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

TFactory Factory;

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    Note("DllGetClassObject");
    // Only the Flash CLSID is served; any other is refused after "DllGetClassObject" is logged.
    if (clsid != kClsidFlash) return CLASS_E_CLASSNOTAVAILABLE;
    return Factory.QueryInterface(iid, object);
}

// Copies the whole struct. Controls created later pick up the new natural extent; existing ones
// see the other settings at their next call.
extern "C" void __cdecl RecorderConfigure(const TRecorderConfig* config) { Config = *config; }

extern "C" const char* __cdecl RecorderCalls() {
    Returned = Log;
    return Returned.c_str();
}

// Empties only Log; the last copy in Returned stays until the next RecorderCalls.
extern "C" void __cdecl RecorderClear() { Log.clear(); }

extern "C" HWND __cdecl RecorderWindow() { return Window; }

// Reads the font's count as it stands, including references the host has not yet released.
extern "C" LONG __cdecl RecorderFontRefs() { return UnreadableFont.Refs; }
