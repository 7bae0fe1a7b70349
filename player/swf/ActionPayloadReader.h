#pragma once
// Field-by-field reading of one action's payload, never past its end. Strings come back
// as views into the action block, so a caller that keeps the block alive copies nothing;
// push values are read one at a time, so a caller can act on each before the next is
// decoded. A short payload, a string without its terminating zero or an unknown push type
// is a TSwfError that names the action and its offset; the message is built only then.

#include "player/swf/Action.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorlin::swf {

// A value of ActionPush as read: like TPushValue, with the string a view into the block.
struct TPushValueView {
    PushType Type = PushType::Undefined;
    std::string_view String;
    double Number = 0;
    int32_t Integer = 0;
    bool Boolean = false;
    uint16_t Index = 0;

    TPushValue Value() const;
};

class TActionPayloadReader {
public:
    explicit TActionPayloadReader(const TActionRecord& action)
        : FData(action.Payload), FCode(action.Code), FOffset(action.Offset) {}

    bool AtEnd() const { return FPosition >= FData.size(); }
    std::span<const uint8_t> Rest() const { return FData.subspan(FPosition); }

    uint8_t U8();
    uint16_t U16();
    int16_t S16() { return int16_t(U16()); }
    uint32_t U32();
    int32_t S32() { return int32_t(U32()); }
    float F32();
    // The doubles of ActionPush: two little-endian words, high word first.
    double SwappedF64();
    // A zero-terminated string; the zero is consumed but not returned.
    std::string_view String();
    TPushValueView PushValue();

private:
    void Need(size_t count) const;
    [[noreturn]] void Fail(const std::string& what) const;

    std::span<const uint8_t> FData;
    size_t FPosition = 0;
    uint8_t FCode;
    uint32_t FOffset;
};

}  // namespace quorlin::swf
