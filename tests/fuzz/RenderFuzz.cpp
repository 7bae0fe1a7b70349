// The renderer as the player feeds it: a shape (and a bitmap its fills may use) decoded
// from the input, placed on a 64 x 64 pixel stage, played for two frames through the
// stage renderer and drawn into a pixmap of the stage's size, the second frame moved so
// that only the difference redraws. The input:
//   byte 0     bits 0-1 the scale mode, bits 2-3 the shape tag (DefineShape 1, 2, 3, 4),
//              bit 4: a bitmap tag's body follows the shape, bits 5-6 its tag:
//              DefineBitsLossless2, DefineBitsJPEG2, DefineBitsJPEG3, DefineBitsLossless
//   bytes 1-12 the placing matrix: scale x, scale y, rotate-skew 0 and 1 (8.8 fixed),
//              translate x and y (twips), each a little-endian int16
//   bytes 13-14 the length of the shape tag's body, then that body, then the bitmap's

#include "player/stage/MoviePlayback.h"
#include "player/swf/Movie.h"
#include "player/swf/PlaceObject.h"
#include "player/swf/ShowFrame.h"

#include <exception>

using namespace quorlin;

namespace {

constexpr int32_t kStagePixels = 64;
constexpr const char* kModes[] = {"showall", "noborder", "exactfit", "noscale"};
constexpr uint16_t kShapeCodes[] = {2, 22, 32, 83};
constexpr uint16_t kBitmapCodes[] = {36, 21, 35, 20};
constexpr size_t kHeader = 15;

int16_t Int16At(const uint8_t* p) { return int16_t(p[0] | p[1] << 8); }

swf::TTag PlaceShape(uint16_t id, const swf::TMatrix& matrix, bool move) {
    swf::TPlaceObject2 place;
    place.Depth = 1;
    place.Move = move;
    if (!move) place.CharacterId = id;
    place.Matrix = matrix;
    return swf::WritePlaceObject2(place);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    const uint8_t flags = data[0];
    swf::TMatrix matrix;
    matrix.ScaleX = Int16At(data + 1) * 256;
    matrix.ScaleY = Int16At(data + 3) * 256;
    matrix.RotateSkew0 = Int16At(data + 5) * 256;
    matrix.RotateSkew1 = Int16At(data + 7) * 256;
    matrix.TranslateX = Int16At(data + 9);
    matrix.TranslateY = Int16At(data + 11);
    const size_t shapeSize = std::min<size_t>(size_t(data[13] | data[14] << 8), size - kHeader);
    const uint8_t* shape = data + kHeader;
    const uint8_t* bitmap = shape + shapeSize;

    swf::TMovie movie;
    movie.Compressed = false;
    movie.Version = 8;
    movie.Frame = {0, kStagePixels * 20, 0, kStagePixels * 20};
    movie.FrameCount = 2;
    if (flags & 0x10)
        movie.Tags.push_back({kBitmapCodes[(flags >> 5) & 3], swf::TTagBody(std::vector<uint8_t>(bitmap, data + size))});
    movie.Tags.push_back({kShapeCodes[(flags >> 2) & 3], swf::TTagBody(std::vector<uint8_t>(shape, bitmap))});
    const uint16_t id = shapeSize >= 2 ? uint16_t(shape[0] | shape[1] << 8) : 1;
    movie.Tags.push_back(PlaceShape(id, matrix, false));
    movie.Tags.push_back(swf::WriteShowFrame());
    matrix.TranslateX += 150;
    matrix.TranslateY -= 70;
    movie.Tags.push_back(PlaceShape(id, matrix, true));
    movie.Tags.push_back(swf::WriteShowFrame());

    std::vector<uint8_t> bytes;
    try {
        bytes = swf::WriteMovie(movie);
    } catch (const std::exception&) {
        return 0;
    }
    runtime::TFixedClock clock(1796990400000.0, 3600000.0);
    std::unique_ptr<render::TMoviePlayback> playback;
    try {
        playback = std::make_unique<render::TMoviePlayback>(bytes, "", clock);
    } catch (const std::exception&) {
        return 0;  // a shape or bitmap the movie refuses to load
    }
    playback->SetLog([](const std::string&) {});
    render::TPixmap target(kStagePixels, kStagePixels);
    for (int frame = 0; frame < 2; ++frame) {
        playback->Tick();
        playback->Render(target, kModes[flags & 3]);
    }
    return 0;
}
