// The JPEG bitmap tags as bytes: split and written back, and the image size read from the
// frame header without decoding, past the markers that may come first.

#include <gtest/gtest.h>

#include "player/swf/BitsJpeg.h"
#include "player/swf/SwfError.h"

using namespace quorlin::swf;

namespace {

TEST(BitsJpeg, TagsSplitAndWriteBack) {
    for (int version : {1, 2, 3}) {
        TDefineBitsJpeg b;
        b.Version = version;
        b.Id = 7;
        b.ImageData = TTagBody({0xFF, 0xD8, 1, 2, 0xFF, 0xD9});
        if (version == 3) b.AlphaData = TTagBody({0x78, 0x9C, 5});
        const TTag tag = WriteDefineBitsJpeg(b);
        EXPECT_EQ(ReadDefineBitsJpeg(tag), b) << version;
    }
    // A DefineBitsJPEG3 whose image length runs past the tag is an error, not a read past it.
    const TTag lying{uint16_t(TagCode::DefineBitsJpeg3), TTagBody({7, 0, 50, 0, 0, 0, 0xFF, 0xD8})};
    EXPECT_THROW(ReadDefineBitsJpeg(lying), TSwfError);
    EXPECT_THROW(ReadDefineBitsJpeg(TTag{uint16_t(TagCode::DefineBits), TTagBody({7})}), TSwfError);
}

TEST(BitsJpeg, FrameSizeIsFoundPastOtherSegments) {
    // SOI, an APP0 of 4 bytes, a DHT of 3, SOF0 of a 300 x 200 image.
    const std::vector<uint8_t> plain = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 9, 9, 0xFF, 0xC4, 0, 3, 1,
                                        0xFF, 0xC0, 0, 11, 8, 0, 200, 1, 44, 3};
    std::vector<uint8_t> stray = {0xFF, 0xD9, 0xFF, 0xD8};
    stray.insert(stray.end(), plain.begin(), plain.end());
    std::vector<uint8_t> progressive = plain;
    progressive[14] = 0xC2;
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Bytes;
        uint16_t Width, Height;
    } cases[] = {
        {"plain", plain, 300, 200},
        {"after the stray pair", stray, 300, 200},
        {"progressive", progressive, 300, 200},
        {"cut inside the frame header", std::vector<uint8_t>(plain.begin(), plain.end() - 3), 0, 0},
        {"segment length past the end", {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xFF}, 0, 0},
        {"segment length below two", {0xFF, 0xD8, 0xFF, 0xE0, 0, 1, 0xFF, 0xC0, 0, 11, 8, 0, 1, 0, 1}, 0, 0},
        {"no frame header", {0xFF, 0xD8, 0xFF, 0xD9}, 0, 0},
        {"empty", {}, 0, 0},
    };
    for (const TCase& c : cases) {
        const TJpegSize size = JpegFrameSize(c.Bytes);
        EXPECT_EQ(size.Width, c.Width) << c.Name;
        EXPECT_EQ(size.Height, c.Height) << c.Name;
    }
}

}  // namespace
