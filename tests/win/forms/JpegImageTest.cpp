// The bitmap and the JPEG image class: what libjpeg reads back from what they write.

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>

#include "saver/forms/Bitmap.h"
#include "saver/forms/FileStream.h"
#include "saver/forms/JpegImage.h"
#include "saver/forms/MemoryStream.h"
#include "tests/win/support/ColorNear.h"
#include "tests/win/support/JpegDecode.h"

using namespace quorlin;
using namespace quorlin::testing;

namespace {

// These tests encode a 64 x 48 bitmap of four flat quadrants through TJpegImage into a memory
// stream. They hand the bytes to a decoder from test support and check the frame marker, the size,
// the number of components and the colour near each quadrant's middle. Bytes copies the stream's
// whole contents, Size() bytes from Memory(), whatever its position. TRefusingStream moves no
// bytes on any read or write, so a save into it must fail. The error tests expect EJpegError for
// encoder failures, EStreamError passed through from the stream, and EInvalidGraphic for a bad
// size.
std::string Bytes(TMemoryStream& stream) { return std::string(stream.Memory(), static_cast<size_t>(stream.Size())); }

// Each channel within the tolerance that quality 90 leaves inside a flat area.
constexpr int kQuality90Tolerance = 12;

// 64 x 48 in four flat quadrants: red, green / blue, white (COLORREF values).
void PaintQuadrants(TBitmap& bitmap) {
    bitmap.SetSize(64, 48);
    // FillRect takes COLORREF, laid out 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue. The
    // decoder's Rgb gives 0xRRGGBB, hence the swapped values in the checks.
    bitmap.Canvas().FillRect({0, 0, 32, 24}, 0x0000FF);
    bitmap.Canvas().FillRect({32, 0, 64, 24}, 0x00FF00);
    bitmap.Canvas().FillRect({0, 24, 32, 48}, 0xFF0000);
    bitmap.Canvas().FillRect({32, 24, 64, 48}, 0xFFFFFF);
}

class TRefusingStream : public TStream {
public:
    size_t Read(void*, size_t) override { return 0; }
    size_t Write(const void*, size_t) override { return 0; }
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
};

TEST(JpegImage, SavesABaselineColourPictureTopRowFirst) {
    TBitmap bitmap;
    PaintQuadrants(bitmap);
    TJpegImage jpeg;
    jpeg.PixelFormat = TJpegPixelFormat::jf24Bit;
    jpeg.Assign(bitmap);
    TMemoryStream stream;
    jpeg.SaveToStream(stream);

    const std::string bytes = Bytes(stream);
    // 0xC0 is the baseline frame marker. A progressive frame would use 0xC2.
    EXPECT_EQ(FrameMarker(bytes), 0xC0) << "baseline";
    const TDecodedJpeg decoded = DecodeJpeg(bytes);
    ASSERT_TRUE(decoded.Ok) << decoded.Error;
    EXPECT_EQ(decoded.Width, 64);
    EXPECT_EQ(decoded.Height, 48);
    EXPECT_EQ(decoded.Components, 3);
    EXPECT_FALSE(decoded.Progressive);
    // Each sample point sits well inside its quadrant, away from the edges at x 32 and y 24, where
    // compression blurs the colours together.
    EXPECT_TRUE(Near(decoded.Rgb(12, 10), 0xFF0000, kQuality90Tolerance)) << "red top left";
    EXPECT_TRUE(Near(decoded.Rgb(52, 10), 0x00FF00, kQuality90Tolerance)) << "green top right";
    EXPECT_TRUE(Near(decoded.Rgb(12, 38), 0x0000FF, kQuality90Tolerance)) << "blue bottom left";
    EXPECT_TRUE(Near(decoded.Rgb(52, 38), 0xFFFFFF, kQuality90Tolerance)) << "white bottom right";
}

TEST(JpegImage, EightBitFormatSavesOneGreyComponent) {
    TBitmap bitmap;
    PaintQuadrants(bitmap);
    TJpegImage jpeg;
    jpeg.PixelFormat = TJpegPixelFormat::jf8Bit;
    jpeg.Assign(bitmap);
    TMemoryStream stream;
    jpeg.SaveToStream(stream);
    const TDecodedJpeg decoded = DecodeJpeg(Bytes(stream));
    ASSERT_TRUE(decoded.Ok) << decoded.Error;
    EXPECT_EQ(decoded.Components, 1);
    // Only the white quadrant is checked: white stays white as a single grey component, while the
    // other colours lose their hue.
    EXPECT_TRUE(Near(decoded.Rgb(52, 38), 0xFFFFFF, kQuality90Tolerance));
}

TEST(JpegImage, FailuresAreErrorsWithTheirReason) {
    TJpegImage empty;
    TMemoryStream stream;
    try {
        // Nothing was assigned, so there is no picture to compress.
        empty.SaveToStream(stream);
        ADD_FAILURE() << "an empty image has nothing to save";
    } catch (const EJpegError& error) {
        // rfind with a start of 0 only matches at the front, so this is a starts-with check.
        EXPECT_EQ(std::string(error.what()).rfind("JPEG error: ", 0), 0u) << error.what();
    }

    TBitmap bitmap;
    PaintQuadrants(bitmap);
    TJpegImage jpeg;
    jpeg.Assign(bitmap);
    TRefusingStream refusing;
    // The stream's own error comes through libjpeg unchanged.
    EXPECT_THROW(jpeg.SaveToStream(refusing), EStreamError);
    // With quality 0, the save fails as EJpegError even into a stream that would accept the bytes.
    jpeg.CompressionQuality = 0;
    EXPECT_THROW(jpeg.SaveToStream(stream), EJpegError);

    EXPECT_THROW(bitmap.SetSize(-1, 10), EInvalidGraphic);
}

TEST(JpegImage, SaveToFileWritesTheStreamBytesOrNothing) {
    TBitmap bitmap;
    PaintQuadrants(bitmap);
    TJpegImage jpeg;
    jpeg.Assign(bitmap);
    TMemoryStream stream;
    jpeg.SaveToStream(stream);

    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string file = std::string(folder) + "quorlin-jpeg-test.jpg";
    jpeg.SaveToFile(file);
    std::ifstream in(file, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    in.close();
    // SaveToFile writes the same bytes that SaveToStream produced.
    EXPECT_EQ(written.str(), Bytes(stream));
    DeleteFileA(file.c_str());

    // The folder does not exist, so the file cannot be created.
    const std::string missing = std::string(folder) + "no-such-folder-q\\c.jpg";
    try {
        jpeg.SaveToFile(missing);
        ADD_FAILURE() << "a folder that does not exist";
    } catch (const EStreamError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Cannot create file " + missing, 0), 0u) << error.what();
    }
    // A failed save leaves no file behind.
    EXPECT_EQ(GetFileAttributesA(missing.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
