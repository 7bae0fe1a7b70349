#include "player/stage/BitmapDecode.h"

#include "player/render/JpegDecoder.h"
#include "player/stage/GifImage.h"
#include "player/stage/PngImage.h"
#include "player/stage/StageRenderer.h"
#include "player/swf/BitsJpeg.h"
#include "player/swf/SwfError.h"
#include "player/swf/Zlib.h"

namespace quorlin::render {

namespace {

std::shared_ptr<const TPixmap> DecodeJpegBitmap(const runtime::TBitmapDef& def, size_t maxBytes) {
    const swf::TDefineBitsJpeg jpeg = swf::ReadDefineBitsJpeg(def.Tag);
    // A PNG or GIF file brings its own transparency: an alpha plane beside it is not applied.
    switch (swf::PayloadKind(jpeg.ImageData)) {
    case swf::TJpegPayload::Png: return DecodePng(jpeg.ImageData, maxBytes);
    case swf::TJpegPayload::Gif: return DecodeGif(jpeg.ImageData, maxBytes);
    default: break;
    }
    TJpegLimits limits;
    limits.MaxBytes = maxBytes;
    std::shared_ptr<TPixmap> pixmap = DecodeJpeg(def.JpegTables, jpeg.ImageData, limits);
    if (jpeg.Version == 3 && !jpeg.AlphaData.empty()) {
        const size_t pixels = size_t(pixmap->Width()) * size_t(pixmap->Height());
        ApplyAlphaPlane(*pixmap, swf::Inflate(jpeg.AlphaData, pixels, "alpha plane"));
    }
    return pixmap;
}

}  // namespace

std::shared_ptr<const TPixmap> DecodeCharacterBitmap(const runtime::TBitmapDef& bitmap, size_t maxBytes) {
    const std::string what = swf::TagName(bitmap.Tag.Code) + " " +
                             std::to_string(bitmap.Tag.Body.size() >= 2 ? bitmap.Tag.Body[0] | bitmap.Tag.Body[1] << 8 : 0);
    try {
        if (!bitmap.Lossless()) return DecodeJpegBitmap(bitmap, maxBytes);
        if (size_t(bitmap.Width) * bitmap.Height * 4 > maxBytes) throw RenderError("past the memory for bitmaps");
        return DecodeBitmap(bitmap.Decode());
    } catch (const RenderError& e) {
        throw RenderError(what + ": " + e.what());
    } catch (const swf::TSwfError& e) {
        throw RenderError(what + ": " + e.what());
    }
}

}  // namespace quorlin::render
