#pragma once
// A PNG file, as SWF 8 lets a DefineBitsJPEG2 or 3 tag carry in place of a JPEG, decoded
// to premultiplied pixels: greyscale, truecolour, palette, greyscale with alpha and
// truecolour with alpha at every bit depth the format allows, the five row filters,
// Adam7 interlacing, and the transparency of a tRNS chunk. Sixteen-bit samples keep
// their high byte; gamma and colour-space chunks are passed over, the samples taken as
// the screen's. Damage of any kind, or pixels past maxBytes, is a RenderError; the
// chunks' checksums are not checked, since the tag around the file already framed it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "player/render/Pixmap.h"

namespace quorlin::render {

std::unique_ptr<TPixmap> DecodePng(std::span<const uint8_t> file, size_t maxBytes);

}  // namespace quorlin::render
