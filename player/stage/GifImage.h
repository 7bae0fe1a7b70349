#pragma once
// A GIF file, as SWF 8 lets a DefineBitsJPEG2 or 3 tag carry in place of a JPEG, decoded
// to premultiplied pixels: the first image of the file on a canvas of its logical screen,
// through its local or the global colour table, with the transparent index of the graphic
// control extension before it; the canvas outside that image stays transparent. Damage
// of any kind, or pixels past maxBytes, is a RenderError. Image data that ends before the
// image is complete leaves its last pixels transparent, as a viewer of a partly loaded
// file shows them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "player/render/Pixmap.h"

namespace quorlin::render {

std::unique_ptr<TPixmap> DecodeGif(std::span<const uint8_t> file, size_t maxBytes);

}  // namespace quorlin::render
