// A button drawn: the state the pointer puts it in is the one on the stage, its colour
// transform and its SWF 8 blend mode as its records give them, and the hit state never.

#include "ShapeMovie.h"
#include "tests/native/runtime/ButtonMovie.h"

#include <gtest/gtest.h>

using namespace quorlin;
using namespace quorlin::render;
using namespace quorlin::render::testing;
using namespace quorlin::runtime::test;

TEST(ButtonPicture, ShowsTheStateThePointerPutsItIn) {
    TTags tags = ColourButton();
    tags.insert(tags.end(), {Place(1, 5, "b", swf::TMatrix::Translation(2000, 2000)), Show()});
    TShapeStage stage(tags);
    const struct {
        const char* Input;
        double X, Y;
        uint32_t Rgb;
    } steps[] = {
        {"placed", 0, 0, 0xFF0000},     {"move over", 110, 110, 0x00FF00}, {"down", 0, 0, 0x0000FF},
        {"drag out", 300, 300, 0x00FF00}, {"drag back", 110, 110, 0x0000FF}, {"up", 0, 0, 0x00FF00},
        {"move out", 300, 300, 0xFF0000},
    };
    for (const auto& step : steps) {
        const std::string input = step.Input;
        if (input == "down") stage.Playback.MouseDown();
        else if (input == "up") stage.Playback.MouseUp();
        else if (input != "placed") stage.Playback.MouseMove(step.X, step.Y);
        stage.Playback.Render(stage.Picture, "exactfit");
        EXPECT_EQ(stage.Rgb(110, 110), step.Rgb) << step.Input;
        EXPECT_EQ(stage.Rgb(95, 110), 0xFFFFFFu) << step.Input;
    }
}

TEST(ButtonPicture, RecordsGiveTheirColourTransformAndBlendModeAndTheHitStateIsNotDrawn) {
    swf::TDefineButton b;
    b.Id = 5;
    swf::TButtonRecord up = ButtonRecord(swf::ButtonState::Up, 1);
    up.ColorTransform.RedMult = 0;
    up.ColorTransform.GreenAdd = 255;  // red becomes green
    swf::TButtonRecord hit = ButtonRecord(swf::ButtonState::HitTest, 3, 2);
    hit.Matrix = swf::TMatrix::Translation(600, 0);
    swf::TButtonRecord lit = ButtonRecord(swf::ButtonState::Up, 3, 3);  // blue added onto the green
    lit.Matrix = swf::TMatrix::Translation(200, 0);
    lit.BlendMode = 8;  // add
    b.Records = {up, hit, lit};
    TShapeStage stage({ColorSquare(1, Red), ColorSquare(3, Blue), swf::WriteDefineButton(b),
                       Place(1, 5, "b", swf::TMatrix::Translation(2000, 2000)), Show()});
    EXPECT_EQ(stage.Rgb(105, 110), 0x00FF00u);
    EXPECT_EQ(stage.Rgb(115, 110), 0x00FFFFu);
    EXPECT_EQ(stage.Rgb(135, 110), 0xFFFFFFu);  // only the hit square lies here
    // The pointer finds the hit square, which the up state does not draw: over, the
    // button shows its over state, which has nothing in it.
    stage.Playback.MouseMove(135, 110);
    stage.Playback.Render(stage.Picture, "exactfit");
    EXPECT_EQ(stage.Rgb(105, 110), 0xFFFFFFu);
}
