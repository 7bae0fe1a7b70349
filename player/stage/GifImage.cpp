#include "player/stage/GifImage.h"

#include <array>
#include <string>
#include <vector>

namespace quorlin::render {

namespace {

[[noreturn]] void Fail(const std::string& why) { throw RenderError("GIF image: " + why); }

class TGifReader {
public:
    explicit TGifReader(std::span<const uint8_t> file) : FFile(file) {}

    bool AtEnd() const { return FAt >= FFile.size(); }
    uint8_t U8() {
        if (AtEnd()) Fail("the file ends early");
        return FFile[FAt++];
    }
    uint16_t U16() {
        const uint8_t low = U8();
        return uint16_t(low | U8() << 8);
    }
    std::span<const uint8_t> Bytes(size_t n) {
        if (FFile.size() - FAt < n) Fail("the file ends early");
        const auto out = FFile.subspan(FAt, n);
        FAt += n;
        return out;
    }
    // The data of a run of sub-blocks up to its empty terminator. A run cut off by the end
    // of the file gives what it has.
    std::vector<uint8_t> SubBlocks() {
        std::vector<uint8_t> out;
        while (!AtEnd()) {
            const uint8_t size = FFile[FAt++];
            if (size == 0) break;
            const size_t n = std::min<size_t>(size, FFile.size() - FAt);
            out.insert(out.end(), FFile.begin() + long(FAt), FFile.begin() + long(FAt + n));
            FAt += n;
        }
        return out;
    }

private:
    std::span<const uint8_t> FFile;
    size_t FAt = 0;
};

std::vector<TColor> ReadColourTable(TGifReader& r, uint8_t flags) {
    std::vector<TColor> table(size_t(2) << (flags & 7));
    const auto bytes = r.Bytes(table.size() * 3);
    for (size_t i = 0; i < table.size(); ++i) table[i] = TColor{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2], 255};
    return table;
}

// The variable-width LZW of GIF: codes read low bit first, a clear code that restarts the
// table, an end code, and codes that grow a bit each time the table fills their width, to
// 12 bits. Fills out with colour indices until it is full or the codes run out.
void DecodeLzw(const std::vector<uint8_t>& data, int minCodeSize, std::vector<uint8_t>& out, size_t& count) {
    constexpr int kMaxCodes = 4096;
    const int clear = 1 << minCodeSize, end = clear + 1;
    std::array<uint16_t, kMaxCodes> prefix{};
    std::array<uint8_t, kMaxCodes> suffix{};
    for (int i = 0; i < clear; ++i) suffix[size_t(i)] = uint8_t(i);
    std::array<uint8_t, kMaxCodes + 1> stack{};
    int width = minCodeSize + 1, next = clear + 2, prev = -1;
    uint32_t bits = 0;
    int bitCount = 0;
    size_t at = 0;
    uint8_t first = 0;  // the first index of the string prev stands for
    while (count < out.size()) {
        while (bitCount < width && at < data.size()) {
            bits |= uint32_t(data[at++]) << bitCount;
            bitCount += 8;
        }
        if (bitCount < width) return;
        const int code = int(bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;
        if (code == clear) {
            width = minCodeSize + 1;
            next = clear + 2;
            prev = -1;
            continue;
        }
        if (code == end) return;
        if (code > next || (code == next && prev < 0)) Fail("a code past the string table");
        // The string of the code, last index first; for the code not yet in the table, the
        // previous string and its own first index.
        size_t depth = 0;
        int c = code;
        if (code == next) {
            stack[depth++] = first;
            c = prev;
        }
        while (c >= clear) {
            stack[depth++] = suffix[size_t(c)];
            c = prefix[size_t(c)];
        }
        stack[depth++] = uint8_t(c);
        first = uint8_t(c);
        while (depth && count < out.size()) out[count++] = stack[--depth];
        if (prev >= 0 && next < kMaxCodes) {
            prefix[size_t(next)] = uint16_t(prev);
            suffix[size_t(next)] = first;
            ++next;
            if (next == (1 << width) && width < 12) ++width;
        }
        prev = code;
    }
}

// The row of the image that the i-th stored row is: in order, or in the four passes of
// an interlaced image (every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1).
std::vector<uint32_t> RowOrder(uint32_t height, bool interlaced) {
    std::vector<uint32_t> rows;
    rows.reserve(height);
    if (!interlaced) {
        for (uint32_t y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    constexpr uint32_t starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (uint32_t y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
    return rows;
}

}  // namespace

std::unique_ptr<TPixmap> DecodeGif(std::span<const uint8_t> file, size_t maxBytes) {
    TGifReader r(file);
    const auto signature = r.Bytes(6);
    const std::string version(signature.begin(), signature.end());
    if (version != "GIF87a" && version != "GIF89a") Fail("no GIF signature");
    const uint16_t screenWidth = r.U16(), screenHeight = r.U16();
    const uint8_t screenFlags = r.U8();
    r.Bytes(2);  // background index and aspect ratio: nothing the canvas uses
    std::vector<TColor> global;
    if (screenFlags & 0x80) global = ReadColourTable(r, screenFlags);

    int transparent = -1;
    for (;;) {
        if (r.AtEnd()) Fail("no image");
        const uint8_t block = r.U8();
        if (block == 0x3B) Fail("no image before the trailer");
        if (block == 0x21) {
            const uint8_t label = r.U8();
            const std::vector<uint8_t> data = r.SubBlocks();
            if (label == 0xF9 && data.size() >= 4) transparent = (data[0] & 1) ? data[3] : -1;
            continue;
        }
        if (block != 0x2C) Fail("unknown block " + std::to_string(block));

        const uint16_t left = r.U16(), top = r.U16(), width = r.U16(), height = r.U16();
        const uint8_t flags = r.U8();
        const std::vector<TColor> local = (flags & 0x80) ? ReadColourTable(r, flags) : std::vector<TColor>{};
        const std::vector<TColor>& table = local.empty() ? global : local;
        if (table.empty()) Fail("no colour table");
        const int minCodeSize = r.U8();
        if (minCodeSize < 1 || minCodeSize > 11) Fail("LZW code size " + std::to_string(minCodeSize));

        // A logical screen of no size is the image's own.
        const uint32_t canvasWidth = screenWidth ? screenWidth : uint32_t(left) + width;
        const uint32_t canvasHeight = screenHeight ? screenHeight : uint32_t(top) + height;
        if (canvasWidth == 0 || canvasHeight == 0) Fail("no pixels");
        if (canvasWidth > uint32_t(TPixmap::kMaxWidth) || canvasHeight > uint32_t(TPixmap::kMaxHeight) ||
            size_t(canvasWidth) * canvasHeight * 4 > maxBytes || size_t(width) * height * 4 > maxBytes)
            Fail(std::to_string(canvasWidth) + " x " + std::to_string(canvasHeight) +
                 " pixels is past the memory for bitmaps");

        std::vector<uint8_t> indices(size_t(width) * height);
        size_t count = 0;
        DecodeLzw(r.SubBlocks(), minCodeSize, indices, count);

        auto pixmap = std::make_unique<TPixmap>(int32_t(canvasWidth), int32_t(canvasHeight));
        const std::vector<uint32_t> rows = RowOrder(height, flags & 0x40);
        for (size_t i = 0; i < count; ++i) {
            const uint32_t x = left + uint32_t(i % width), y = top + rows[i / width];
            const uint8_t index = indices[i];
            // An index past the table, like the transparent one, draws nothing.
            if (x >= canvasWidth || y >= canvasHeight || index == transparent || index >= table.size()) continue;
            pixmap->SetPixel(int32_t(x), int32_t(y), PackPremultiplied(table[index]));
        }
        return pixmap;
    }
}

}  // namespace quorlin::render
