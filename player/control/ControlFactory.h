#pragma once
// The class object that makes player controls: common/com's class factory, holding the
// module while it lives and while a client locks the server.

#include "common/com/ClassFactory.h"
#include "player/control/FlashControl.h"

namespace quorlin::control {

class TControlFactory final : public TClassFactory {
public:
    // The count starts at 1, for the creator. Its controls take clicks as activation says.
    explicit TControlFactory(TClickActivation activation);

private:
    ~TControlFactory() override;
    IUnknown* NewObject() override;
    void LockModule(bool lock) override;

    const TClickActivation FActivation;
};

}  // namespace quorlin::control
