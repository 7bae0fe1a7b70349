// The control's identity: which of its interfaces answers which IID.

#include "player/control/ConnectionPoint.h"
#include "player/control/FlashControl.h"
#include "player/control/Module.h"
#include "player/control/MovieBinding.h"
#include "player/control/TypeLibrary.h"

namespace quorlin::control {

TFlashControl::TFlashControl(TClickActivation activation)
    : FClickActivation(activation),
      FPropertyNotify(new TConnectionPoint(this, IID_IPropertyNotifySink)),
      FEvents(new TConnectionPoint(this, DIID_IShockwaveFlashEvents, true)) {
    ModuleAddRef();
}

TFlashControl::~TFlashControl() {
    CancelLoading();
    if (FWindow) DestroyWindow(FWindow);
    FPropertyNotify->Disconnect();
    FPropertyNotify->Release();
    FEvents->Disconnect();
    FEvents->Release();
    ModuleRelease();
}

void* TFlashControl::FindInterface(REFIID iid) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IShockwaveFlash)) {
        return static_cast<IShockwaveFlash*>(this);
    }
    if (IsEqualIID(iid, IID_IOleObject)) return static_cast<IOleObject*>(this);
    if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceObject)) {
        return static_cast<IOleInPlaceObject*>(this);
    }
    if (IsEqualIID(iid, IID_IOleInPlaceActiveObject)) return static_cast<IOleInPlaceActiveObject*>(this);
    if (IsEqualIID(iid, IID_IOleControl)) return static_cast<IOleControl*>(this);
    if (IsEqualIID(iid, IID_IPersist) || IsEqualIID(iid, IID_IPersistStreamInit)) {
        return static_cast<IPersistStreamInit*>(this);
    }
    if (IsEqualIID(iid, IID_IObjectSafety)) return static_cast<IObjectSafety*>(this);
    if (IsEqualIID(iid, IID_IPersistPropertyBag)) return static_cast<IPersistPropertyBag*>(this);
    if (IsEqualIID(iid, IID_IViewObject) || IsEqualIID(iid, IID_IViewObject2)) return static_cast<IViewObject2*>(this);
    if (IsEqualIID(iid, IID_IConnectionPointContainer)) return static_cast<IConnectionPointContainer*>(this);
    if (IsEqualIID(iid, IID_IProvideClassInfo) || IsEqualIID(iid, IID_IProvideClassInfo2)) {
        return static_cast<IProvideClassInfo2*>(this);
    }
    return nullptr;
}

}  // namespace quorlin::control
