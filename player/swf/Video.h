#pragma once
// The video tags of SWF 6 and later: DefineVideoStream defines a video character and
// VideoFrame carries one frame of its compressed data. The player reads them so that a
// movie with video plays its other content; it decodes no video, so a placed video
// shows nothing.

#include "player/swf/Tag.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::swf {

struct TDefineVideoStream {
    uint16_t Id = 0;
    uint16_t FrameCount = 0;
    uint16_t Width = 0, Height = 0;  // pixels
    uint8_t Deblocking = 0;          // 0 as the stream says, 1 off, 2..7 levels of filtering
    bool Smoothing = false;
    uint8_t Codec = 0;  // 2 Sorenson H.263, 3 screen video, 4 VP6, 5 VP6 with alpha, 6 screen video 2
    bool operator==(const TDefineVideoStream&) const = default;
};

struct TVideoFrame {
    uint16_t StreamId = 0;
    uint16_t Frame = 0;
    std::vector<uint8_t> Data;
    bool operator==(const TVideoFrame&) const = default;
};

// Raise TSwfError for a body shorter than the fixed fields.
TDefineVideoStream ReadDefineVideoStream(const TTag& tag);
TTag WriteDefineVideoStream(const TDefineVideoStream& stream);
TVideoFrame ReadVideoFrame(const TTag& tag);
TTag WriteVideoFrame(const TVideoFrame& frame);
// "Sorenson H.263", ...; "codec N" for one the format does not name.
std::string VideoCodecName(uint8_t codec);

}  // namespace quorlin::swf
