#include "player/runtime/Movie.h"

#include "player/swf/BitsJpeg.h"

namespace quorlin::runtime {

TBitmapDef TBitmapDef::FromTag(const swf::TTag& tag, const swf::TTagBody& jpegTables) {
    TBitmapDef def;
    def.Tag = tag;
    if (def.Lossless()) {
        const swf::TDefineBitsLossless header = swf::ReadDefineBitsLosslessHeader(tag);
        def.Width = header.Width;
        def.Height = header.Height;
        return def;
    }
    const swf::TDefineBitsJpeg jpeg = swf::ReadDefineBitsJpeg(tag);
    const swf::TJpegSize size = swf::ImageDataSize(jpeg.ImageData);
    def.Width = size.Width;
    def.Height = size.Height;
    if (jpeg.Version == 1) def.JpegTables = jpegTables;
    return def;
}

bool TBitmapDef::Lossless() const {
    return Tag.Kind() == swf::TagCode::DefineBitsLossless || Tag.Kind() == swf::TagCode::DefineBitsLossless2;
}

}  // namespace quorlin::runtime
