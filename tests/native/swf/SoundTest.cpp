// DefineSound: read back as written, its length from the sample count and rate, and a
// body shorter than its fixed fields an error that names the tag.

#include <gtest/gtest.h>

#include "player/swf/Sound.h"
#include "player/swf/SwfError.h"
#include "player/swf/TagCode.h"

using namespace quorlin::swf;

TEST(Sound, ReadsBackAsWrittenWithItsFormatPackedInOneByte) {
    TDefineSound s;
    s.Id = 9;
    s.Format = 2;
    s.Rate = 2;
    s.Is16Bit = true;
    s.Stereo = true;
    s.SampleCount = 22050;
    s.Data = {1, 2, 3};
    const TTag tag = WriteDefineSound(s);
    EXPECT_EQ(tag.Code, 14);
    EXPECT_EQ(tag.Body[2], 0x2B);  // MP3, 22 kHz, 16-bit, stereo
    EXPECT_EQ(ReadDefineSound(tag), s);
    EXPECT_EQ(TagName(14), "DefineSound");
}

TEST(Sound, LengthFollowsTheRate) {
    const struct {
        uint8_t Rate;
        uint32_t Samples;
        double Ms;
    } cases[] = {{0, 5513, 1000}, {1, 11025, 1000}, {2, 1, 0}, {3, 44100 * 3 + 22050, 3500}, {3, 0, 0}};
    for (const auto& c : cases) {
        TDefineSound s;
        s.Rate = c.Rate;
        s.SampleCount = c.Samples;
        EXPECT_EQ(s.DurationMs(), c.Ms) << int(c.Rate) << " " << c.Samples;
    }
}

TEST(Sound, AShortBodyIsAnError) {
    try {
        ReadDefineSound(TTag{14, TTagBody(std::vector<uint8_t>{1, 0, 0x3F, 0, 0})});
        FAIL() << "a sound of 5 bytes read";
    } catch (const TSwfError& e) {
        EXPECT_NE(std::string(e.what()).find("DefineSound"), std::string::npos) << e.what();
    }
}
