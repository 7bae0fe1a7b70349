// Movies with video: the stream and its frames are read and passed over, the movie's
// other content plays and draws, and a placed video draws nothing.

#include <gtest/gtest.h>

#include "player/runtime/RuntimeError.h"
#include "player/swf/Video.h"
#include "tests/native/stage/ClipLookFixture.h"

using namespace quorlin;
using namespace quorlin::render::testing;
using namespace quorlin::runtime::test;

namespace {

swf::TTag RedBox() {
    swf::TDefineShape s;
    s.Id = 1;
    s.Version = 3;
    s.Bounds = {0, 2000, 0, 2000};
    s.Styles.Fills = {SolidFill(swf::TRgba{255, 0, 0, 255})};
    s.Records = RectRecords(0, 0, 100, 100);
    return swf::WriteDefineShape(s);
}

// Video 5 placed at depth 1 over 0..100 (as the stream is 100 pixels square), the red
// box at depth 2 from 200; a frame of video data in each of two frames.
TTags VideoMovie(swf::TTag stream) {
    return {stream, RedBox(), Place(1, 5, "v"), Place(2, 1, "", swf::TMatrix::Translation(4000, 0)),
            swf::WriteVideoFrame({5, 0, {0, 0, 0x84, 0}}), Trace("one"), Show(),
            swf::WriteVideoFrame({5, 1, {}}), Trace("two"), Show()};
}

TEST(VideoStage, TheRestPlaysAndTheVideoDrawsNothing) {
    TLookMovie movie(VideoMovie(swf::WriteDefineVideoStream({5, 2, 100, 100, 0, true, 2})), 2);
    EXPECT_EQ(movie.Rgb(50, 50), kWhite);
    EXPECT_EQ(movie.Rgb(250, 50), kRed);
    movie.Next();
    EXPECT_EQ(movie.Traces, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(movie.Rgb(50, 50), kWhite);
}

TEST(VideoStage, ALyingFrameIsPassedOverAndAShortStreamNamed) {
    // A frame too short for its own header on the timeline is never read.
    TTags tags = VideoMovie(swf::WriteDefineVideoStream({5, 2, 100, 100, 0, false, 4}));
    tags[4] = swf::TTag{61, swf::TTagBody(std::vector<uint8_t>{5})};
    TLookMovie movie(tags, 2);
    EXPECT_EQ(movie.Rgb(250, 50), kRed);
    // A stream without its codec byte: the movie does not load, and says why.
    swf::TTag cut = swf::WriteDefineVideoStream({5, 2, 100, 100, 0, false, 4});
    cut.Body = swf::TTagBody(std::vector<uint8_t>(cut.Body.begin(), cut.Body.begin() + 9));
    try {
        MakeMovie(VideoMovie(cut), 2, 8);
        FAIL() << "a cut stream loaded";
    } catch (const runtime::TRuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find("DefineVideoStream"), std::string::npos) << e.what();
    }
}

}  // namespace
