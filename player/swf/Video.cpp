#include "player/swf/Video.h"

#include "player/swf/ByteReader.h"
#include "player/swf/ByteWriter.h"
#include "player/swf/TagCode.h"

namespace quorlin::swf {

TDefineVideoStream ReadDefineVideoStream(const TTag& tag) {
    TByteReader r(tag.Body, "DefineVideoStream");
    TDefineVideoStream s;
    s.Id = r.U16();
    s.FrameCount = r.U16();
    s.Width = r.U16();
    s.Height = r.U16();
    const uint8_t flags = r.U8();  // 4 reserved bits, 3 of deblocking, 1 of smoothing
    s.Deblocking = uint8_t((flags >> 1) & 7);
    s.Smoothing = flags & 1;
    s.Codec = r.U8();
    return s;
}

TTag WriteDefineVideoStream(const TDefineVideoStream& s) {
    TByteWriter w;
    w.U16(s.Id);
    w.U16(s.FrameCount);
    w.U16(s.Width);
    w.U16(s.Height);
    w.U8(uint8_t(((s.Deblocking & 7) << 1) | (s.Smoothing ? 1 : 0)));
    w.U8(s.Codec);
    return {uint16_t(TagCode::DefineVideoStream), w.Take()};
}

TVideoFrame ReadVideoFrame(const TTag& tag) {
    TByteReader r(tag.Body, "VideoFrame");
    TVideoFrame f;
    f.StreamId = r.U16();
    f.Frame = r.U16();
    const auto rest = r.Bytes(r.Remaining());
    f.Data.assign(rest.begin(), rest.end());
    return f;
}

TTag WriteVideoFrame(const TVideoFrame& f) {
    TByteWriter w;
    w.U16(f.StreamId);
    w.U16(f.Frame);
    w.Bytes(f.Data);
    return {uint16_t(TagCode::VideoFrame), w.Take()};
}

std::string VideoCodecName(uint8_t codec) {
    switch (codec) {
    case 2: return "Sorenson H.263";
    case 3: return "screen video";
    case 4: return "VP6";
    case 5: return "VP6 with alpha";
    case 6: return "screen video 2";
    default: return "codec " + std::to_string(codec);
    }
}

}  // namespace quorlin::swf
