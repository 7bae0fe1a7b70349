#pragma once
// A button as scripts see it: an object of class Button, whose prototype is
// Button.prototype, with a clip's display properties (_x, _visible, _alpha, _name, ...),
// getDepth, enabled and useHandCursor (true on the prototype until a script sets them),
// trackAsMenu (the button's own, as its definition gives it until a script sets it) and
// the handlers a script gives it (onPress, onRelease, onReleaseOutside, onRollOver,
// onRollOut, onDragOver, onDragOut). It has no timeline methods.

#include "player/runtime/ClipObject.h"

namespace quorlin::runtime {

class TButtonInstance;

class TRuntimeButton : public TRuntimeClip {
public:
    TRuntimeButton(TScripts& scripts, avm1::TObject* proto, TButtonInstance& button);

    const char* TypeOf() const override { return "object"; }
    // nullptr once the button has left the display list.
    TButtonInstance* Button() const;

    bool GetOwn(avm1::TMachine& m, const std::string& name, const avm1::TValue& self, avm1::TValue& out) override;
    void SetOwn(avm1::TMachine& m, const std::string& name, const avm1::TValue& value) override;
    bool HasOwn(const std::string& name) const override;
};

// The Button class.
void InstallButton(avm1::TMachine& m);

}  // namespace quorlin::runtime
