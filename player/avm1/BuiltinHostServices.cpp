// What a browser or a desktop offers a movie and a screen saver's player does not: no
// screen reader listens (Accessibility), no printer is offered (PrintJob), and no
// container answers calls (flash.external.ExternalInterface). Each answers as the
// reference says it does when the service is missing.

#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Builtins.h"

namespace quorlin::avm1 {

namespace {

TValue Nothing(TMachine&, const TValue&, TArgs) { return TValue(); }
TValue False(TMachine&, const TValue&, TArgs) { return TValue(false); }

void InstallAccessibility(TMachine& m) {
    TObject* accessibility = m.NewObject();
    m.Global()->Define("Accessibility", TValue(accessibility), pfDontEnum);
    m.DefineMethod(accessibility, "isActive", False);
    m.DefineMethod(accessibility, "updateProperties", Nothing);
    m.DefineMethod(accessibility, "sendEvent", Nothing);
}

// The user never confirms a print dialog: start is false, so no page is added or sent,
// and the sizes that a started job reports stay undefined.
void InstallPrintJob(TMachine& m) {
    TObject* proto = m.NewObject();
    m.DefineClass("PrintJob", proto, Nothing);
    m.DefineMethod(proto, "start", False);
    m.DefineMethod(proto, "addPage", False);
    m.DefineMethod(proto, "send", Nothing);
}

void InstallExternalInterface(TMachine& m) {
    TObject* flash = m.GetMember(TValue(m.Global()), "flash").ObjectOrNull();
    if (!flash) {
        flash = m.NewObject();
        m.Global()->Define("flash", TValue(flash), pfDontEnum);
    }
    TObject* package = m.NewObject();
    flash->Define("external", TValue(package), pfDontEnum);
    TObject* proto = m.NewObject();
    TNativeFunction* ctor = m.NewFunction(Nothing);
    ctor->Define("prototype", TValue(proto), pfDontEnum);
    proto->Define("constructor", TValue(ctor), pfDontEnum);
    package->Define("ExternalInterface", TValue(ctor), pfDontEnum);
    ctor->Define("available", false, pfDontEnum | pfDontDelete | pfReadOnly);
    // No container to call into: every call answers null, no callback can be offered.
    m.DefineMethod(ctor, "call", [](TMachine&, const TValue&, TArgs) { return TValue::Null(); });
    m.DefineMethod(ctor, "addCallback", False);
}

}  // namespace

void InstallHostServices(TMachine& m) {
    InstallAccessibility(m);
    InstallPrintJob(m);
    InstallExternalInterface(m);
}

}  // namespace quorlin::avm1
