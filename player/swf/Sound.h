#pragma once
// DefineSound: an event sound's format and samples. The player plays no sound; it reads
// the header for the sound's length, which scripts can ask for.

#include "player/swf/Tag.h"

#include <cstdint>
#include <vector>

namespace quorlin::swf {

struct TDefineSound {
    uint16_t Id = 0;
    uint8_t Format = 0;  // 0 raw, 1 ADPCM, 2 MP3, 3 raw little-endian, 6 Nellymoser, ...
    uint8_t Rate = 0;    // 0 5.5 kHz, 1 11 kHz, 2 22 kHz, 3 44 kHz
    bool Is16Bit = false;
    bool Stereo = false;
    uint32_t SampleCount = 0;  // per channel
    std::vector<uint8_t> Data;
    bool operator==(const TDefineSound&) const = default;

    // Samples a second at Rate.
    double SamplesPerSecond() const;
    // The length in milliseconds, to the nearest.
    double DurationMs() const;
};

TDefineSound ReadDefineSound(const TTag& tag);
TTag WriteDefineSound(const TDefineSound& sound);

}  // namespace quorlin::swf
