// Frames built to exhaust the renderer: curves by the hundred thousand, shapes with
// thousands of styles, thousands of mask groups and a fat pen over many segments. Each
// frame is drawn, or drawn as far as its budget goes, in bounded work and memory.

#include "player/render/Blend.h"
#include "player/render/Renderer.h"

#include <gtest/gtest.h>

using namespace quorlin::geom;
using namespace quorlin::render;

namespace {

constexpr int32_t W = 1920, H = 1080;

uint32_t Opaque(uint8_t r, uint8_t g, uint8_t b) { return PackPremultiplied(TColor{r, g, b, 255}); }

// A square of side s at (x, y), in fill style fill (on its right, as SWF winds it).
void AddSquare(TShape& shape, float x, float y, float s, uint16_t fill) {
    TPointF p[4] = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
    for (int i = 0; i < 4; ++i) shape.Edges.push_back(TShapeEdge{p[i], {}, p[(i + 1) % 4], false, 0, fill, 0});
}

TShape RedSquare(float x, float y, float s) {
    TShape shape;
    shape.Fills.push_back(TSolidFill{TColor{255, 0, 0, 255}});
    AddSquare(shape, x, y, s, 1);
    return shape;
}

struct TFrame {
    TPixmap Target{W, H};
    TRenderer Renderer;
    void Draw(const std::vector<TDrawItem>& items) {
        Renderer.RenderFrame(Target, TColor{255, 255, 255, 255}, items, TDirtyRegion(Target.Bounds()));
    }
};

}  // namespace

TEST(HostileRender, CurvesOutOfSightAreNotFlattened) {
    // 200,000 curves a million pixels away, each deep enough for the most points a curve
    // gets, in the same shape as a square on the stage.
    TShape shape = RedSquare(10, 10, 20);
    for (int i = 0; i < 200000; ++i) {
        float x = 1e6f + float(i);
        shape.Edges.push_back(TShapeEdge{{x, 1e6f}, {x + 5e5f, 3e6f}, {x + 1, 1e6f}, true, 0, 1, 0});
    }
    TFrame frame;
    frame.Draw({TDrawItem{&shape, {}, {}, 1}});
    EXPECT_FALSE(frame.Renderer.LastFrameCutShort());
    EXPECT_EQ(frame.Target.Pixel(20, 20), Opaque(255, 0, 0));
    EXPECT_EQ(frame.Target.Pixel(40, 40), Opaque(255, 255, 255));
}

TEST(HostileRender, CurvesFarLargerThanTheStageAreFlattenedForWhatShows) {
    // 5,000 curves that cross the stage and reach ten million pixels beyond it: flattened
    // whole, each would take the most points a curve gets, five million in all.
    TShape heavy;
    heavy.Fills.push_back(TSolidFill{TColor{0, 0, 255, 255}});
    for (int i = 0; i < 5000; ++i) {
        float x = float(i % 1000);
        heavy.Edges.push_back(TShapeEdge{{x, 500}, {x + 1e7f, 1e7f}, {x + 1, 500}, true, 0, 1, 0});
    }
    TShape after = RedSquare(100, 10, 20);
    TFrame frame;
    frame.Draw({TDrawItem{&heavy, {}, {}, 1}, TDrawItem{&after, {}, {}, 2}});
    EXPECT_FALSE(frame.Renderer.LastFrameCutShort());
    EXPECT_EQ(frame.Target.Pixel(110, 20), Opaque(255, 0, 0));
}

TEST(HostileRender, AFrameOverItsPointBudgetIsDrawnAsFarAsItGot) {
    // 40,000 curves within sight, each bent enough for about 128 points: five million
    // points, past the frame's budget.
    TShape heavy;
    heavy.Fills.push_back(TSolidFill{TColor{0, 0, 255, 255}});
    for (int i = 0; i < 40000; ++i) {
        float x = float(i % 1000);
        heavy.Edges.push_back(TShapeEdge{{x, 500}, {x, -2800}, {x + 1, 500}, true, 0, 1, 0});
    }
    TShape first = RedSquare(10, 10, 20);
    TShape after = RedSquare(100, 10, 20);
    TFrame frame;
    frame.Draw({TDrawItem{&first, {}, {}, 1}, TDrawItem{&heavy, {}, {}, 2}, TDrawItem{&after, {}, {}, 3}});
    EXPECT_TRUE(frame.Renderer.LastFrameCutShort());
    EXPECT_EQ(frame.Target.Pixel(20, 20), Opaque(255, 0, 0));
    EXPECT_EQ(frame.Target.Pixel(110, 20), Opaque(255, 255, 255));
}

TEST(HostileRender, ShapesWithThousandsOfStylesDrawEachOnce) {
    // 4,000 fill styles, each a 10-pixel square in a grid of its own colour.
    TShape shape;
    for (int i = 0; i < 4000; ++i) {
        shape.Fills.push_back(TSolidFill{TColor{uint8_t(i), uint8_t(i >> 8), 7, 255}});
        AddSquare(shape, float(i % 100) * 10, float(i / 100) * 10, 10, uint16_t(i + 1));
    }
    TFrame frame;
    frame.Draw({TDrawItem{&shape, {}, {}, 1}});
    for (int i : {0, 1, 999, 3999}) {
        EXPECT_EQ(frame.Target.Pixel((i % 100) * 10 + 5, (i / 100) * 10 + 5), Opaque(uint8_t(i), uint8_t(i >> 8), 7))
            << i;
    }
}

TEST(HostileRender, ThousandsOfMaskGroupsCostTheirOwnArea) {
    // 20,000 groups, each a 4-pixel mask over a red square twice its size.
    constexpr int Groups = 20000;
    std::vector<TShape> masks, squares;
    masks.reserve(Groups);
    squares.reserve(Groups);
    std::vector<TDrawItem> items;
    for (int g = 0; g < Groups; ++g) {
        float x = float(g % 200) * 9, y = float(g / 200) * 9;
        masks.push_back(RedSquare(x, y, 4));
        squares.push_back(RedSquare(x, y, 8));
        items.push_back(TDrawItem{&masks.back(), {}, {}, uint64_t(2 * g + 1), uint64_t(g + 1), true});
        items.push_back(TDrawItem{&squares.back(), {}, {}, uint64_t(2 * g + 2), uint64_t(g + 1), false});
    }
    TFrame frame;
    frame.Draw(items);
    EXPECT_FALSE(frame.Renderer.LastFrameCutShort());
    // Inside the mask: red; inside the square but outside its mask: background.
    EXPECT_EQ(frame.Target.Pixel(9 * 57 + 2, 9 * 33 + 2), Opaque(255, 0, 0));
    EXPECT_EQ(frame.Target.Pixel(9 * 57 + 6, 9 * 33 + 6), Opaque(255, 255, 255));
}

TEST(HostileRender, AFatPenOverManySegmentsIsSweptOnce) {
    // A pen 1,000 pixels wide along 5,000 short zigzag segments across the stage: piece
    // by piece, each of 10,000 discs and bars would sweep a million pixels.
    TShape shape;
    shape.Lines.push_back(TLineStyle{20000, TColor{0, 128, 0, 255}});  // 20,000 twips, drawn at 1:20
    for (int i = 0; i < 5000; ++i) {
        float x0 = 200 + float(i) * 4.8f, x1 = 200 + float(i + 1) * 4.8f;
        shape.Edges.push_back(TShapeEdge{{x0, float(10000 + (i % 2) * 20)}, {}, {x1, float(10000 + ((i + 1) % 2) * 20)},
                                         false, 0, 0, 1});
    }
    TMatrix twips{0.05, 0, 0, 0.05, 0, 0};
    TFrame frame;
    frame.Draw({TDrawItem{&shape, twips, {}, 1}});
    EXPECT_EQ(frame.Target.Pixel(600, 500), Opaque(0, 128, 0));    // on the line
    EXPECT_EQ(frame.Target.Pixel(600, 990), Opaque(0, 128, 0));    // within the pen's radius
    EXPECT_EQ(frame.Target.Pixel(600, 1070), Opaque(255, 255, 255));  // beyond it
    EXPECT_EQ(frame.Target.Pixel(1700, 500), Opaque(0, 128, 0));       // the round cap
    EXPECT_EQ(frame.Target.Pixel(1800, 500), Opaque(255, 255, 255));  // past it
}
