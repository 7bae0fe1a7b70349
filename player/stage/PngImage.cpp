#include "player/stage/PngImage.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "player/swf/SwfError.h"
#include "player/swf/Zlib.h"

namespace quorlin::render {

namespace {

enum TColorType : uint8_t { Grey = 0, Truecolour = 2, Indexed = 3, GreyAlpha = 4, TruecolourAlpha = 6 };

struct THeader {
    uint32_t Width = 0, Height = 0;
    uint8_t Depth = 0, ColourType = 0;
    bool Interlaced = false;
};

struct TChunks {
    THeader Header;
    std::vector<TColor> Palette;
    std::span<const uint8_t> Transparency;  // tRNS as stored
    std::vector<uint8_t> Data;              // the IDAT chunks joined
};

[[noreturn]] void Fail(const std::string& why) { throw RenderError("PNG image: " + why); }

uint32_t Be32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

int Channels(uint8_t colourType) {
    switch (colourType) {
    case Grey: case Indexed: return 1;
    case GreyAlpha: return 2;
    case Truecolour: return 3;
    case TruecolourAlpha: return 4;
    default: return 0;
    }
}

bool DepthAllowed(uint8_t colourType, uint8_t depth) {
    switch (colourType) {
    case Grey: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case Indexed: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    default: return depth == 8 || depth == 16;
    }
}

THeader ReadHeader(std::span<const uint8_t> d) {
    if (d.size() != 13) Fail("IHDR is " + std::to_string(d.size()) + " bytes, not 13");
    THeader h;
    h.Width = Be32(d, 0);
    h.Height = Be32(d, 4);
    h.Depth = d[8];
    h.ColourType = d[9];
    if (h.Width == 0 || h.Height == 0) Fail("no pixels");
    if (!Channels(h.ColourType)) Fail("unknown colour type " + std::to_string(h.ColourType));
    if (!DepthAllowed(h.ColourType, h.Depth))
        Fail("bit depth " + std::to_string(h.Depth) + " with colour type " + std::to_string(h.ColourType));
    if (d[10] != 0 || d[11] != 0) Fail("unknown compression or filter method");
    if (d[12] > 1) Fail("unknown interlace method " + std::to_string(d[12]));
    h.Interlaced = d[12] == 1;
    return h;
}

TChunks ReadChunks(std::span<const uint8_t> file) {
    TChunks c;
    bool header = false;
    for (size_t at = 8; at < file.size();) {
        if (file.size() - at < 12) Fail("a chunk is cut short");
        const uint32_t length = Be32(file, at);
        if (length > file.size() - at - 12) Fail("a chunk runs past the end of the file");
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const std::span<const uint8_t> data = file.subspan(at + 8, length);
        at += 12 + size_t(length);
        if (!header && type != "IHDR") Fail("the file does not start with IHDR");
        if (type == "IHDR") {
            if (header) Fail("a second IHDR");
            c.Header = ReadHeader(data);
            header = true;
        } else if (type == "PLTE") {
            if (data.size() % 3 || data.empty() || data.size() > 256 * 3) Fail("a palette of " + std::to_string(data.size()) + " bytes");
            for (size_t i = 0; i < data.size(); i += 3) c.Palette.push_back(TColor{data[i], data[i + 1], data[i + 2], 255});
        } else if (type == "tRNS") {
            c.Transparency = data;
        } else if (type == "IDAT") {
            c.Data.insert(c.Data.end(), data.begin(), data.end());
        } else if (type == "IEND") {
            break;
        } else if (!(type[0] & 0x20)) {
            // A critical chunk we do not know changes how the image reads: drawing it anyway
            // would draw something else.
            Fail("unknown critical chunk " + type);
        }
    }
    if (!header) Fail("no IHDR");
    if (c.Data.empty()) Fail("no image data");
    if (c.Header.ColourType == Indexed && c.Palette.empty()) Fail("a palette image without a palette");
    return c;
}

// The sub-images an image is stored as: the whole for a plain image, seven for Adam7.
struct TPass {
    uint32_t X0, Y0, Dx, Dy;
};
constexpr std::array<TPass, 7> kAdam7 = {{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};

uint32_t Span(uint32_t size, uint32_t start, uint32_t step) { return size > start ? (size - start + step - 1) / step : 0; }

size_t RowBytes(uint32_t width, int bitsPerPixel) { return (size_t(width) * size_t(bitsPerPixel) + 7) / 8; }

uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Undoes one row's filter in place; prior is the row above, already unfiltered, or zeros.
void Unfilter(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t bytes, size_t step) {
    for (size_t i = 0; i < bytes; ++i) {
        const int left = i >= step ? row[i - step] : 0, up = prior[i], upLeft = i >= step ? prior[i - step] : 0;
        switch (filter) {
        case 0: break;
        case 1: row[i] = uint8_t(row[i] + left); break;
        case 2: row[i] = uint8_t(row[i] + up); break;
        case 3: row[i] = uint8_t(row[i] + (left + up) / 2); break;
        case 4: row[i] = uint8_t(row[i] + Paeth(left, up, upLeft)); break;
        default: Fail("unknown row filter " + std::to_string(filter));
        }
    }
}

// Reads the samples of an unfiltered row and turns them into colours.
class TPixelReader {
public:
    explicit TPixelReader(const TChunks& c)
        : FHeader(c.Header), FChannels(Channels(c.Header.ColourType)), FPalette(c.Palette) {
        const auto& t = c.Transparency;
        if (FHeader.ColourType == Indexed) {
            for (size_t i = 0; i < t.size() && i < FPalette.size(); ++i) FPalette[i].A = t[i];
        } else if (FHeader.ColourType == Grey && t.size() >= 2) {
            FKey = {uint32_t(t[0] << 8 | t[1])};
            FKeyed = true;
        } else if (FHeader.ColourType == Truecolour && t.size() >= 6) {
            FKey = {uint32_t(t[0] << 8 | t[1]), uint32_t(t[2] << 8 | t[3]), uint32_t(t[4] << 8 | t[5])};
            FKeyed = true;
        }
    }

    TColor At(const uint8_t* row, uint32_t x) const {
        std::array<uint32_t, 4> s{};
        for (int i = 0; i < FChannels; ++i) s[size_t(i)] = Sample(row, size_t(x) * FChannels + i);
        switch (FHeader.ColourType) {
        case Indexed:
            // An index past the palette names no colour; it draws as nothing.
            return s[0] < FPalette.size() ? FPalette[s[0]] : TColor{0, 0, 0, 0};
        case Grey: {
            const uint8_t v = Byte(s[0]);
            return TColor{v, v, v, uint8_t(FKeyed && s[0] == FKey[0] ? 0 : 255)};
        }
        case GreyAlpha: return TColor{Byte(s[0]), Byte(s[0]), Byte(s[0]), Byte(s[1])};
        case Truecolour: {
            const bool clear = FKeyed && s[0] == FKey[0] && s[1] == FKey[1] && s[2] == FKey[2];
            return TColor{Byte(s[0]), Byte(s[1]), Byte(s[2]), uint8_t(clear ? 0 : 255)};
        }
        default: return TColor{Byte(s[0]), Byte(s[1]), Byte(s[2]), Byte(s[3])};
        }
    }

private:
    // The i-th sample of the row at its full depth.
    uint32_t Sample(const uint8_t* row, size_t i) const {
        const uint8_t d = FHeader.Depth;
        if (d == 8) return row[i];
        if (d == 16) return uint32_t(row[2 * i] << 8 | row[2 * i + 1]);
        const size_t bit = i * d;
        return uint32_t(row[bit / 8] >> (8 - d - bit % 8)) & ((1u << d) - 1);
    }
    // A sample to 8 bits: a palette index stays as it is, grey levels spread over 0..255.
    uint8_t Byte(uint32_t s) const {
        const uint8_t d = FHeader.Depth;
        if (d == 16) return uint8_t(s >> 8);
        if (d == 8 || FHeader.ColourType == Indexed) return uint8_t(s);
        return uint8_t(s * 255 / ((1u << d) - 1));
    }

    const THeader& FHeader;
    int FChannels;
    std::vector<TColor> FPalette;
    std::array<uint32_t, 3> FKey{};
    bool FKeyed = false;
};

}  // namespace

std::unique_ptr<TPixmap> DecodePng(std::span<const uint8_t> file, size_t maxBytes) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (file.size() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), file.begin()))
        Fail("no PNG signature");
    const TChunks chunks = ReadChunks(file);
    const THeader& h = chunks.Header;
    if (h.Width > uint32_t(TPixmap::kMaxWidth) || h.Height > uint32_t(TPixmap::kMaxHeight) ||
        size_t(h.Width) * h.Height * 4 > maxBytes)
        Fail(std::to_string(h.Width) + " x " + std::to_string(h.Height) + " pixels is past the memory for bitmaps");

    const int bitsPerPixel = Channels(h.ColourType) * h.Depth;
    const size_t step = size_t(std::max(1, bitsPerPixel / 8));
    std::vector<TPass> passes = {TPass{0, 0, 1, 1}};
    if (h.Interlaced) passes.assign(kAdam7.begin(), kAdam7.end());
    size_t expected = 0;
    for (const TPass& p : passes) {
        const uint32_t w = Span(h.Width, p.X0, p.Dx), rows = Span(h.Height, p.Y0, p.Dy);
        if (w && rows) expected += size_t(rows) * (1 + RowBytes(w, bitsPerPixel));
    }
    std::vector<uint8_t> data;
    try {
        data = swf::Inflate(chunks.Data, expected, "PNG image data");
    } catch (const swf::TSwfError& e) {
        Fail(e.what());
    }

    auto pixmap = std::make_unique<TPixmap>(int32_t(h.Width), int32_t(h.Height));
    const TPixelReader reader(chunks);
    size_t at = 0;
    for (const TPass& p : passes) {
        const uint32_t w = Span(h.Width, p.X0, p.Dx), rows = Span(h.Height, p.Y0, p.Dy);
        if (!w || !rows) continue;
        const size_t bytes = RowBytes(w, bitsPerPixel);
        std::vector<uint8_t> prior(bytes, 0);
        for (uint32_t r = 0; r < rows; ++r) {
            uint8_t* row = &data[at + 1];
            Unfilter(data[at], row, prior.data(), bytes, step);
            const int32_t y = int32_t(p.Y0 + r * p.Dy);
            for (uint32_t i = 0; i < w; ++i)
                pixmap->SetPixel(int32_t(p.X0 + i * p.Dx), y, PackPremultiplied(reader.At(row, i)));
            prior.assign(row, row + bytes);
            at += 1 + bytes;
        }
    }
    return pixmap;
}

}  // namespace quorlin::render
