#include "player/swf/Sound.h"

#include "player/swf/ByteReader.h"
#include "player/swf/ByteWriter.h"
#include "player/swf/TagCode.h"

#include <cmath>

namespace quorlin::swf {

double TDefineSound::SamplesPerSecond() const {
    static constexpr double rates[] = {5512.5, 11025, 22050, 44100};
    return rates[Rate & 3];
}

double TDefineSound::DurationMs() const { return std::round(SampleCount * 1000.0 / SamplesPerSecond()); }

TDefineSound ReadDefineSound(const TTag& tag) {
    TByteReader r(tag.Body, "DefineSound");
    TDefineSound s;
    s.Id = r.U16();
    const uint8_t flags = r.U8();
    s.Format = flags >> 4;
    s.Rate = (flags >> 2) & 3;
    s.Is16Bit = (flags & 2) != 0;
    s.Stereo = (flags & 1) != 0;
    s.SampleCount = r.U32();
    const auto rest = r.Rest();
    s.Data.assign(rest.begin(), rest.end());
    return s;
}

TTag WriteDefineSound(const TDefineSound& s) {
    TByteWriter w;
    w.U16(s.Id);
    w.U8(uint8_t((s.Format & 15) << 4 | (s.Rate & 3) << 2 | (s.Is16Bit ? 2 : 0) | (s.Stereo ? 1 : 0)));
    w.U32(s.SampleCount);
    w.Bytes(s.Data);
    return {uint16_t(TagCode::DefineSound), w.Take()};
}

}  // namespace quorlin::swf
