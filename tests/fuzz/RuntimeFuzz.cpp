// The runtime with its script machine: a movie loaded from the bytes (or refused with an
// error), then played for a few hundred frames on a fixed clock. Playing never throws:
// a failing script or a missing character is logged and the movie goes on. The machine's
// instruction budgets are cut to a thousandth (a thousand actions a script, five thousand a
// frame): a script that never ends still meets its budget every frame, but costs a fuzz run
// a fraction of a millisecond per frame, not the seconds that a player may give it.

#include "player/runtime/Playback.h"

#include <exception>

using namespace quorlin;

namespace {

constexpr int kFrames = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<const runtime::TMovie> movie;
    try {
        movie = runtime::TMovie::Load({data, size});
    } catch (const std::exception&) {
        return 0;
    }
    // 2026-12-11 12:00:00 UTC, an hour east.
    runtime::TFixedClock clock(1796990400000.0, 3600000.0);
    runtime::TPlayback playback(movie, clock);
    playback.SetLog([](const std::string&) {});
    playback.SetTraceOutput([](const std::string&) {});
    avm1::TMachine& machine = playback.Scripts().Machine();
    machine.SetInstructionBudget(avm1::TMachine::kDefaultInstructionBudget / 1000);
    machine.SetFrameBudget(avm1::TMachine::kDefaultFrameBudget / 1000);
    playback.Player().SetFlashVars("feature_seconds=true&end_param=value");
    for (int frame = 0; frame < kFrames; ++frame) {
        playback.Player().Tick();
        clock.Advance(20);
        if (frame % 8 == 0) {
            playback.MouseMove(frame * 7 % 550, frame * 3 % 400);
            frame % 16 == 0 ? playback.MouseDown() : playback.MouseUp();
        }
    }
    return 0;
}
