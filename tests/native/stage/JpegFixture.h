#pragma once
// JPEG streams made by libjpeg for the tests: whole images, and the tables-only and
// abbreviated image streams that a DefineBits and the movie's JPEGTables split between them.

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace quorlin::render::testing {

// An RGB picture, three bytes a pixel, row by row.
struct TRgbImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;
    const uint8_t* At(int x, int y) const { return Rgb.data() + (size_t(y) * Width + x) * 3; }
};

// Four flat quadrants (red, green, blue, white): flat areas survive JPEG nearly unchanged.
inline TRgbImage Quadrants(int width, int height) {
    TRgbImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    static constexpr uint8_t colours[4][3] = {{220, 30, 30}, {30, 200, 40}, {40, 50, 210}, {250, 250, 250}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* c = colours[(y >= height / 2) * 2 + (x >= width / 2)];
            std::copy(c, c + 3, image.Rgb.begin() + (size_t(y) * width + x) * 3);
        }
    return image;
}

struct TJpegParts {
    std::vector<uint8_t> Tables;  // a tables-only stream
    std::vector<uint8_t> Image;   // the image without the tables
};

// One image per encoder: libjpeg keeps settings such as progression from one to the next.
class TJpegEncoder {
public:
    TJpegEncoder() {
        FInfo.err = jpeg_std_error(&FErrors);
        FErrors.error_exit = [](j_common_ptr) { throw std::runtime_error("libjpeg failed to encode the test image"); };
        jpeg_create_compress(&FInfo);
    }
    ~TJpegEncoder() { jpeg_destroy_compress(&FInfo); }

    // A whole baseline (or progressive) image.
    std::vector<uint8_t> Encode(const TRgbImage& image, bool progressive = false) {
        Setup(image);
        if (progressive) jpeg_simple_progression(&FInfo);
        return Compress(image, TRUE);
    }

    // The same image as tables and an abbreviated image stream.
    TJpegParts EncodeSplit(const TRgbImage& image) {
        Setup(image);
        TJpegParts parts;
        unsigned char* out = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&FInfo, &out, &size);
        jpeg_write_tables(&FInfo);
        parts.Tables.assign(out, out + size);
        std::free(out);
        parts.Image = Compress(image, FALSE);
        return parts;
    }

private:
    void Setup(const TRgbImage& image) {
        FInfo.image_width = JDIMENSION(image.Width);
        FInfo.image_height = JDIMENSION(image.Height);
        FInfo.input_components = 3;
        FInfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&FInfo);
        jpeg_set_quality(&FInfo, 95, TRUE);
        // Colour at full resolution, so that flat quadrants keep their colours to the edge.
        for (int i = 0; i < FInfo.num_components; ++i) FInfo.comp_info[i].h_samp_factor = FInfo.comp_info[i].v_samp_factor = 1;
    }

    std::vector<uint8_t> Compress(const TRgbImage& image, boolean allTables) {
        unsigned char* out = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&FInfo, &out, &size);
        jpeg_start_compress(&FInfo, allTables);
        while (FInfo.next_scanline < FInfo.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(image.At(0, int(FInfo.next_scanline)));
            jpeg_write_scanlines(&FInfo, &row, 1);
        }
        jpeg_finish_compress(&FInfo);
        std::vector<uint8_t> bytes(out, out + size);
        std::free(out);
        return bytes;
    }

    jpeg_compress_struct FInfo{};
    jpeg_error_mgr FErrors{};
};

}  // namespace quorlin::render::testing
