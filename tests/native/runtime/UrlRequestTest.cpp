// getURL in both forms: the request reaches the player's host with its URL and target
// as the movie made them, in the order the scripts made them, and the script goes on.

#include "tests/native/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace quorlin;
using namespace quorlin::runtime;
using namespace quorlin::runtime::test;
using swf::ActionCode;
using swf::TActionAssembler;
using swf::TPushValue;

namespace {

// Frame 1: a value left on the stack under both requests, getURL with fixed operands,
// getURL2 with a URL built at run time, then a trace of the value left underneath.
std::shared_ptr<const TMovie> RequestingMovie() {
    TActionAssembler a;
    a.Push({TPushValue::Str("kept")});
    a.GetUrl("FSCommand:fullscreen", "true");
    a.Push({TPushValue::Str("fscommand:"), TPushValue::Str("say")}).Op(ActionCode::StringAdd);
    a.Push({TPushValue::Int(42)});
    a.GetUrl2(0);
    a.GetUrl("http://example.invalid/page", "_blank");
    a.Op(ActionCode::Trace).End();
    return MakeMovie({Script(a), Show()});
}

}  // namespace

TEST(UrlRequest, EveryRequestReachesTheHostInOrderAndTheScriptGoesOn) {
    TRun run(RequestingMovie());
    std::vector<avm1::TUrlRequest> requests;
    run.Playback.SetUrlRequestSink([&](const avm1::TUrlRequest& r) { requests.push_back(r); });
    EXPECT_EQ(run.Tick(), std::vector<std::string>{"kept"}) << "the requests took only their own operands";
    const std::vector<avm1::TUrlRequest> expected = {
        {"FSCommand:fullscreen", "true"},
        {"fscommand:say", "42"},  // the target is text, whatever the stack held
        {"http://example.invalid/page", "_blank"},
    };
    EXPECT_EQ(requests.size(), expected.size());
    for (size_t i = 0; i < std::min(requests.size(), expected.size()); ++i) {
        EXPECT_EQ(requests[i].Url, expected[i].Url) << i;
        EXPECT_EQ(requests[i].Target, expected[i].Target) << i;
    }
}

TEST(UrlRequest, WithoutAHostRequestsAreLoggedOnceAndDropped) {
    TRun run(RequestingMovie());
    EXPECT_EQ(run.Tick(), std::vector<std::string>{"kept"});
    int logged = 0;
    for (const std::string& line : run.Log) logged += line.find("getURL") != std::string::npos;
    EXPECT_EQ(logged, 1) << ::testing::PrintToString(run.Log);
}
