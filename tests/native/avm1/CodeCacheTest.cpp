// Blocks that run again keep their copy and their constant pools, found by their bytes: a
// buffer rewritten in place runs its new code, the same bytes elsewhere run as before, and
// the cache stays within its bounds.

#include "player/avm1/CodeCache.h"
#include "tests/native/avm1/ScriptHarness.h"

#include <algorithm>

namespace quorlin::avm1::test {
namespace {

// trace(word), with the word in the block's constant pool.
std::vector<uint8_t> TraceFromPool(const std::string& word) {
    TActionAssembler a;
    a.ConstantPool({word});
    a.Push({a.Const(word)}).Op(ActionCode::Trace).End();
    return a.Assemble();
}

class CodeCacheTest : public TScriptTest {};

TEST_F(CodeCacheTest, ABufferRewrittenInPlaceRunsItsNewConstants) {
    std::vector<uint8_t> buffer = TraceFromPool("alpha");
    FMachine.Run(buffer, FRoot);
    const std::vector<uint8_t> other = TraceFromPool("bravo");
    ASSERT_EQ(other.size(), buffer.size());
    std::copy(other.begin(), other.end(), buffer.begin());
    FMachine.Run(buffer, FRoot);
    const std::vector<uint8_t> again = TraceFromPool("alpha");
    FMachine.Run(again, FRoot);
    FMachine.Run(buffer, FRoot);
    EXPECT_EQ(FTraces, (std::vector<std::string>{"alpha", "bravo", "alpha", "bravo"}));
}

TEST(CodeCache, KeepsOneCopyPerBlockAndTheMostRecentBlocks) {
    TCodeCache cache;
    const std::vector<uint8_t> first = TraceFromPool("first");
    const TCode kept = cache.CodeFor(first);
    const std::vector<uint8_t> copy = first;
    EXPECT_EQ(cache.CodeFor(copy).Bytes, kept.Bytes) << "the same bytes at another address";

    auto pool = std::make_shared<const std::vector<TValue>>(std::vector<TValue>{TValue(std::string("first"))});
    cache.KeepPool(kept, 0, pool);
    EXPECT_EQ(cache.PoolAt(kept, 0), pool);
    EXPECT_EQ(cache.PoolAt(kept, 1), nullptr);
    EXPECT_EQ(cache.PoolAt(TCode::Copy(first), 0), nullptr) << "a buffer the cache does not hold";

    for (size_t i = 0; i < TCodeCache::kMaxBlocks; ++i) cache.CodeFor(TraceFromPool("block" + std::to_string(i)));
    EXPECT_EQ(cache.PoolAt(kept, 0), nullptr) << "the least recently used block went";
    EXPECT_NE(cache.CodeFor(first).Bytes, kept.Bytes);

    const std::vector<uint8_t> huge(TCodeCache::kMaxBytes + 1, 0);
    const TCode once = cache.CodeFor(huge);
    EXPECT_NE(cache.CodeFor(huge).Bytes, once.Bytes) << "a block over the byte bound is not kept";
}

}  // namespace
}  // namespace quorlin::avm1::test
