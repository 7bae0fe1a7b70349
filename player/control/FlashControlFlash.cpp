// IShockwaveFlash, in vtable order (IDispatch is in FlashControlDispatch.cpp). The members a host uses are real;
// the rest answer E_NOTIMPL, or keep a value where that is all a property is.

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>

#include "player/control/FlashControl.h"

namespace quorlin::control {

namespace {

// A null BSTR gives an empty string. SysStringLen keeps the full length, so embedded nulls are not
// cut.
std::wstring FromBstr(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

// The caller owns the returned BSTR and frees it. A null out pointer gives E_POINTER and a failed
// allocation gives E_OUTOFMEMORY.
HRESULT ToBstr(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Shared by the getters: a null out pointer gives E_POINTER, otherwise the value is copied out.
template <class T>
HRESULT Give(T value, T* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
}

VARIANT_BOOL ToVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// The version this player answers to: 8.0, as the movies it plays expect.
constexpr long kFlashVersion = 0x00080000;

// ScaleMode's numbers and the Scale names they stand for.
constexpr const wchar_t* kScaleModes[] = {L"ShowAll", L"NoBorder", L"ExactFit", L"NoScale"};

// The numbers the control reports as ReadyState; get_ReadyState picks among kComplete, kLoading
// and kUninitialized.
enum TReadyState : long { kLoading = 0, kUninitialized = 1, kLoaded = 2, kInteractive = 3, kComplete = 4 };

}  // namespace

// A loaded movie reads as kComplete (4). While a binding exists without a movie the state is
// kLoading (0), otherwise it is kUninitialized (1).
HRESULT STDMETHODCALLTYPE TFlashControl::get_ReadyState(long* state) {
    if (FMovie) return Give<long>(kComplete, state);
    return Give<long>(FBinding ? kLoading : kUninitialized, state);
}
// Zero when no movie is loaded.
HRESULT STDMETHODCALLTYPE TFlashControl::get_TotalFrames(long* frames) {
    return Give<long>(FMovie ? static_cast<long>(FMovie->TotalFrames()) : 0, frames);
}
HRESULT STDMETHODCALLTYPE TFlashControl::get_Playing(VARIANT_BOOL* playing) { return Give(ToVariantBool(FPlaying), playing); }
// The flag is kept even with no movie, and Play, Stop and StopPlay all come through here.
HRESULT STDMETHODCALLTYPE TFlashControl::put_Playing(VARIANT_BOOL playing) {
    FPlaying = playing != VARIANT_FALSE;
    if (FMovie) FMovie->SetPlaying(FPlaying);
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TFlashControl::get_Quality(int* quality) { return Give(FQuality, quality); }
// The value is stored and passed to the movie unchanged, with no range check.
HRESULT STDMETHODCALLTYPE TFlashControl::put_Quality(int quality) {
    FQuality = quality;
    if (FMovie) FMovie->SetHostQuality(quality);
    if (FWindow) InvalidateRect(FWindow, nullptr, FALSE);  // drawn again the new way
    return S_OK;
}
// The numbered form of Scale.
HRESULT STDMETHODCALLTYPE TFlashControl::get_ScaleMode(int* mode) {
    // The match ignores case, and a Scale not in the table reads as 0 (ShowAll); for example
    // FScale "noscale" gives 3.
    if (!mode) return E_POINTER;
    for (int index = 0; index < static_cast<int>(std::size(kScaleModes)); ++index) {
        if (_wcsicmp(FScale.c_str(), kScaleModes[index]) == 0) return Give(index, mode);
    }
    return Give(0, mode);
}
HRESULT STDMETHODCALLTYPE TFlashControl::put_ScaleMode(int mode) {
    // Only 0 to 3 are accepted. The name goes through put_Scale so the movie and window are
    // updated the same way, and the temporary BSTR is freed whatever put_Scale returns.
    if (mode < 0 || mode >= static_cast<int>(std::size(kScaleModes))) return E_INVALIDARG;
    BSTR name = SysAllocString(kScaleModes[mode]);
    if (!name) return E_OUTOFMEMORY;
    const HRESULT hr = put_Scale(name);
    SysFreeString(name);
    return hr;
}
HRESULT STDMETHODCALLTYPE TFlashControl::get_AlignMode(int*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::put_AlignMode(int) { return E_NOTIMPL; }
// Returns the stored value as is, including -1 or any other negative.
HRESULT STDMETHODCALLTYPE TFlashControl::get_BackgroundColor(long* color) { return Give(FBackgroundColor, color); }
// A negative value means no colour of the control's own, as get_BGColor and put_BGColor use it.
// The movie gets BackgroundOverride(), the window repaints, and the property-change sinks hear
// DISPID_BACKCOLOR so containers read the stock BackColor again.
HRESULT STDMETHODCALLTYPE TFlashControl::put_BackgroundColor(long color) {
    FBackgroundColor = color;
    if (FMovie) FMovie->SetBackground(BackgroundOverride());
    if (FWindow) InvalidateRect(FWindow, nullptr, FALSE);
    NotifyPropertyChanged(DISPID_BACKCOLOR);
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TFlashControl::get_Loop(VARIANT_BOOL* loop) { return Give(ToVariantBool(FLoop), loop); }
// Only stored; nothing here hands it to a loaded movie.
HRESULT STDMETHODCALLTYPE TFlashControl::put_Loop(VARIANT_BOOL loop) {
    FLoop = loop != VARIANT_FALSE;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TFlashControl::get_Movie(BSTR* url) { return ToBstr(FMovieUrl, url); }
// The URL is stored before loading begins, and the result of StartLoading is returned as is.
HRESULT STDMETHODCALLTYPE TFlashControl::put_Movie(BSTR url) {
    FMovieUrl = FromBstr(url);
    return StartLoading();
}
// CurrentFrame() counts from 1: frame 1 reads as 0, and with no movie the answer is -1.
HRESULT STDMETHODCALLTYPE TFlashControl::get_FrameNum(long* frame) {
    // Zero-based, as the property has always been.
    return Give<long>(FMovie ? static_cast<long>(FMovie->CurrentFrame()) - 1 : -1, frame);
}
HRESULT STDMETHODCALLTYPE TFlashControl::put_FrameNum(long) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::SetZoomRect(long, long, long, long) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::Zoom(int) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::Pan(long, long, int) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::Play() { return put_Playing(VARIANT_TRUE); }
HRESULT STDMETHODCALLTYPE TFlashControl::Stop() { return put_Playing(VARIANT_FALSE); }
HRESULT STDMETHODCALLTYPE TFlashControl::Back() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::Forward() { return E_NOTIMPL; }
// Does nothing, yet succeeds, when no movie bytes are held. Otherwise the movie restarts, its
// first-frame requests are handled, and only then is it shown.
HRESULT STDMETHODCALLTYPE TFlashControl::Rewind() {
    if (!FMovieBytes.empty()) {
        RestartMovie();
        OnMovieNews();  // frame 1's requests
        ShowMovieInWindow();
    }
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TFlashControl::StopPlay() { return Stop(); }
HRESULT STDMETHODCALLTYPE TFlashControl::GotoFrame(long) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::CurrentFrame(long* frame) { return get_FrameNum(frame); }
HRESULT STDMETHODCALLTYPE TFlashControl::IsPlaying(VARIANT_BOOL* playing) { return get_Playing(playing); }
// Reports FPercentLoaded as stored; this file only reads it.
HRESULT STDMETHODCALLTYPE TFlashControl::PercentLoaded(long* percent) { return Give(FPercentLoaded, percent); }
// Frames count from zero and are loaded whenever they lie in the movie: with 10 frames, 9 gives
// true and 10 or -1 gives false. PercentLoaded is not consulted.
HRESULT STDMETHODCALLTYPE TFlashControl::FrameLoaded(long frame, VARIANT_BOOL* loaded) {
    const bool inMovie = FMovie && frame >= 0 && frame < static_cast<long>(FMovie->TotalFrames());
    return Give(ToVariantBool(inMovie), loaded);
}
HRESULT STDMETHODCALLTYPE TFlashControl::FlashVersion(long* version) { return Give(kFlashVersion, version); }
// The window mode is fixed: reads always give "Window" and writes fail with E_NOTIMPL.
HRESULT STDMETHODCALLTYPE TFlashControl::get_WMode(BSTR* mode) { return ToBstr(L"Window", mode); }
HRESULT STDMETHODCALLTYPE TFlashControl::put_WMode(BSTR) { return E_NOTIMPL; }
// Reads give an empty string, and writes are not supported.
HRESULT STDMETHODCALLTYPE TFlashControl::get_SAlign(BSTR* align) { return ToBstr(L"", align); }
HRESULT STDMETHODCALLTYPE TFlashControl::put_SAlign(BSTR) { return E_NOTIMPL; }
// Kept for the container to read and save; the control shows no context menu of its own.
HRESULT STDMETHODCALLTYPE TFlashControl::get_Menu(VARIANT_BOOL* menu) { return Give(ToVariantBool(FMenu), menu); }
// Stored only, so it can be read back.
HRESULT STDMETHODCALLTYPE TFlashControl::put_Menu(VARIANT_BOOL menu) {
    FMenu = menu != VARIANT_FALSE;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TFlashControl::get_Base(BSTR*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::put_Base(BSTR) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::get_Scale(BSTR* scale) { return ToBstr(FScale, scale); }
// Any string is kept as given, unchecked; get_ScaleMode maps names it does not know to 0.
HRESULT STDMETHODCALLTYPE TFlashControl::put_Scale(BSTR scale) {
    FScale = FromBstr(scale);
    if (FMovie) FMovie->SetScale(FScale);
    if (FWindow) InvalidateRect(FWindow, nullptr, FALSE);
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TFlashControl::get_DeviceFont(VARIANT_BOOL*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::put_DeviceFont(VARIANT_BOOL) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::get_EmbedMovie(VARIANT_BOOL*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::put_EmbedMovie(VARIANT_BOOL) { return E_NOTIMPL; }
// BackgroundColor as a page writes it: "#RRGGBB", or nothing for the movie's own colour.
HRESULT STDMETHODCALLTYPE TFlashControl::get_BGColor(BSTR* color) {
    // A negative colour reads as an empty string.
    if (FBackgroundColor < 0) return ToBstr(L"", color);
    // Room for '#', six digits and the terminating null.
    wchar_t text[8];
    // Only the low 24 bits are shown, as upper-case hex: 0x00FF8000 becomes "#FF8000".
    swprintf(text, 8, L"#%06lX", static_cast<unsigned long>(FBackgroundColor) & 0xFFFFFF);
    return ToBstr(text, color);
}
HRESULT STDMETHODCALLTYPE TFlashControl::put_BGColor(BSTR color) {
    std::wstring text = FromBstr(color);
    // An empty string clears the colour back to -1.
    if (text.empty()) return put_BackgroundColor(-1);
    // The '#' is optional. One to six hex digits are taken as a number without widening short
    // forms, so "#FFF" becomes 0x000FFF. With six digits at most, wcstoul cannot overflow.
    if (text[0] == L'#') text.erase(0, 1);
    if (text.empty() || text.size() > 6 || text.find_first_not_of(L"0123456789abcdefABCDEF") != std::wstring::npos)
        return E_INVALIDARG;
    return put_BackgroundColor(static_cast<long>(std::wcstoul(text.c_str(), nullptr, 16)));
}
HRESULT STDMETHODCALLTYPE TFlashControl::get_Quality2(BSTR*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::put_Quality2(BSTR) { return E_NOTIMPL; }
// Any layer other than 0 fails, and layer 0 is the same as setting Movie.
HRESULT STDMETHODCALLTYPE TFlashControl::LoadMovie(int layer, BSTR url) {
    if (layer != 0) return E_NOTIMPL;  // one movie, on level 0
    return put_Movie(url);
}
HRESULT STDMETHODCALLTYPE TFlashControl::TGotoFrame(BSTR, long) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::TGotoLabel(BSTR, BSTR) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::TCurrentFrame(BSTR, long*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::TCurrentLabel(BSTR, BSTR*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::TPlay(BSTR) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::TStopPlay(BSTR) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::SetVariable(BSTR, BSTR) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::GetVariable(BSTR, BSTR*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::TSetProperty(BSTR, int, BSTR) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::TGetProperty(BSTR, int, BSTR*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::TCallFrame(BSTR, int) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::TCallLabel(BSTR, BSTR) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::TSetPropertyNum(BSTR, int, double) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::TGetPropertyNum(BSTR, int, double*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::TGetPropertyAsNumber(BSTR, int, double*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::get_SWRemote(BSTR*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::put_SWRemote(BSTR) { return E_NOTIMPL; }
// Returns a copy of the stored string, which the caller frees.
HRESULT STDMETHODCALLTYPE TFlashControl::get_FlashVars(BSTR* vars) { return ToBstr(FFlashVars, vars); }
HRESULT STDMETHODCALLTYPE TFlashControl::put_FlashVars(BSTR vars) {
    // Takes effect with the next load, as the variables are set before the first frame.
    FFlashVars = FromBstr(vars);
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TFlashControl::get_AllowScriptAccess(BSTR*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::put_AllowScriptAccess(BSTR) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::get_MovieData(BSTR*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::put_MovieData(BSTR) { return E_NOTIMPL; }
// The out pointer is cleared before failing, so a caller that frees it finds null.
HRESULT STDMETHODCALLTYPE TFlashControl::get_InlineData(IUnknown** data) {
    if (data) *data = nullptr;
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE TFlashControl::put_InlineData(IUnknown*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::get_SeamlessTabbing(VARIANT_BOOL*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::put_SeamlessTabbing(VARIANT_BOOL) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::EnforceLocalSecurity() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::get_Profile(VARIANT_BOOL*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::put_Profile(VARIANT_BOOL) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::get_ProfileAddress(BSTR*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::put_ProfileAddress(BSTR) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::get_ProfilePort(long*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::put_ProfilePort(long) { return E_NOTIMPL; }
// As with get_InlineData, the response is cleared before E_NOTIMPL is returned.
HRESULT STDMETHODCALLTYPE TFlashControl::CallFunction(BSTR, BSTR* response) {
    if (response) *response = nullptr;
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE TFlashControl::SetReturnValue(BSTR) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::DisableLocalSecurity() { return E_NOTIMPL; }

}  // namespace quorlin::control
