// The string actions: byte-wise ones from SWF 4 and their multibyte (UTF-8) twins.

#include "player/avm1/Interpreter.h"
#include "player/avm1/Utf8.h"

#include <algorithm>
#include <cmath>

namespace quorlin::avm1 {

void TInterpreter::DoStringEquals() {
    std::string b = PopString(), a = PopString();
    PushTruth(a == b);
}

void TInterpreter::DoStringLess() {
    std::string b = PopString(), a = PopString();
    PushTruth(a < b);
}

void TInterpreter::DoStringGreater() {
    std::string b = PopString(), a = PopString();
    PushTruth(a > b);
}

void TInterpreter::DoStringAdd() {
    std::string b = PopString(), a = PopString();
    CheckStringLength(a.size() + b.size());
    FMachine.ChargeBytes(a.size() + b.size());
    Push(a + b);
}

void TInterpreter::DoStringLength() { Push(static_cast<double>(PopString().size())); }
void TInterpreter::DoMBStringLength() { Push(static_cast<double>(Utf8Length(PopString()))); }
void TInterpreter::DoStringExtract() { StringExtract(false); }
void TInterpreter::DoMBStringExtract() { StringExtract(true); }

void TInterpreter::StringExtract(bool multiByte) {
    double count = PopNumber();
    double index = PopNumber();
    std::string text = PopString();
    // SWF 4 counts from 1; out-of-range parts clamp to the string.
    double length = static_cast<double>(multiByte ? Utf8Length(text) : text.size());
    double start = std::isnan(index) ? 0 : std::clamp(std::trunc(index) - 1, 0.0, length);
    double n = std::isnan(count) || count < 0 ? length - start : std::min(std::trunc(count), length - start);
    size_t s = static_cast<size_t>(start), c = static_cast<size_t>(n);
    Push(multiByte ? Utf8Substring(text, s, c) : text.substr(s, c));
}

void TInterpreter::DoCharToAscii() {
    std::string s = PopString();
    Push(s.empty() ? 0.0 : static_cast<double>(static_cast<uint8_t>(s[0])));
}

void TInterpreter::DoMBCharToAscii() {
    std::string s = PopString();
    Push(s.empty() ? 0.0 : static_cast<double>(Utf8CodeAt(s, 0)));
}

void TInterpreter::DoAsciiToChar() { Push(std::string(1, static_cast<char>(ToInt32(PopNumber()) & 0xFF))); }
void TInterpreter::DoMBAsciiToChar() { Push(Utf8Encode(ToUint32(PopNumber()) & 0x1FFFFF)); }

}  // namespace quorlin::avm1
