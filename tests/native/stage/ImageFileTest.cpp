// PNG and GIF files as a JPEG bitmap tag may carry them, decoded by our own readers: each
// PNG colour type and depth, the five row filters, Adam7, tRNS transparency; GIF's LZW
// with its growing codes, interlacing, local tables and the transparent index; damage of
// each kind an error, never a crash.

#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "player/stage/GifImage.h"
#include "player/stage/PngImage.h"
#include "player/swf/BitsJpeg.h"

using namespace quorlin::render;

namespace {

constexpr size_t kPlenty = size_t(64) << 20;
constexpr int kWidth = 13, kHeight = 11;  // odd, so Adam7's passes and packed rows end part way

// ---- PNG files, written by libpng from samples we choose ----

struct TPngLayout {
    int ColourType, Depth;
    bool Interlaced = false;
    int Filter = PNG_ALL_FILTERS;
    std::vector<png_color> Palette = {};
    std::vector<uint8_t> Transparency = {};  // tRNS as stored
};

int ChannelsOf(int colourType) {
    return std::map<int, int>{{0, 1}, {2, 3}, {3, 1}, {4, 2}, {6, 4}}.at(colourType);
}

// Sample c of pixel (x, y) at the depth: a pattern that changes along rows and columns,
// so that each filter has work.
uint32_t SampleAt(int x, int y, int c, int depth) {
    return uint32_t(x * 37 + y * 91 + c * 53 + x * y * 7) & ((1u << depth) - 1);
}

std::vector<uint8_t> WritePng(const TPngLayout& s) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the file";
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t n) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, kWidth, kHeight, s.Depth, s.ColourType,
                 s.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, s.Filter);
    if (!s.Palette.empty()) png_set_PLTE(png, info, s.Palette.data(), int(s.Palette.size()));
    png_color_16 key{};
    if (!s.Transparency.empty()) {
        const auto& t = s.Transparency;
        if (s.ColourType == PNG_COLOR_TYPE_GRAY) key.gray = png_uint_16(t[0] << 8 | t[1]);
        if (s.ColourType == PNG_COLOR_TYPE_RGB) {
            key.red = png_uint_16(t[0] << 8 | t[1]);
            key.green = png_uint_16(t[2] << 8 | t[3]);
            key.blue = png_uint_16(t[4] << 8 | t[5]);
        }
        const bool palette = s.ColourType == PNG_COLOR_TYPE_PALETTE;
        png_set_tRNS(png, info, palette ? t.data() : nullptr, palette ? int(t.size()) : 1, &key);
    }
    png_write_info(png, info);
    if (s.Depth < 8) png_set_packing(png);  // one sample a byte in, packed on the way out
    const int channels = ChannelsOf(s.ColourType), bytes = s.Depth == 16 ? 2 : 1;
    std::vector<std::vector<uint8_t>> rows(kHeight, std::vector<uint8_t>(size_t(kWidth * channels * bytes)));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < channels; ++c) {
                const uint32_t v = SampleAt(x, y, c, s.Depth);
                uint8_t* at = &rows[size_t(y)][size_t((x * channels + c) * bytes)];
                if (bytes == 2) {
                    at[0] = uint8_t(v >> 8);
                    at[1] = uint8_t(v);
                } else {
                    at[0] = uint8_t(v);
                }
            }
        pointers.push_back(rows[size_t(y)].data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The colour a pixel of the layout stands for, from the PNG format's own rules.
TColor Expected(const TPngLayout& s, int x, int y) {
    auto sample = [&](int c) { return SampleAt(x, y, c, s.Depth); };
    auto byte = [&](uint32_t v) { return uint8_t(s.Depth == 16 ? v >> 8 : v * 255 / ((1u << s.Depth) - 1)); };
    const auto& t = s.Transparency;
    auto word = [&](size_t i) { return uint32_t(t[i] << 8 | t[i + 1]); };
    switch (s.ColourType) {
    case PNG_COLOR_TYPE_PALETTE: {
        const uint32_t i = sample(0);
        const png_color& p = s.Palette[i];
        return TColor{p.red, p.green, p.blue, i < t.size() ? t[i] : uint8_t(255)};
    }
    case PNG_COLOR_TYPE_GRAY: {
        const uint8_t v = byte(sample(0));
        return TColor{v, v, v, uint8_t(!t.empty() && sample(0) == word(0) ? 0 : 255)};
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA: return TColor{byte(sample(0)), byte(sample(0)), byte(sample(0)), byte(sample(1))};
    case PNG_COLOR_TYPE_RGB: {
        const bool clear = !t.empty() && sample(0) == word(0) && sample(1) == word(2) && sample(2) == word(4);
        return TColor{byte(sample(0)), byte(sample(1)), byte(sample(2)), uint8_t(clear ? 0 : 255)};
    }
    default: return TColor{byte(sample(0)), byte(sample(1)), byte(sample(2)), byte(sample(3))};
    }
}

// The transparent key: the sample triple of pixel (2, 3), so that at least one pixel matches.
std::vector<uint8_t> KeyOf(int channels, int depth) {
    std::vector<uint8_t> key;
    for (int c = 0; c < channels; ++c) {
        const uint32_t v = SampleAt(2, 3, c, depth);
        key.push_back(uint8_t(v >> 8));
        key.push_back(uint8_t(v));
    }
    return key;
}

TEST(PngImage, EachColourTypeDepthAndFilterDecodes) {
    std::vector<png_color> palette;
    for (int i = 0; i < 16; ++i) palette.push_back(png_color{uint8_t(i * 16), uint8_t(255 - i * 9), uint8_t(i * 5)});
    const struct {
        const char* Name;
        TPngLayout Layout;
    } cases[] = {
        {"RGBA, no filter", {6, 8, false, PNG_FILTER_NONE}},
        {"RGBA, sub", {6, 8, false, PNG_FILTER_SUB}},
        {"RGBA, up", {6, 8, false, PNG_FILTER_UP}},
        {"RGBA, average", {6, 8, false, PNG_FILTER_AVG}},
        {"RGBA, Paeth", {6, 8, false, PNG_FILTER_PAETH}},
        {"RGBA, 16 bits", {6, 16, false, PNG_FILTER_PAETH}},
        {"RGB with a transparent key", {2, 8, false, PNG_ALL_FILTERS, {}, KeyOf(3, 8)}},
        {"RGB, 16 bits, interlaced", {2, 16, true, PNG_FILTER_AVG}},
        {"grey, 1 bit", {0, 1, false, PNG_FILTER_SUB}},
        {"grey, 4 bits with a transparent level", {0, 4, false, PNG_ALL_FILTERS, {}, KeyOf(1, 4)}},
        {"grey, 16 bits", {0, 16, false, PNG_FILTER_UP}},
        {"grey and alpha", {4, 8, false, PNG_FILTER_PAETH}},
        {"palette, 2 bits, part transparent", {3, 2, false, PNG_FILTER_NONE, {palette.begin(), palette.begin() + 4}, {0, 128}}},
        {"palette, 4 bits, interlaced", {3, 4, true, PNG_ALL_FILTERS, palette}},
        {"RGBA, interlaced", {6, 8, true, PNG_ALL_FILTERS}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<uint8_t> file = WritePng(c.Layout);
        const auto pixmap = DecodePng(file, kPlenty);
        ASSERT_EQ(pixmap->Width(), kWidth);
        ASSERT_EQ(pixmap->Height(), kHeight);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t want = PackPremultiplied(Expected(c.Layout, x, y));
                if (pixmap->Pixel(x, y) != want && wrong++ < 3)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << pixmap->Pixel(x, y) << " not " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PngImage, DamageIsAnErrorThatSaysWhat) {
    const std::vector<uint8_t> good = WritePng({6, 8});
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> f = good;
        f[at] = value;
        return f;
    };
    std::vector<uint8_t> noData(good.begin(), good.begin() + 33);  // signature and IHDR
    const struct {
        const char* Name;
        std::vector<uint8_t> File;
        const char* Reason;
    } cases[] = {
        {"no signature", {1, 2, 3}, "no PNG signature"},
        {"cut inside IHDR", std::vector<uint8_t>(good.begin(), good.begin() + 18), "cut short"},
        {"cut inside the image data", std::vector<uint8_t>(good.begin(), good.end() - 30), "past the end"},
        {"no image data", noData, "no image data"},
        {"colour type 5", with(25, 5), "colour type 5"},
        {"bit depth 3", with(24, 3), "bit depth 3"},
        {"interlace method 2", with(28, 2), "interlace method 2"},
        {"too wide for memory", with(16, 0x7F), "past the memory"},
        {"a chunk length past the file", with(33, 0x7F), "past the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            DecodePng(c.File, kPlenty);
            ADD_FAILURE() << "decoded";
        } catch (const RenderError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(DecodePng(good, kWidth * kHeight * 4 - 1), RenderError);
    EXPECT_NO_THROW(DecodePng(good, kWidth * kHeight * 4));
}

// ---- GIF files, written by a small LZW encoder of the format's own description ----

// Codes packed low bit first, each of the width the decoder will be reading at.
class TCodeWriter {
public:
    void Put(uint32_t code, int width) {
        FBits |= uint64_t(code) << FCount;
        FCount += width;
        while (FCount >= 8) {
            FBytes.push_back(uint8_t(FBits));
            FBits >>= 8;
            FCount -= 8;
        }
    }
    std::vector<uint8_t> Take() {
        if (FCount) FBytes.push_back(uint8_t(FBits));
        return std::move(FBytes);
    }

private:
    std::vector<uint8_t> FBytes;
    uint64_t FBits = 0;
    int FCount = 0;
};

// A greedy LZW encoder that clears its table when it fills, as GIF writers do: the table
// maps a string's code and one more index to the longer string's code.
std::vector<uint8_t> Lzw(const std::vector<uint8_t>& indices, int minCodeSize) {
    const uint32_t clear = 1u << minCodeSize;
    TCodeWriter w;
    std::map<std::pair<uint32_t, uint8_t>, uint32_t> table;
    uint32_t next = clear + 2;
    int width = minCodeSize + 1;
    w.Put(clear, width);
    int64_t run = -1;  // the code of the string matched so far
    for (uint8_t i : indices) {
        if (run < 0) {
            run = i;
            continue;
        }
        if (auto found = table.find({uint32_t(run), i}); found != table.end()) {
            run = found->second;
            continue;
        }
        w.Put(uint32_t(run), width);
        if (next < 4096) {
            table[{uint32_t(run), i}] = next++;
            if (next > (1u << width) && width < 12) ++width;
        } else {
            w.Put(clear, width);
            table.clear();
            next = clear + 2;
            width = minCodeSize + 1;
        }
        run = i;
    }
    if (run >= 0) w.Put(uint32_t(run), width);
    w.Put(clear + 1, width);
    return w.Take();
}

std::vector<uint8_t> SubBlocks(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t n = std::min<size_t>(255, data.size() - i);
        out.push_back(uint8_t(n));
        out.insert(out.end(), data.begin() + long(i), data.begin() + long(i + n));
    }
    out.push_back(0);
    return out;
}

void Le16(std::vector<uint8_t>& out, int v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

struct TGifLayout {
    int ScreenWidth, ScreenHeight, Left, Top, Width, Height;
    bool Interlaced = false, LocalTable = false;
    int Transparent = -1;
};

// A 256 colour table: index i is (i, 255 - i, i * 3).
TColor TableColour(int i) { return TColor{uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 255}; }

// The index of image pixel (x, y): a noisy pattern over all 256, so codes grow to 12 bits
// and the table fills and clears.
uint8_t IndexAt(int x, int y) { return uint8_t((x * 7 + y * 13 + (x * y) % 5) % 256); }

std::vector<uint8_t> WriteGif(const TGifLayout& s) {
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Le16(out, s.ScreenWidth);
    Le16(out, s.ScreenHeight);
    std::vector<uint8_t> table;
    for (int i = 0; i < 256; ++i) {
        const TColor c = TableColour(i);
        table.insert(table.end(), {c.R, c.G, c.B});
    }
    out.insert(out.end(), {uint8_t(s.LocalTable ? 0x00 : 0x87), 0, 0});
    if (!s.LocalTable) out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), {0x21, 0xFE, 3, 'h', 'i', '!', 0});  // a comment to walk over
    if (s.Transparent >= 0) out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(s.Transparent), 0});
    out.push_back(0x2C);
    for (int v : {s.Left, s.Top, s.Width, s.Height}) Le16(out, v);
    out.push_back(uint8_t((s.LocalTable ? 0x87 : 0) | (s.Interlaced ? 0x40 : 0)));
    if (s.LocalTable) out.insert(out.end(), table.begin(), table.end());
    std::vector<int> rows;
    if (s.Interlaced) {
        for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < s.Height; y += step) rows.push_back(y);
    } else {
        for (int y = 0; y < s.Height; ++y) rows.push_back(y);
    }
    std::vector<uint8_t> indices;
    for (int y : rows)
        for (int x = 0; x < s.Width; ++x) indices.push_back(IndexAt(x, y));
    out.push_back(8);
    const std::vector<uint8_t> blocks = SubBlocks(Lzw(indices, 8));
    out.insert(out.end(), blocks.begin(), blocks.end());
    // A second frame, which a bitmap does not show.
    out.insert(out.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 8, 2, 0x00, 0x01, 0, 0x3B});
    return out;
}

TEST(GifImage, TheFirstFrameDecodesOnItsCanvas) {
    const struct {
        const char* Name;
        TGifLayout Layout;
    } cases[] = {
        {"whole screen", {90, 70, 0, 0, 90, 70}},
        {"interlaced", {90, 70, 0, 0, 90, 70, true}},
        {"local table, transparent index", {90, 70, 0, 0, 90, 70, false, true, 20}},
        {"placed inside a larger screen", {40, 30, 5, 7, 20, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TGifLayout& s = c.Layout;
        const auto pixmap = DecodeGif(WriteGif(s), kPlenty);
        ASSERT_EQ(pixmap->Width(), s.ScreenWidth);
        ASSERT_EQ(pixmap->Height(), s.ScreenHeight);
        int wrong = 0;
        for (int y = 0; y < s.ScreenHeight; ++y)
            for (int x = 0; x < s.ScreenWidth; ++x) {
                const bool inside = x >= s.Left && x < s.Left + s.Width && y >= s.Top && y < s.Top + s.Height;
                const int index = inside ? IndexAt(x - s.Left, y - s.Top) : -1;
                const uint32_t want = index < 0 || index == s.Transparent ? 0 : PackPremultiplied(TableColour(index));
                if (pixmap->Pixel(x, y) != want && wrong++ < 3)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << pixmap->Pixel(x, y) << " not " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// The size a bitmap reports at load is the size its pixels decode to, also where the
// logical screen leaves an axis at 0 and the image's place and size give the canvas.
TEST(GifImage, TheSizeAtLoadIsTheDecodedSize) {
    const struct {
        const char* Name;
        TGifLayout Layout;
        int Width, Height;
    } cases[] = {
        {"screen given", {40, 30, 5, 7, 20, 12}, 40, 30},
        {"screen 0 x 0", {0, 0, 0, 0, 20, 12}, 20, 12},
        {"screen 0 x 0, image placed", {0, 0, 5, 7, 20, 12}, 25, 19},
        {"screen without width", {0, 30, 3, 0, 20, 12}, 23, 30},
        {"local table only", {0, 0, 0, 0, 9, 4, false, true}, 9, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<uint8_t> file = WriteGif(c.Layout);
        const quorlin::swf::TJpegSize size = quorlin::swf::ImageDataSize(file);
        EXPECT_EQ(size.Width, c.Width);
        EXPECT_EQ(size.Height, c.Height);
        const auto pixmap = DecodeGif(file, kPlenty);
        EXPECT_EQ(pixmap->Width(), size.Width);
        EXPECT_EQ(pixmap->Height(), size.Height);
    }
    // No image before the file ends: no size, as there are no pixels.
    std::vector<uint8_t> noImage = WriteGif({0, 0, 0, 0, 4, 4});
    noImage.resize(13 + 3 * 256 + 7);
    EXPECT_EQ(quorlin::swf::ImageDataSize(noImage).Width, 0);
}

TEST(GifImage, DamageIsAnErrorOrAPartPicture) {
    const std::vector<uint8_t> good = WriteGif({16, 16, 0, 0, 16, 16});
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> f = good;
        f[at] = value;
        return f;
    };
    const size_t image = 13 + 768 + 7;  // header, global table and comment: the image descriptor
    const struct {
        const char* Name;
        std::vector<uint8_t> File;
        const char* Reason;
    } cases[] = {
        {"no signature", {'G', 'I', 'F', '9', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "no GIF signature"},
        {"cut in the colour table", std::vector<uint8_t>(good.begin(), good.begin() + 100), "ends early"},
        {"trailer before any image", {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}, "no image"},
        {"an unknown block", with(image, 0x55), "unknown block"},
        {"no colour table",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B},
         "no colour table"},
        {"LZW code size 12", with(image + 10, 12), "LZW code size"},
        {"a code past the table", with(image + 12, 0xFF), "past the string table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            DecodeGif(c.File, kPlenty);
            ADD_FAILURE() << "decoded";
        } catch (const RenderError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
        }
    }
    // Data cut off part way draws the pixels it has and leaves the rest clear.
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(image + 11 + 40));
    const auto part = DecodeGif(cut, kPlenty);
    EXPECT_EQ(part->Pixel(0, 0), PackPremultiplied(TableColour(IndexAt(0, 0))));
    EXPECT_EQ(part->Pixel(15, 15), 0u);
    EXPECT_THROW(DecodeGif(good, 16 * 16 * 4 - 1), RenderError);
}

}  // namespace
