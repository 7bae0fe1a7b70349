// IViewObject2: drawing the current frame into a device context that the site gives, and
// the advise sink that hears of changes to the view.

#include "player/control/Failure.h"
#include "player/control/FlashControl.h"

namespace quorlin::control {

HRESULT STDMETHODCALLTYPE TFlashControl::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC drawDc,
                                              LPCRECTL bounds, LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR),
                                              ULONG_PTR) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!drawDc || !bounds) return E_INVALIDARG;
    const RECT target = {bounds->left, bounds->top, bounds->right, bounds->bottom};
    try {
        PaintFrame(drawDc, target);
    } catch (...) {
        return FailureResult("IViewObject::Draw");
    }
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TFlashControl::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) {
    if (colors) *colors = nullptr;
    return S_FALSE;
}
HRESULT STDMETHODCALLTYPE TFlashControl::Freeze(DWORD, LONG, void*, DWORD*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::Unfreeze(DWORD) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashControl::SetAdvise(DWORD, DWORD flags, IAdviseSink* sink) {
    FViewAdviseSink = TComPtr<IAdviseSink>(sink);
    FViewAdviseFlags = flags;
    if (FMovie) FMovie->WatchPicture(sink != nullptr);
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TFlashControl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
    if (aspects) *aspects = DVASPECT_CONTENT;
    if (flags) *flags = FViewAdviseFlags;
    if (sink) *sink = TComPtr<IAdviseSink>(FViewAdviseSink).Detach();
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TFlashControl::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
    return GetExtent(aspect, size);
}

}  // namespace quorlin::control
