// Blocks that run again keep their copy, their constant pools and the actions read from
// them, found by their bytes: a buffer rewritten in place runs its new code, the same bytes
// elsewhere run as before, a kept action runs as it did when it was read, and the cache stays
// within its bounds.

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

TEST_F(CodeCacheTest, KeptPushesGiveWhatTheyGaveWhenRead) {
    // Every kind of pushed value, traced last to first; registers and constants are read as
    // the block runs, so a second run sees the register's new value.
    TActionAssembler a;
    a.ConstantPool({"pooled"});
    a.Push({TPushValue::Reg(1)}).Op(ActionCode::Increment).StoreRegister(1).Op(ActionCode::Pop);
    a.Push({TPushValue::Str("text"), TPushValue::Dbl(2.5), TPushValue::Float(0.5f), TPushValue::Int(-7),
            TPushValue::Bool(true), TPushValue::Null(), TPushValue::Undef(), TPushValue::Reg(1), a.Const("pooled"),
            TPushValue::Constant(9)});
    for (int i = 0; i < 10; ++i) a.Op(ActionCode::Trace);
    a.End();
    const std::vector<uint8_t> block = a.Assemble();
    FMachine.Run(block, FRoot);
    FMachine.Run(block, FRoot);
    const std::vector<std::string> once = {"undefined", "pooled", "NaN", "undefined", "null", "true", "-7", "0.5", "2.5",
                                           "text"};
    std::vector<std::string> expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(FTraces, expected);
}

TEST_F(CodeCacheTest, AMalformedPushFailsOnEveryRunAfterTheValuesBeforeIt) {
    // A Push whose string runs past its payload stops the script with a script error, each
    // time the block runs: the push is never kept as if it had been read whole.
    TActionAssembler a;
    a.Push({TPushValue::Str("before")}).Op(ActionCode::Trace);
    std::vector<uint8_t> block = a.Assemble();
    const std::vector<uint8_t> push = {0x96, 0x0B, 0x00, 0x07, 0x2A, 0x00, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63, 0x64};
    block.insert(block.end(), push.begin(), push.end());
    const std::vector<uint8_t> tail = {0x26, 0x26, 0x00};  // trace, trace, end
    block.insert(block.end(), tail.begin(), tail.end());
    EXPECT_THROW(FMachine.Run(block, FRoot), TScriptError);
    EXPECT_THROW(FMachine.Run(block, FRoot), TScriptError);
    EXPECT_EQ(FTraces, (std::vector<std::string>{"before", "before"}));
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
