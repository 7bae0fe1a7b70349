#pragma once
// The JPEG bitmap tags, kept as their bytes: JPEGTables (the encoding tables that the
// movie's DefineBits tags share), DefineBits (an image without tables), DefineBitsJPEG2
// (an image with its own tables) and DefineBitsJPEG3 (the same plus a zlib-compressed
// alpha plane, one byte a pixel). Decoding the image is the renderer's business; this
// library splits the tag, finds the image's size in its frame header and writes tags.
// From SWF 8 the image data of version 2 and 3 may be a PNG or GIF file instead.

#include "player/swf/Tag.h"

#include <cstdint>
#include <vector>

namespace quorlin::swf {

enum class TJpegPayload { Jpeg, Png, Gif, Unknown };

struct TDefineBitsJpeg {
    int Version = 2;  // 1: DefineBits, 2: DefineBitsJPEG2, 3: DefineBitsJPEG3
    uint16_t Id = 0;
    TTagBody ImageData;  // JPEG stream(s) as stored, or a PNG or GIF file
    TTagBody AlphaData;  // version 3: the compressed alpha plane; may be empty

    bool operator==(const TDefineBitsJpeg&) const = default;
};

// Splits a DefineBits, DefineBitsJPEG2 or DefineBitsJPEG3 tag; the parts share its buffer.
// A tag too short for its fields is a TSwfError.
TDefineBitsJpeg ReadDefineBitsJpeg(const TTag& tag);
TTag WriteDefineBitsJpeg(const TDefineBitsJpeg& bitmap);
TTag WriteJpegTables(std::vector<uint8_t> tables);

TJpegPayload PayloadKind(std::span<const uint8_t> image);

// The width and height that the first frame header (SOF0..SOF15 but DHT, JPG and DAC)
// of a JPEG stream gives, walking its marker segments, or {0, 0} when the data has none
// before it ends or is not JPEG. The stray end-and-start pair some writers put first is
// walked over like any other marker.
struct TJpegSize {
    uint16_t Width = 0, Height = 0;
};
TJpegSize JpegFrameSize(std::span<const uint8_t> jpeg);
// The size of the image data of any kind: a JPEG's frame size, a PNG's IHDR or a GIF's
// logical screen (where the screen has no size, what its first image reaches, as the
// GIF decoder sizes its canvas); {0, 0} when the data does not say or gives a size past 65535.
TJpegSize ImageDataSize(std::span<const uint8_t> image);

}  // namespace quorlin::swf
