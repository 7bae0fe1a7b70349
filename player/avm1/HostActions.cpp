// The actions that reach the host: trace, the clock, random numbers, URL requests; and
// what becomes of actions this player does not carry out.

#include "player/avm1/Interpreter.h"
#include "player/swf/ActionReader.h"

#include <cmath>

namespace quorlin::avm1 {

namespace {

std::string Hex(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[(value >> 4) & 15] + digits[value & 15];
}

}  // namespace

void TInterpreter::DoTrace() {
    // trace names undefined in every version, though SWF 6 and older turn it into the
    // empty string everywhere else.
    TValue v = Pop();
    FMachine.Trace(v.IsUndefined() ? std::string("undefined") : FMachine.ToString(v));
}

void TInterpreter::DoGetTime() { Push(std::floor(FMachine.Clock().NowUtcMs() - FMachine.StartTimeMs())); }

void TInterpreter::DoRandomNumber() {
    int32_t max = ToInt32(PopNumber());
    Push(max > 0 ? static_cast<double>(FMachine.NextRandom() % static_cast<uint32_t>(max)) : 0.0);
}

void TInterpreter::DoGetURL(const TAction& action) {
    auto payload = Payload<swf::TActionGetUrl>(action);
    FMachine.RequestUrl({std::move(payload.Url), std::move(payload.Target)});
}

void TInterpreter::DoGetURL2() {
    // The target is on top, the URL under it. How variables would be sent, and whether
    // the target names a clip to load into, is the flags' business: nothing is loaded
    // here, and the host sees the URL and the target either way.
    std::string target = PopString();
    std::string url = PopString();
    FMachine.RequestUrl({std::move(url), std::move(target)});
}

// Call runs a frame's actions as a subroutine; its operand goes, the script goes on.
void TInterpreter::DoCall() {
    Pop();
    FMachine.LogOnce("Call", "action Call is not supported; skipped");
}

void TInterpreter::DoUnknown(const TAction& action) {
    FMachine.LogOnce("action " + Hex(action.Code), "unknown action " + Hex(action.Code) + " at offset " +
                                                       std::to_string(action.Offset) + " skipped");
}

}  // namespace quorlin::avm1
