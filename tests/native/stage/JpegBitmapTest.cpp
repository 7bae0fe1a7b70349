// JPEG bitmaps from their tags to pixels: the three tags, the movie's shared tables, the
// stray marker pair of old writers, the alpha plane, and damage that skips a bitmap with
// an error of its own rather than ending the movie; PNG and GIF files in the tags.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>

#include "JpegFixture.h"
#include "StageFixture.h"
#include "player/swf/BitsJpeg.h"
#include "player/swf/Movie.h"
#include "player/swf/PlaceObject.h"
#include "player/swf/ShowFrame.h"
#include "player/swf/Zlib.h"

using namespace quorlin;
using namespace quorlin::render;
using namespace quorlin::render::testing;

namespace {

constexpr int kSide = 16;

swf::TTag Jpeg(int version, std::vector<uint8_t> image, std::vector<uint8_t> alpha = {}) {
    swf::TDefineBitsJpeg b;
    b.Version = version;
    b.Id = 1;
    b.ImageData = swf::TTagBody(std::move(image));
    b.AlphaData = swf::TTagBody(std::move(alpha));
    return swf::WriteDefineBitsJpeg(b);
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A movie of the tags that shows character 1 at depth 1, on a black stage of kSide pixels.
std::shared_ptr<const runtime::TMovie> MovieOf(std::vector<swf::TTag> tags) {
    swf::TMovie m;
    m.Compressed = false;
    m.Version = 8;
    m.Frame = {0, kSide * 20, 0, kSide * 20};
    m.FrameRate = 0x0C00;
    m.FrameCount = 1;
    swf::TPlaceObject2 place;
    place.Depth = 1;
    place.CharacterId = 1;
    place.Matrix = swf::TMatrix{};
    m.Tags = {swf::WriteSetBackgroundColor({swf::TRgba{0, 0, 0, 255}})};
    m.Tags.insert(m.Tags.end(), tags.begin(), tags.end());
    m.Tags.insert(m.Tags.end(), {swf::WritePlaceObject2(place), swf::WriteShowFrame()});
    return runtime::TMovie::Load(swf::WriteMovie(m));
}

std::shared_ptr<const TPixmap> BitmapOf(TStageRenderer& stage, const runtime::TMovie& movie) {
    const std::vector<TShape>& shapes = stage.ShapesOf(*movie.Character(1));
    if (shapes.empty()) return nullptr;
    return std::get<TBitmapFill>(shapes[0].Fills[0]).Bitmap;
}

// Every pixel within JPEG's tolerance of the picture, alpha times it where alpha is given.
void ExpectPixels(const TPixmap& p, const TRgbImage& image, const std::vector<uint8_t>& alpha = {}) {
    ASSERT_EQ(p.Width(), image.Width);
    ASSERT_EQ(p.Height(), image.Height);
    int worst = 0;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            const uint32_t a = alpha.empty() ? 255 : alpha[size_t(y) * image.Width + x];
            const uint32_t px = p.Pixel(x, y);
            ASSERT_EQ(PixelAlpha(px), a) << x << "," << y;
            const uint8_t* c = image.At(x, y);
            const int got[3] = {PixelRed(px), PixelGreen(px), PixelBlue(px)};
            for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(got[i] - int(std::min<uint32_t>(c[i], a))));
        }
    EXPECT_LE(worst, 12);
}

TEST(JpegBitmap, EachTagFormDecodesToThePicture) {
    const TRgbImage image = Quadrants(kSide, kSide);
    const std::vector<uint8_t> whole = TJpegEncoder().Encode(image);
    const std::vector<uint8_t> progressive = TJpegEncoder().Encode(image, true);
    const TJpegParts split = TJpegEncoder().EncodeSplit(image);
    const std::vector<uint8_t> strayPair = {0xFF, 0xD9, 0xFF, 0xD8};
    struct TCase {
        const char* Name;
        std::vector<swf::TTag> Tags;
    } cases[] = {
        {"DefineBitsJPEG2", {Jpeg(2, whole)}},
        {"DefineBitsJPEG2, progressive", {Jpeg(2, progressive)}},
        {"DefineBitsJPEG2 after the stray pair", {Jpeg(2, Cat({strayPair, whole}))}},
        {"DefineBitsJPEG2, tables then image", {Jpeg(2, Cat({split.Tables, split.Image}))}},
        {"DefineBits with JPEGTables", {swf::WriteJpegTables(split.Tables), Jpeg(1, split.Image)}},
        {"DefineBits, both after the stray pair",
         {swf::WriteJpegTables(Cat({strayPair, split.Tables})), Jpeg(1, Cat({strayPair, split.Image}))}},
        {"DefineBitsJPEG3 without alpha", {Jpeg(3, whole)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto movie = MovieOf(c.Tags);
        // The size is known when the movie loads, before anything is decoded.
        EXPECT_EQ(movie->Character(1)->Bitmap()->Width, kSide);
        EXPECT_EQ(movie->Character(1)->Bitmap()->Height, kSide);
        TStageRenderer stage(movie);
        const auto bitmap = BitmapOf(stage, *movie);
        ASSERT_TRUE(bitmap) << (stage.BitmapErrors().empty() ? "" : stage.BitmapErrors()[0]);
        ExpectPixels(*bitmap, image);
    }
}

TEST(JpegBitmap, TheAlphaPlaneGoesWithPremultipliedColours) {
    // The colours as an authoring tool stores them, multiplied by the alpha; where one
    // stands above its alpha it is held to it.
    const TRgbImage image = Quadrants(kSide, kSide);
    std::vector<uint8_t> alpha(kSide * kSide);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(i % kSide * 17);  // 0 .. 255 across
    const auto movie = MovieOf({Jpeg(3, TJpegEncoder().Encode(image), swf::Deflate(alpha))});
    TStageRenderer stage(movie);
    const auto bitmap = BitmapOf(stage, *movie);
    ASSERT_TRUE(bitmap);
    ExpectPixels(*bitmap, image, alpha);

    // Drawn over the black stage, a pixel shows its colour as stored, at most its alpha.
    auto clock = runtime::TFixedClock(0, 0);
    TMoviePlayback playback(movie, "", clock);
    playback.Advance();
    TPixmap out(kSide, kSide);
    playback.Render(out, "exactfit");
    const uint32_t px = out.Pixel(5, 2);  // red quadrant (220, 30, 30), alpha 85
    EXPECT_NEAR(PixelRed(px), 85, 6);
    EXPECT_NEAR(PixelGreen(px), 30, 6);
    const uint32_t white = out.Pixel(12, 12);  // white quadrant, alpha 204
    EXPECT_NEAR(PixelRed(white), 204, 6);
}

TEST(JpegBitmap, DamageSkipsTheBitmapWithItsReason) {
    const TRgbImage image = Quadrants(kSide, kSide);
    const std::vector<uint8_t> whole = TJpegEncoder().Encode(image);
    const TJpegParts split = TJpegEncoder().EncodeSplit(image);
    std::vector<uint8_t> corrupt = whole;
    for (size_t i = whole.size() / 2; i < whole.size() - 2; ++i) corrupt[i] = uint8_t(i * 7);
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 16, 0, 16, 0};
    struct TCase {
        const char* Name;
        std::vector<swf::TTag> Tags;
        const char* Reason;
    } cases[] = {
        {"truncated", {Jpeg(2, std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2)))},
         "DefineBitsJPEG2 1: JPEG image: "},
        {"corrupt scan data", {Jpeg(2, corrupt)}, "DefineBitsJPEG2 1: JPEG image: "},
        {"not a JPEG at all", {Jpeg(2, {1, 2, 3, 4, 5, 6})}, "JPEG image: "},
        {"empty", {Jpeg(2, {})}, "JPEG image: no data"},
        {"DefineBits without the movie's tables", {Jpeg(1, split.Image)}, "DefineBits 1: JPEG image: "},
        {"tables alone", {Jpeg(2, split.Tables)}, "JPEG image: "},
        {"damaged PNG data", {Jpeg(2, png)}, "DefineBitsJPEG2 1: PNG image: "},
        {"damaged GIF data", {Jpeg(3, gif)}, "DefineBitsJPEG3 1: GIF image: "},
        {"alpha plane too short", {Jpeg(3, whole, swf::Deflate(std::vector<uint8_t>(kSide * kSide - 1, 9)))},
         "DefineBitsJPEG3 1: alpha plane"},
        {"alpha plane too long", {Jpeg(3, whole, swf::Deflate(std::vector<uint8_t>(kSide * kSide + 1, 9)))},
         "alpha plane"},
        {"alpha plane not zlib", {Jpeg(3, whole, {1, 2, 3})}, "alpha plane"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto movie = MovieOf(c.Tags);
        TStageRenderer stage(movie);
        EXPECT_FALSE(BitmapOf(stage, *movie));
        ASSERT_EQ(stage.BitmapErrors().size(), 1u);
        EXPECT_NE(stage.BitmapErrors()[0].find(c.Reason), std::string::npos) << stage.BitmapErrors()[0];
        // The same damage said once: the failure is remembered, not retried each frame.
        EXPECT_FALSE(BitmapOf(stage, *movie));
        EXPECT_EQ(stage.BitmapErrors().size(), 1u);
    }
}

// A PNG file of kSide square pixels, its red rising along x and alpha along y.
std::vector<uint8_t> RampPng() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) rgba.insert(rgba.end(), {uint8_t(x * 17), 100, 50, uint8_t(y * 17)});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<uint8_t> file(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, rgba.data(), 0, nullptr));
    file.resize(size);
    return file;
}

TEST(JpegBitmap, PngAndGifFilesInTheTagBringTheirOwnTransparency) {
    // Three pixels, red, transparent (index 2) and white: codes clear, 1, 2, 3, end at 3 bits.
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 3, 0, 1, 0, 0x81, 0, 0,
                                      0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255,
                                      0x21, 0xF9, 4, 1, 0, 0, 2, 0,
                                      0x2C, 0, 0, 0, 0, 3, 0, 1, 0, 0, 2, 2, 0x8C, 0x56, 0, 0x3B};
    const std::vector<uint8_t> png = RampPng();
    struct TCase {
        const char* Name;
        swf::TTag Tag;
        int Width, Height;
        std::vector<std::pair<std::pair<int, int>, uint32_t>> Pixels;
    } cases[] = {
        {"PNG in DefineBitsJPEG2", Jpeg(2, png), kSide, kSide,
         {{{0, 15}, PackPremultiplied({0, 100, 50, 255})}, {{15, 0}, 0u}, {{3, 5}, PackPremultiplied({51, 100, 50, 85})}}},
        // The alpha plane beside a PNG is not the PNG's: the file's own alpha stands.
        {"PNG in DefineBitsJPEG3 with an alpha plane", Jpeg(3, png, swf::Deflate(std::vector<uint8_t>(kSide * kSide, 255))),
         kSide, kSide, {{{15, 0}, 0u}, {{3, 5}, PackPremultiplied({51, 100, 50, 85})}}},
        {"GIF in DefineBitsJPEG2", Jpeg(2, gif), 3, 1, {{{0, 0}, 0xFFFF0000u}, {{1, 0}, 0u}, {{2, 0}, 0xFFFFFFFFu}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto movie = MovieOf({c.Tag});
        EXPECT_EQ(movie->Character(1)->Bitmap()->Width, c.Width);
        EXPECT_EQ(movie->Character(1)->Bitmap()->Height, c.Height);
        TStageRenderer stage(movie);
        const auto bitmap = BitmapOf(stage, *movie);
        ASSERT_TRUE(bitmap) << (stage.BitmapErrors().empty() ? "" : stage.BitmapErrors()[0]);
        ASSERT_EQ(bitmap->Width(), c.Width);
        for (const auto& [at, want] : c.Pixels)
            EXPECT_EQ(bitmap->Pixel(at.first, at.second), want) << at.first << "," << at.second;
    }
}

TEST(JpegBitmap, DecodedPixelsCountAgainstTheBitmapBudget) {
    const TRgbImage image = Quadrants(kSide, kSide);
    const std::vector<uint8_t> whole = TJpegEncoder().Encode(image);
    const auto movie = MovieOf({Jpeg(2, whole)});
    TStageRenderer tight(movie, kSide * kSide * 4 - 1);
    EXPECT_FALSE(BitmapOf(tight, *movie));
    ASSERT_EQ(tight.BitmapErrors().size(), 1u);
    TStageRenderer enough(movie, kSide * kSide * 4);
    EXPECT_TRUE(BitmapOf(enough, *movie));
}

TEST(JpegBitmap, APlayedMovieLogsTheBitmapItCouldNotDraw) {
    const auto movie = MovieOf({Jpeg(2, {0xFF, 0xD8, 0xFF})});
    auto clock = runtime::TFixedClock(0, 0);
    TMoviePlayback playback(movie, "", clock);
    std::vector<std::string> log;
    playback.SetLog([&](const std::string& line) { log.push_back(line); });
    playback.Advance();
    TPixmap out(kSide, kSide);
    playback.Render(out, "exactfit");
    clock.Advance(1000);
    playback.Advance();
    playback.Render(out, "exactfit");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("DefineBitsJPEG2 1: JPEG image: ", 0), 0u) << log[0];
    EXPECT_EQ(out.Pixel(3, 3), 0xFF000000u);  // the stage's black alone
}

}  // namespace
