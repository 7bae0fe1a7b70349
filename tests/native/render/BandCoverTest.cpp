#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ShapeBuilders.h"
#include "player/render/BandCover.h"
#include "player/render/Renderer.h"

using namespace quorlin::geom;
using namespace quorlin::render;
using namespace quorlin::render::testing;

namespace {

bool Covered(const std::vector<TRect>& rects, int32_t x, int32_t y) {
    for (const TRect& r : rects)
        if (x >= r.X0 && x < r.X1 && y >= r.Y0 && y < r.Y1) return true;
    return false;
}

int64_t AreaOf(const std::vector<TRect>& rects) {
    int64_t a = 0;
    for (const TRect& r : rects) a += r.Area();
    return a;
}

}  // namespace

// A thin outlined bar turning about a pivot, as a clock's hand: every pixel its drawing
// touches lies in its cover, and slanted, the cover is a fraction of its bounds.
TEST(BandCover, HoldsEveryPixelAnItemDrawsAndLittleElse) {
    TShape bar;
    bar.Fills.push_back(TSolidFill{TColor{200, 30, 30, 255}});
    bar.Lines.push_back(TLineStyle{40, TColor{0, 0, 0, 255}});
    AddPolygon(bar, {{-4, -190}, {4, -190}, {4, 37}, {-4, 37}}, 0, 1, 1);
    const TRect output{0, 0, 600, 600};
    for (int degrees = 0; degrees < 360; degrees += 17) {
        const TMatrix m = Concat(TMatrix::Translate(300.5, 290.25), Concat(TMatrix::Rotate(degrees), TMatrix::Scale(1.4, 1.4)));
        const TDrawItem item{&bar, Concat(m, kTwipsToPixels), TColorTransform{}, 1};
        const std::vector<TRect> cover = TRenderer::ItemCover(item, output);
        TPixmap picture(600, 600);
        TRenderer().DrawShape(picture, bar, item.Matrix, TColorTransform{}, output);
        for (int32_t y = 0; y < picture.Height(); ++y)
            for (int32_t x = 0; x < picture.Width(); ++x)
                if (picture.Row(y)[x] != 0) {
                    ASSERT_TRUE(Covered(cover, x, y)) << degrees << "deg at " << x << "," << y;
                }
        const TRect bounds = TRenderer::ItemBounds(item, output);
        EXPECT_LE(AreaOf(cover), bounds.Area()) << degrees;
        if (degrees % 90 > 30 && degrees % 90 < 60) {
            EXPECT_LT(AreaOf(cover) * 2, bounds.Area()) << degrees;
        }
    }
}

// Bands line up at multiples of their height whatever the bounds, never leave the bounds,
// and a point that cannot be placed covers them all.
TEST(BandCover, BandsAlignAndStayInBounds) {
    TPath diagonal;
    diagonal.MoveTo({10, 10});
    diagonal.LineTo({90, 90});
    diagonal.LineTo({91, 90});
    diagonal.Close();
    TBandCover cover(TRect{0, 5, 100, 95}, 16);
    cover.AddPath(diagonal, 1.0f);
    const std::vector<TRect> rects = cover.Rects();
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects.front().Y0, 5);  // the first band starts at 0, held to the bounds
    for (const TRect& r : rects) {
        EXPECT_TRUE((TRect{0, 5, 100, 95}).Contains(r));
        EXPECT_TRUE(r.Y1 % 16 == 0 || r.Y1 == 95);
        EXPECT_LE(r.Width(), 16 + 6);  // a 45-degree line crosses a band's height, plus the margins
    }

    TPath wild;
    wild.MoveTo({10, 10});
    wild.LineTo({std::numeric_limits<float>::infinity(), 20});
    wild.LineTo({10, 30});
    TBandCover all(TRect{0, 0, 50, 40}, 16);
    all.AddPath(wild, 1.0f);
    EXPECT_EQ(AreaOf(all.Rects()), 50 * 40);

    TBandCover none(TRect{}, 16);
    none.AddPath(diagonal, 1.0f);
    EXPECT_TRUE(none.Rects().empty());
}
