#include "player/swf/BitsJpeg.h"

#include "player/swf/ByteReader.h"
#include "player/swf/ByteWriter.h"
#include "player/swf/SwfError.h"

#include <algorithm>
#include <span>

namespace quorlin::swf {

namespace {

int VersionOf(const TTag& tag) {
    switch (tag.Kind()) {
    case TagCode::DefineBits: return 1;
    case TagCode::DefineBitsJpeg2: return 2;
    case TagCode::DefineBitsJpeg3: return 3;
    default: throw TSwfError(TagName(tag.Code) + " is not a JPEG bitmap tag");
    }
}

TagCode CodeOf(int version) {
    switch (version) {
    case 1: return TagCode::DefineBits;
    case 2: return TagCode::DefineBitsJpeg2;
    case 3: return TagCode::DefineBitsJpeg3;
    default: throw TSwfError("JPEG bitmap version " + std::to_string(version) + " does not exist");
    }
}

// Markers that stand alone, without a length: TEM, RST0..7, SOI, EOI.
bool Standalone(uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9); }

// Frame headers: SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
bool FrameHeader(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

uint16_t Le16(std::span<const uint8_t> bytes, size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

// Where the first image descriptor of a GIF starts, past the header, the global colour
// table and any extensions; 0 when the file ends or is damaged before one.
size_t FirstGifImage(std::span<const uint8_t> gif) {
    const uint8_t flags = gif[10];
    size_t i = 13 + ((flags & 0x80) ? 3 * (size_t(2) << (flags & 7)) : 0);
    while (i < gif.size()) {
        if (gif[i] == 0x2C) return i + 10 <= gif.size() ? i : 0;
        if (gif[i] != 0x21 || i + 2 > gif.size()) return 0;
        i += 2;  // the introducer and the extension's label, then its sub-blocks
        while (i < gif.size() && gif[i] != 0) i += size_t(gif[i]) + 1;
        ++i;
    }
    return 0;
}

// A GIF's logical screen; an axis of which the screen says 0 is as wide as the first
// image reaches, its offset and size, which is the canvas the decoder makes.
TJpegSize GifSize(std::span<const uint8_t> gif) {
    if (gif.size() < 13) return {};
    TJpegSize size{Le16(gif, 6), Le16(gif, 8)};
    if (size.Width != 0 && size.Height != 0) return size;
    const size_t image = FirstGifImage(gif);
    if (image == 0) return {};
    const uint32_t reachX = uint32_t(Le16(gif, image + 1)) + Le16(gif, image + 5);
    const uint32_t reachY = uint32_t(Le16(gif, image + 3)) + Le16(gif, image + 7);
    if (size.Width == 0) size.Width = reachX > 0xFFFF ? 0 : uint16_t(reachX);
    if (size.Height == 0) size.Height = reachY > 0xFFFF ? 0 : uint16_t(reachY);
    return size.Width && size.Height ? size : TJpegSize{};
}

}  // namespace

TDefineBitsJpeg ReadDefineBitsJpeg(const TTag& tag) {
    const std::string what = TagName(tag.Code);
    TDefineBitsJpeg b;
    b.Version = VersionOf(tag);
    TByteReader r(tag.Body, what);
    b.Id = r.U16();
    if (b.Version == 3) {
        const uint32_t imageBytes = r.U32();
        if (imageBytes > r.Remaining()) {
            throw TSwfError(what + ": image data of " + std::to_string(imageBytes) + " bytes runs past the tag's " +
                            std::to_string(r.Remaining()));
        }
        b.ImageData = tag.Body.Sub(r.Position(), imageBytes);
        b.AlphaData = tag.Body.Sub(r.Position() + imageBytes, r.Remaining() - imageBytes);
    } else {
        b.ImageData = tag.Body.Sub(r.Position(), r.Remaining());
    }
    return b;
}

TTag WriteDefineBitsJpeg(const TDefineBitsJpeg& b) {
    TByteWriter w;
    w.U16(b.Id);
    if (b.Version == 3) w.U32(uint32_t(b.ImageData.size()));
    w.Bytes(b.ImageData);
    if (b.Version == 3) w.Bytes(b.AlphaData);
    return TTag{uint16_t(CodeOf(b.Version)), TTagBody(w.Take())};
}

TTag WriteJpegTables(std::vector<uint8_t> tables) {
    return TTag{uint16_t(TagCode::JpegTables), TTagBody(std::move(tables))};
}

TJpegPayload PayloadKind(std::span<const uint8_t> image) {
    static constexpr uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto startsWith = [&](std::span<const uint8_t> prefix) {
        return image.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), image.begin());
    };
    if (startsWith(png)) return TJpegPayload::Png;
    static constexpr uint8_t gif[] = {'G', 'I', 'F', '8'};
    if (startsWith(gif)) return TJpegPayload::Gif;
    if (image.size() >= 2 && image[0] == 0xFF && (image[1] == 0xD8 || image[1] == 0xD9)) return TJpegPayload::Jpeg;
    return TJpegPayload::Unknown;
}

TJpegSize JpegFrameSize(std::span<const uint8_t> jpeg) {
    size_t i = 0;
    const size_t n = jpeg.size();
    while (i + 1 < n) {
        if (jpeg[i] != 0xFF) {
            ++i;  // entropy-coded data after a scan header, or damage: look for the next marker
            continue;
        }
        const uint8_t marker = jpeg[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0x00 || Standalone(marker)) continue;  // stuffed byte or no length
        if (i + 2 > n) break;
        const size_t length = size_t(jpeg[i]) << 8 | jpeg[i + 1];
        if (length < 2) break;
        if (FrameHeader(marker)) {
            if (length < 7 || i + 7 > n) break;
            return TJpegSize{uint16_t(jpeg[i + 5] << 8 | jpeg[i + 6]), uint16_t(jpeg[i + 3] << 8 | jpeg[i + 4])};
        }
        i += length;
    }
    return {};
}

TJpegSize ImageDataSize(std::span<const uint8_t> image) {
    switch (PayloadKind(image)) {
    case TJpegPayload::Png: {
        // The signature, then IHDR's length and type, then its width and height.
        if (image.size() < 24) return {};
        auto be32 = [&](size_t at) {
            return uint32_t(image[at]) << 24 | uint32_t(image[at + 1]) << 16 | uint32_t(image[at + 2]) << 8 | image[at + 3];
        };
        const uint32_t width = be32(16), height = be32(20);
        if (width > 0xFFFF || height > 0xFFFF) return {};
        return TJpegSize{uint16_t(width), uint16_t(height)};
    }
    case TJpegPayload::Gif: return GifSize(image);
    default: return JpegFrameSize(image);
    }
}

}  // namespace quorlin::swf
