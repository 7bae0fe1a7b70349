// The blend modes' arithmetic on known pixels: an opaque object over an opaque
// background channel by channel as the modes are documented, and what transparency does.

#include <gtest/gtest.h>

#include "player/render/BlendMode.h"
#include "player/render/Color.h"

using namespace quorlin::render;

namespace {

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) { return (a << 24) | (r << 16) | (g << 8) | b; }

TEST(BlendMode, OpaqueObjectOverOpaqueBackground) {
    const uint32_t object = Rgb(100, 200, 0), background = Rgb(200, 100, 50);
    struct TCase {
        TBlend Mode;
        uint32_t Expected;
    };
    const TCase cases[] = {
        {TBlend::Normal, object},
        {TBlend::Layer, object},
        {TBlend::Multiply, Rgb(78, 78, 0)},        // 200 * 100 / 255
        {TBlend::Screen, Rgb(222, 222, 50)},       // 255 - 55 * 155 / 255
        {TBlend::Lighten, Rgb(200, 200, 50)},
        {TBlend::Darken, Rgb(100, 100, 0)},
        {TBlend::Difference, Rgb(100, 100, 50)},
        {TBlend::Add, Rgb(255, 255, 50)},          // held at 255
        {TBlend::Subtract, Rgb(100, 0, 50)},       // background less object, held at 0
        {TBlend::Invert, Rgb(55, 155, 205)},       // the background inverted
        {TBlend::Alpha, background},               // the object's alpha (all) applied to it
        {TBlend::Erase, 0},                        // erased where the object is opaque
        {TBlend::Overlay, Rgb(188, 157, 0)},       // background light: screen; dark: multiply, doubled
        {TBlend::Hardlight, Rgb(157, 188, 0)},     // the same decided by the object
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(BlendPixel(c.Mode, object, background), c.Expected) << int(c.Mode);
        uint32_t span[3] = {background, background, background};
        const uint32_t src[3] = {object, object, object};
        BlendSpan(c.Mode, span, src, 3);
        EXPECT_EQ(span[2], c.Expected) << int(c.Mode);
    }
}

TEST(BlendMode, TransparencyOnEitherSide) {
    const uint32_t background = Rgb(200, 100, 50), object = Rgb(100, 200, 0);
    for (int m = int(TBlend::Normal); m <= int(TBlend::Hardlight); ++m) {
        const TBlend mode = TBlend(m);
        // Where the object is transparent the background stays, but alpha keeps only
        // what the object covers.
        EXPECT_EQ(BlendPixel(mode, 0, background), mode == TBlend::Alpha ? 0u : background) << m;
        // Over nothing a colour mode shows the object as it is; invert, alpha and erase
        // act on the background alone.
        const bool onBackground = mode == TBlend::Invert || mode == TBlend::Alpha || mode == TBlend::Erase;
        EXPECT_EQ(BlendPixel(mode, object, 0), onBackground ? 0u : object) << m;
    }
    // Half an object: halfway between the background and the mode's full result.
    const uint32_t half = Rgb(50, 100, 0, 128);
    EXPECT_EQ(BlendPixel(TBlend::Multiply, half, background), Rgb(139, 89, 25));
    EXPECT_EQ(BlendPixel(TBlend::Erase, half, background), Rgb(100, 50, 25, 127));
    EXPECT_EQ(BlendPixel(TBlend::Alpha, half, background), Rgb(100, 50, 25, 128));
}

}  // namespace
