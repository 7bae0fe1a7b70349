#pragma once
// Action blocks that run again and again (the frame script of a looping movie, every
// frame) are kept ready to run: their bytes copied once, and the strings of each constant
// pool in them made once. A block is found again by its bytes, not by where they lie, so a
// caller's buffer may be freed and its address reused without harm. The cache is small and
// bounded; a block it does not hold is simply copied and read again.

#include "player/avm1/Code.h"
#include "player/avm1/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quorlin::avm1 {

using TConstantPool = std::shared_ptr<const std::vector<TValue>>;

class TCodeCache {
public:
    static constexpr size_t kMaxBlocks = 32;
    static constexpr size_t kMaxBytes = size_t(1) << 20;  // action bytes kept in all
    static constexpr size_t kMaxPoolStrings = 16384;      // constant strings kept in all

    // The code of these bytes: the copy made for an earlier run of the same bytes, or a new one.
    TCode CodeFor(std::span<const uint8_t> bytes);

    // The pool made earlier for the ConstantPool action at offset in code's buffer, or null.
    TConstantPool PoolAt(const TCode& code, size_t offset) const;
    // Keeps a pool made for that action, when the buffer is one of the cache's blocks.
    void KeepPool(const TCode& code, size_t offset, TConstantPool pool);

private:
    struct TBlock {
        TCode Code;
        std::vector<std::pair<size_t, TConstantPool>> Pools;  // by action offset
    };
    TBlock* BlockOf(const TCode& code);
    const TBlock* BlockOf(const TCode& code) const;
    void Evict();

    std::vector<TBlock> FBlocks;  // the most recently used last
    size_t FBytes = 0;
    size_t FPoolStrings = 0;
};

}  // namespace quorlin::avm1
