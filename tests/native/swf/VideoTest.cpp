// The video tags: read back as written, and a body shorter than its fixed fields is an
// error that names the tag.

#include <gtest/gtest.h>

#include "player/swf/SwfError.h"
#include "player/swf/TagCode.h"
#include "player/swf/Video.h"

using namespace quorlin::swf;

TEST(Video, StreamAndFrameReadBackAsWritten) {
    const TDefineVideoStream stream{7, 120, 320, 240, 3, true, 4};
    const TTag tag = WriteDefineVideoStream(stream);
    EXPECT_EQ(tag.Code, 60);
    EXPECT_EQ(tag.Body.size(), 10u);
    EXPECT_EQ(ReadDefineVideoStream(tag), stream);
    // Flags: four reserved bits, three of deblocking, one of smoothing.
    EXPECT_EQ(tag.Body[8], 0x07);
    const TVideoFrame frame{7, 3, {9, 8, 7}};
    EXPECT_EQ(WriteVideoFrame(frame).Code, 61);
    EXPECT_EQ(ReadVideoFrame(WriteVideoFrame(frame)), frame);
    EXPECT_EQ(TagName(60), "DefineVideoStream");
    EXPECT_EQ(TagName(61), "VideoFrame");
    EXPECT_EQ(VideoCodecName(2), "Sorenson H.263");
    EXPECT_EQ(VideoCodecName(9), "codec 9");
}

TEST(Video, ShortBodiesAreErrors) {
    TTag stream = WriteDefineVideoStream({7, 1, 8, 8, 0, false, 2});
    stream.Body = TTagBody(std::vector<uint8_t>(stream.Body.begin(), stream.Body.begin() + 9));
    try {
        ReadDefineVideoStream(stream);
        FAIL() << "a stream of 9 bytes read";
    } catch (const TSwfError& e) {
        EXPECT_NE(std::string(e.what()).find("DefineVideoStream"), std::string::npos) << e.what();
    }
    EXPECT_THROW(ReadVideoFrame(TTag{61, TTagBody(std::vector<uint8_t>{1, 0, 2})}), TSwfError);
    EXPECT_EQ(ReadVideoFrame(TTag{61, TTagBody(std::vector<uint8_t>{1, 0, 2, 0})}).Data.size(), 0u);
}
