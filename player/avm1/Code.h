#pragma once
// A run of action bytes inside a shared buffer: functions keep their body alive through
// it after the block that defined them is gone. Offsets are absolute in the buffer, so
// a function body is the same buffer with a narrower range.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quorlin::avm1 {

struct TCode {
    std::shared_ptr<const std::vector<uint8_t>> Bytes;
    size_t Begin = 0;
    size_t End = 0;

    static TCode Copy(std::span<const uint8_t> bytes);
    TCode Sub(size_t begin, size_t end) const { return TCode{Bytes, begin, end}; }
    // The buffer up to the end of this code: actions are read from it by their absolute
    // offsets, and none may run past the end.
    std::span<const uint8_t> Block() const { return {Bytes->data(), End}; }
};

}  // namespace quorlin::avm1
