// Bitmap fills of shape tags: the format gives the smoothed types (0x40, 0x41) and the
// non-smoothed ones (0x42, 0x43) without regard to the movie's version, so a movie of
// any version draws each as its type says, at the default quality.

#include <gtest/gtest.h>

#include "ShapeMovie.h"
#include "player/swf/BitsLossless.h"

using namespace quorlin;
using namespace quorlin::render::testing;
using runtime::test::Place;
using runtime::test::Show;

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// A red and a blue pixel side by side, each 100 stage pixels wide over 0..200 x 0..100.
TTags ScaledPair(uint8_t fillType) {
    swf::TDefineBitsLossless b;
    b.Id = 2;
    b.Format = swf::BitmapFormat::Rgb32;
    b.Width = 2;
    b.Height = 1;
    b.Pixels = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    swf::TFillStyle fill;
    fill.Type = fillType;
    fill.BitmapId = 2;
    fill.Matrix = swf::TMatrix::Make(2000, 2000, 0, 0, 0);
    swf::TDefineShape s;
    s.Version = 1;
    s.Id = 1;
    s.Styles.Fills = {fill};
    s.Records = RectRecords(0, 0, 200, 100);
    return {swf::WriteDefineBitsLossless(b), swf::WriteDefineShape(s), Place(1, 1), Show()};
}

TEST(BitmapFill, SmoothingFollowsTheFillTypeInEveryVersion) {
    for (uint8_t version : {5, 6, 7, 8}) {
        for (uint8_t type : {swf::FillType::RepeatingBitmap, swf::FillType::ClippedBitmap,
                             swf::FillType::RepeatingBitmapHard, swf::FillType::ClippedBitmapHard}) {
            SCOPED_TRACE("SWF " + std::to_string(version) + ", fill type " + std::to_string(type));
            const bool smooth = type == swf::FillType::RepeatingBitmap || type == swf::FillType::ClippedBitmap;
            TShapeStage stage(ScaledPair(type), 1, version);
            // The pixels' middles stay their colours; between them a smoothed fill blends.
            EXPECT_TRUE(NearRgb(stage.Rgb(50, 50), kRed, 2)) << std::hex << stage.Rgb(50, 50);
            EXPECT_TRUE(NearRgb(stage.Rgb(150, 50), kBlue, 2)) << std::hex << stage.Rgb(150, 50);
            const uint32_t between = stage.Rgb(110, 50);
            if (smooth) EXPECT_TRUE(NearRgb(between, 0x6600A0, 24)) << std::hex << between;
            else EXPECT_EQ(between, kBlue);
        }
    }
}

}  // namespace
