#include "player/swf/ActionPayloadReader.h"

#include "player/swf/ActionName.h"
#include "player/swf/SwfError.h"

#include <bit>
#include <cstring>
#include <string>

namespace quorlin::swf {

TPushValue TPushValueView::Value() const {
    TPushValue v;
    v.Type = Type;
    v.String = std::string(String);
    v.Number = Number;
    v.Integer = Integer;
    v.Boolean = Boolean;
    v.Index = Index;
    return v;
}

void TActionPayloadReader::Fail(const std::string& what) const {
    throw TSwfError("action " + ActionName(FCode) + " at offset " + std::to_string(FOffset) + ": " + what);
}

void TActionPayloadReader::Need(size_t count) const {
    if (count > FData.size() - FPosition) {
        Fail("payload is too short: " + std::to_string(count) + " bytes needed at payload offset " +
             std::to_string(FPosition) + ", " + std::to_string(FData.size() - FPosition) + " left");
    }
}

uint8_t TActionPayloadReader::U8() {
    Need(1);
    return FData[FPosition++];
}

uint16_t TActionPayloadReader::U16() {
    Need(2);
    uint16_t v = uint16_t(FData[FPosition] | (FData[FPosition + 1] << 8));
    FPosition += 2;
    return v;
}

uint32_t TActionPayloadReader::U32() {
    Need(4);
    uint32_t v = uint32_t(FData[FPosition]) | uint32_t(FData[FPosition + 1]) << 8 |
                 uint32_t(FData[FPosition + 2]) << 16 | uint32_t(FData[FPosition + 3]) << 24;
    FPosition += 4;
    return v;
}

float TActionPayloadReader::F32() { return std::bit_cast<float>(U32()); }

double TActionPayloadReader::SwappedF64() {
    Need(8);
    uint64_t high = U32();
    uint64_t low = U32();
    return std::bit_cast<double>(high << 32 | low);
}

std::string_view TActionPayloadReader::String() {
    size_t left = FData.size() - FPosition;
    const char* start = reinterpret_cast<const char*>(FData.data()) + FPosition;
    // An empty payload may have no buffer at all, and memchr must not see a null pointer.
    const void* zero = left ? std::memchr(start, 0, left) : nullptr;
    if (!zero)
        Fail("string at payload offset " + std::to_string(FPosition) + " has no terminating zero");
    size_t length = size_t(static_cast<const char*>(zero) - start);
    FPosition += length + 1;
    return {start, length};
}

TPushValueView TActionPayloadReader::PushValue() {
    TPushValueView v;
    uint8_t type = U8();
    v.Type = PushType(type);
    switch (v.Type) {
        case PushType::String: v.String = String(); return v;
        case PushType::Float: v.Number = F32(); return v;
        case PushType::Null:
        case PushType::Undefined: return v;
        case PushType::Register:
        case PushType::Constant8: v.Index = U8(); return v;
        case PushType::Boolean: v.Boolean = U8() != 0; return v;
        case PushType::Double: v.Number = SwappedF64(); return v;
        case PushType::Integer: v.Integer = S32(); return v;
        case PushType::Constant16: v.Index = U16(); return v;
    }
    Fail("unknown value type " + std::to_string(type) + " in push");
}

}  // namespace quorlin::swf
