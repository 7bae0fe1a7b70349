// Small movies written to exhaust the player: scripts that share a frame, timelines and
// files that claim far more than they hold. Each plays on, or fails to load with a
// clear error, in bounded work and memory.

#include "RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace quorlin;
using namespace quorlin::runtime;
using namespace quorlin::runtime::test;
using swf::ActionCode;
using swf::TActionAssembler;
using swf::TPushValue;

namespace {

// i = 0; while (i < count) i++; then more.
TActionAssembler Spin(int count) {
    TActionAssembler a;
    a.Push({TPushValue::Str("i"), TPushValue::Int(0)}).Op(ActionCode::SetVariable);
    a.Label("top").Push({TPushValue::Str("i"), TPushValue::Str("i")}).Op(ActionCode::GetVariable);
    a.Op(ActionCode::Increment).Op(ActionCode::SetVariable);
    a.Push({TPushValue::Str("i")}).Op(ActionCode::GetVariable).Push({TPushValue::Int(count)});
    a.Op(ActionCode::Less2).If("top");
    return a;
}

size_t Count(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const auto& line : lines) n += line.find(part) != std::string::npos;
    return n;
}

}  // namespace

TEST(HostileMovie, TheScriptsOfAFrameShareOneBudget) {
    // Two frames that spin 100,000 rounds each and then send the playhead to each other:
    // the gotos queue each other's scripts within the tick, without end.
    auto frame1 = Spin(100000);
    frame1.GotoFrame(1).Op(ActionCode::Play).End();
    auto frame2 = Spin(100000);
    frame2.GotoFrame(0).Op(ActionCode::Play).End();
    TRun pingPong(MakeMovie({Script(frame1), Show(), Script(frame2), Show()}, 2));
    pingPong.Tick();
    EXPECT_EQ(Count(pingPong.Log, "this frame's scripts ran past their budget of 5000000"), 1u);
    pingPong.Tick();  // the next frame has a budget of its own
    EXPECT_EQ(Count(pingPong.Log, "this frame's scripts ran past their budget of 5000000"), 2u);

    // 2,000 clips, each with a script that never ends.
    TActionAssembler forever;
    forever.Label("top").Jump("top");
    TTags tags = {Sprite(10, 1, {Script(forever), Show()})};
    for (int depth = 1; depth <= 2000; ++depth) tags.push_back(Place(uint16_t(depth), 10));
    tags.push_back(Trace("root"));
    tags.push_back(Show());
    TRun crowd(MakeMovie(std::move(tags)));
    EXPECT_EQ(crowd.Tick(), std::vector<std::string>{"root"});
    // Each of the first few stops at a script's own budget, one at what is left of the
    // frame's; the rest are skipped.
    EXPECT_EQ(Count(crowd.Log, "ran past its budget of 1000000"), 4u);
    EXPECT_EQ(Count(crowd.Log, "this frame's scripts ran past their budget"), 1u);
    EXPECT_EQ(Count(crowd.Log, "the rest of them are skipped"), 1u);
    EXPECT_EQ(crowd.Log.size(), 6u);
}
