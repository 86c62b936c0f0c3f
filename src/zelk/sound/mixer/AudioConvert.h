#pragma once
// Conversion of a source's samples to the mixer's rate and channel count, and
// the saturating add into the mix. Rates are 11025, 22050 or 44100 Hz; rate
// changes are by factors of 2 and 4 (averaging down, repeating up).
#include <cstdint>

#include "zelk/sound/AudioFormat.h"

namespace Zelk {

// Produces exactly outBytes of output from the matching source samples.
typedef void (*AudioConverter)(const int16_t* source, int16_t* out, uint32_t outBytes);

enum {
    AUDIO_RATE_QUARTER = 0,
    AUDIO_RATE_HALVE = 1,
    AUDIO_RATE_SAME = 2,
    AUDIO_RATE_DOUBLE = 3,
    AUDIO_RATE_QUADRUPLE = 4,
    AUDIO_RATE_NONE = 5
};
enum { AUDIO_CHANNELS_SAME = 0, AUDIO_CHANNELS_DOWNMIX = 1, AUDIO_CHANNELS_UPMIX = 2, AUDIO_CHANNELS_NONE = 3 };

struct AudioConversion {
    AudioConverter converter; // null: read the source straight into the output
    int32_t shift;            // log2(output bytes / source bytes), -3 to 3
};

uint32_t AudioRateMode(uint32_t mixerRate, uint32_t sourceRate);
uint32_t AudioChannelMode(uint32_t mixerChannels, uint32_t sourceChannels);

// The conversion for a mixer and source format; false when the pairing has
// none (unsupported rates or channel counts, or a pair without a converter).
bool FindAudioConversion(const AudioFormat& mixer, const AudioFormat& source, AudioConversion& result);

// mix[i] = clamp(mix[i] + source[i], -32768, 32767) for count samples.
void MixSaturating(const int16_t* source, int16_t* mix, uint32_t count);

} // namespace Zelk
