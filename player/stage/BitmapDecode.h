#pragma once
// A bitmap character's pixels, decoded from its tag: lossless bitmaps inflated, JPEG
// bitmaps through the renderer's JPEG decoder with the movie's tables, and the alpha
// plane of a DefineBitsJPEG3 inflated and applied, PNG and GIF files in a JPEG tag
// through decoders of their own. A damaged tag or image, or pixels past maxBytes, is an
// exception whose message names the bitmap and the fault; nothing is kept of it.

#include <cstddef>
#include <memory>

#include "player/render/Pixmap.h"
#include "player/runtime/Movie.h"

namespace quorlin::render {

std::shared_ptr<const TPixmap> DecodeCharacterBitmap(const runtime::TBitmapDef& bitmap, size_t maxBytes);

}  // namespace quorlin::render
