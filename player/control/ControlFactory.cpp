/*
 * Completes common/com's class factory for the control: NewObject makes each control with the
 * stored activation, and the module is held while the factory lives and while a client locks it.
 */
#include "player/control/ControlFactory.h"

#include "player/control/Module.h"

namespace quorlin::control {

TControlFactory::TControlFactory(TClickActivation activation)
    : TClassFactory(kOwnedByCreator), FActivation(activation) {
    ModuleAddRef();
}

TControlFactory::~TControlFactory() { ModuleRelease(); }

IUnknown* TControlFactory::NewObject() { return static_cast<IShockwaveFlash*>(new TFlashControl(FActivation)); }

void TControlFactory::LockModule(bool lock) {
    if (lock) ModuleAddRef();
    else ModuleRelease();
}

}  // namespace quorlin::control
