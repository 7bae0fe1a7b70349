// Target paths on a real display list: slash and dot syntax, variables behind a colon,
// and tellTarget moving where the timeline's variables are.

#include "RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace quorlin;
using namespace quorlin::runtime;
using namespace quorlin::runtime::test;
using swf::ActionCode;
using swf::TActionAssembler;
using TStrings = std::vector<std::string>;

namespace {

// v = value on the timeline the script runs on.
swf::TTag SetV(const std::string& value) {
    TActionAssembler a;
    a.Push({S("v"), S(value)}).Op(ActionCode::SetVariable).End();
    return Script(a);
}

}  // namespace

TEST(TargetPaths, EveryPathFormReachesItsTimelineFromANestedClip) {
    const std::pair<const char*, const char*> cases[] = {
        {"/:v", "root"},          {"/a:v", "a"},           {"/a/b:v", "b"},       {"../:v", "a"},
        {"../../:v", "root"},     {"_root.a.b.v", "b"},    {"_parent.v", "a"},    {"_level0.a.v", "a"},
        {"_level0/a/b:v", "b"},   {"this.v", "b"},         {"/a/b", "_level0.a.b"}, {"..", "_level0.a"},
        {"_root.a._name", "a"},   {"/zz:v", "undefined"},  {"/a/zz", "undefined"}, {"v", "b"},
    };
    TScript probe;
    for (const auto& [path, expected] : cases) probe.Trace(path);
    // b's second frame reads them all, once every timeline has its v.
    TRun run(MakeMovie({Sprite(11, 2, {SetV("b"), Show(), probe.Tag(), Show()}),
                        Sprite(10, 1, {Place(1, 11, "b"), SetV("a"), Show()}),
                        Place(1, 10, "a"), SetV("root"), Show()}));
    run.Tick();
    const TStrings traces = run.Tick();
    ASSERT_EQ(traces.size(), std::size(cases));
    for (size_t i = 0; i < traces.size(); ++i) EXPECT_EQ(traces[i], cases[i].second) << cases[i].first;
}

TEST(TargetPaths, TellTargetMovesTheTimelineOfVariablesAndActions) {
    TScript s;
    s.A.SetTarget("a");
    s.A.Push({S("w"), S("set in a")}).Op(ActionCode::SetVariable);
    s.Trace("v").Trace("_name");
    s.A.Op(ActionCode::Stop).SetTarget("");
    s.Trace("v").Trace("w").Trace("a.w");
    s.A.Push({S("/nowhere")}).Op(ActionCode::SetTarget2);  // not found: variables stay put
    s.Trace("v");
    s.A.SetTarget("");
    TRun run(MakeMovie({Sprite(10, 2, {SetV("a"), Show(), Show()}), Place(1, 10, "a"), Show(), s.Tag(), Show()}, 2));
    run.Tick();
    run.Player.Root().Stop();
    EXPECT_EQ(run.Tick(), TStrings{});
    run.Player.Root().GotoAndStop(2);
    EXPECT_EQ(run.Tick(), (TStrings{"a", "a", "undefined", "undefined", "set in a", "undefined"}));
    EXPECT_FALSE(run.SpriteAt({1})->Playing());
}
