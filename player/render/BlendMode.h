#pragma once
// How a layer is composited onto what lies below it: the blend modes of SWF 8 on
// premultiplied pixels, a span at a time. The separable modes follow the usual
// compositing equation, co = cs (1 - ab) + cb (1 - as) + as ab B(Cs, Cb), where B is the
// mode's formula on straight colours; alpha and erase scale the background by the
// layer's alpha, invert inverts the background where the layer covers it.

#include <cstdint>

namespace quorlin::render {

enum class TBlend : uint8_t {
    Normal,
    Layer,
    Multiply,
    Screen,
    Lighten,
    Darken,
    Difference,
    Add,
    Subtract,
    Invert,
    Alpha,
    Erase,
    Overlay,
    Hardlight,
};

// dst[i] = src[i] blended onto dst[i] in the mode, both premultiplied.
void BlendSpan(TBlend mode, uint32_t* dst, const uint32_t* src, int32_t count);
// One pixel of the same, for tests and the edges of vector loops.
uint32_t BlendPixel(TBlend mode, uint32_t src, uint32_t dst);

}  // namespace quorlin::render
