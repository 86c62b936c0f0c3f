#pragma once
// Sound formats and mixer settings. Samples are always signed 16-bit in
// native (little-endian) order; a frame is one sample per channel,
// interleaved left then right. Only 1 and 2 channels occur, so a byte count
// shifted right by the channel count is a frame count.
#include <cstdint>

namespace Zelk {

struct AudioFormat {
    uint32_t channels; // 1 or 2
    uint32_t rate;     // samples per second per channel

    // Bytes of one frame: 2 for mono, 4 for stereo.
    uint32_t FrameBytes() const { return channels * 2u; }
};

inline bool operator==(const AudioFormat& a, const AudioFormat& b)
{
    return a.channels == b.channels && a.rate == b.rate;
}
inline bool operator!=(const AudioFormat& a, const AudioFormat& b) { return !(a == b); }

struct MixerSettings {
    uint32_t bufferBytes;  // size of one mixing buffer
    uint32_t channelLimit; // channels accepted without forcing
};

} // namespace Zelk
