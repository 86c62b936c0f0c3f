/*
 * Resamples and remixes 16-bit PCM by plain averaging and repetition, and adds blocks together
 * with clamping. FindAudioConversion reduces two formats to a rate mode and a channel mode and
 * looks the pair up in a table of converters. The chosen converter is then called once per block;
 * it counts output samples or frames and computes the source index from that count, keeping no
 * state between calls. The caller must therefore supply enough source samples for the output size
 * it asks for.
 */
#include "zelk/sound/mixer/AudioConvert.h"

namespace Zelk {

namespace {

// Narrows an average of 16-bit samples, which always fits; the sums before it are formed in int,
// where even eight samples reach only 262136.
inline int16_t S(int32_t v) { return static_cast<int16_t>(v); }

// Same channel count, mono: the plain sequence of samples.
void QuarterMono(const int16_t* s, int16_t* out, uint32_t outBytes)
{
    // Integer division drops the fraction toward zero: 1, 2, 3, 5 sum to 11 and give 2, while
    // their negatives give -2.
    for (uint32_t i = 0, n = outBytes / 2; i < n; ++i)
        out[i] = S((s[4 * i] + s[4 * i + 1] + s[4 * i + 2] + s[4 * i + 3]) / 4);
}
void HalveMono(const int16_t* s, int16_t* out, uint32_t outBytes)
{
    for (uint32_t i = 0, n = outBytes / 2; i < n; ++i) out[i] = S((s[2 * i] + s[2 * i + 1]) / 2);
}
void DoubleMono(const int16_t* s, int16_t* out, uint32_t outBytes)
{
    // j / 2 uses each sample twice; an odd n ends on the first half of a pair, as in s[0], s[0],
    // s[1].
    for (uint32_t j = 0, n = outBytes / 2; j < n; ++j) out[j] = s[j / 2];
}

// Same channel count, stereo: each channel on its own, so left and right
// never blend and frames stay whole.
void QuarterStereo(const int16_t* s, int16_t* out, uint32_t outBytes)
{
    for (uint32_t i = 0, n = outBytes / 4; i < n; ++i) {
        // Eight samples are four stereo frames, with left at even indices and right at odd ones.
        const int16_t* f = s + 8 * i;
        out[2 * i] = S((f[0] + f[2] + f[4] + f[6]) / 4);
        out[2 * i + 1] = S((f[1] + f[3] + f[5] + f[7]) / 4);
    }
}
void HalveStereo(const int16_t* s, int16_t* out, uint32_t outBytes)
{
    for (uint32_t i = 0, n = outBytes / 4; i < n; ++i) {
        const int16_t* f = s + 4 * i;
        out[2 * i] = S((f[0] + f[2]) / 2);
        out[2 * i + 1] = S((f[1] + f[3]) / 2);
    }
}
void DoubleStereo(const int16_t* s, int16_t* out, uint32_t outBytes)
{
    for (uint32_t j = 0, n = outBytes / 4; j < n; ++j) {
        // j / 2 picks the source frame and the outer 2 turns it into a sample index: output frame
        // 3 takes s[2] and s[3].
        out[2 * j] = s[2 * (j / 2)];
        out[2 * j + 1] = s[2 * (j / 2) + 1];
    }
}

// Stereo source into a mono mixer.
void DownmixQuarter(const int16_t* s, int16_t* out, uint32_t outBytes)
{
    for (uint32_t i = 0, n = outBytes / 2; i < n; ++i) {
        int32_t sum = 0;
        // Four stereo frames are summed across both channels and divided once, so rounding happens
        // only at the end.
        for (uint32_t k = 0; k < 8; ++k) sum += s[8 * i + k];
        out[i] = S(sum / 8);
    }
}
void DownmixHalve(const int16_t* s, int16_t* out, uint32_t outBytes)
{
    for (uint32_t i = 0, n = outBytes / 2; i < n; ++i)
        out[i] = S((s[4 * i] + s[4 * i + 1] + s[4 * i + 2] + s[4 * i + 3]) / 4);
}
// The same arithmetic as HalveMono, but the pair here is the left and right of one frame, not two
// moments in time.
void DownmixSame(const int16_t* s, int16_t* out, uint32_t outBytes)
{
    for (uint32_t i = 0, n = outBytes / 2; i < n; ++i) out[i] = S((s[2 * i] + s[2 * i + 1]) / 2);
}

// Mono source into a stereo mixer.
void UpmixHalve(const int16_t* s, int16_t* out, uint32_t outBytes)
{
    // Two mono samples and one stereo frame are both 4 bytes, hence the shift of 0 in the table.
    for (uint32_t i = 0, n = outBytes / 4; i < n; ++i) {
        int16_t a = S((s[2 * i] + s[2 * i + 1]) / 2);
        out[2 * i] = a;
        out[2 * i + 1] = a;
    }
}
// REPEAT is the rate factor: with 4, output frames 0 to 3 all take s[0] and frame 4 takes s[1].
template <uint32_t REPEAT>
void UpmixRepeat(const int16_t* s, int16_t* out, uint32_t outBytes)
{
    for (uint32_t j = 0, n = outBytes / 4; j < n; ++j) {
        out[2 * j] = s[j / REPEAT];
        out[2 * j + 1] = s[j / REPEAT];
    }
}

struct Row {
    uint32_t channelMode;
    uint32_t rateMode;
    uint32_t sourceChannels; // 0: any
    AudioConversion conversion;
};

// The shift combines rate and channel change: quartering stereo to mono is -2 for the rate and -1
// for the channels, so -3. Pairs without a row are refused, for example 11025 Hz mono into 44100
// Hz mono.
const Row s_rows[] = {
    {AUDIO_CHANNELS_SAME, AUDIO_RATE_QUARTER, 1, {QuarterMono, -2}},
    {AUDIO_CHANNELS_SAME, AUDIO_RATE_HALVE, 1, {HalveMono, -1}},
    {AUDIO_CHANNELS_SAME, AUDIO_RATE_DOUBLE, 1, {DoubleMono, 1}},
    {AUDIO_CHANNELS_SAME, AUDIO_RATE_QUARTER, 2, {QuarterStereo, -2}},
    {AUDIO_CHANNELS_SAME, AUDIO_RATE_HALVE, 2, {HalveStereo, -1}},
    {AUDIO_CHANNELS_SAME, AUDIO_RATE_DOUBLE, 2, {DoubleStereo, 1}},
    {AUDIO_CHANNELS_SAME, AUDIO_RATE_SAME, 0, {nullptr, 0}},
    {AUDIO_CHANNELS_DOWNMIX, AUDIO_RATE_QUARTER, 0, {DownmixQuarter, -3}},
    {AUDIO_CHANNELS_DOWNMIX, AUDIO_RATE_HALVE, 0, {DownmixHalve, -2}},
    {AUDIO_CHANNELS_DOWNMIX, AUDIO_RATE_SAME, 0, {DownmixSame, -1}},
    {AUDIO_CHANNELS_UPMIX, AUDIO_RATE_HALVE, 0, {UpmixHalve, 0}},
    {AUDIO_CHANNELS_UPMIX, AUDIO_RATE_SAME, 0, {UpmixRepeat<1>, 1}},
    {AUDIO_CHANNELS_UPMIX, AUDIO_RATE_DOUBLE, 0, {UpmixRepeat<2>, 2}},
    {AUDIO_CHANNELS_UPMIX, AUDIO_RATE_QUADRUPLE, 0, {UpmixRepeat<4>, 3}},
};

// Neighbouring indices differ by a factor of 2 in rate, so subtracting two of them gives the log2
// of their ratio.
int RateIndex(uint32_t rate)
{
    switch (rate) {
    case 11025: return 0;
    case 22050: return 1;
    case 44100: return 2;
    default: return -1;
    }
}

} // namespace

uint32_t AudioRateMode(uint32_t mixerRate, uint32_t sourceRate)
{
    int m = RateIndex(mixerRate);
    int s = RateIndex(sourceRate);
    if (m < 0 || s < 0) return AUDIO_RATE_NONE;
    // A 44100 mixer with an 11025 source gives 2 + 2 - 0 = 4, AUDIO_RATE_QUADRUPLE. The result
    // stays within 0 to 4 and cannot collide with AUDIO_RATE_NONE.
    return static_cast<uint32_t>(AUDIO_RATE_SAME + m - s);
}

uint32_t AudioChannelMode(uint32_t mixerChannels, uint32_t sourceChannels)
{
    if (mixerChannels < 1 || mixerChannels > 2 || sourceChannels < 1 || sourceChannels > 2)
        return AUDIO_CHANNELS_NONE;
    if (mixerChannels == sourceChannels) return AUDIO_CHANNELS_SAME;
    return sourceChannels > mixerChannels ? AUDIO_CHANNELS_DOWNMIX : AUDIO_CHANNELS_UPMIX;
}

bool FindAudioConversion(const AudioFormat& mixer, const AudioFormat& source, AudioConversion& result)
{
    uint32_t rateMode = AudioRateMode(mixer.rate, source.rate);
    uint32_t channelMode = AudioChannelMode(mixer.channels, source.channels);
    // No row holds a NONE mode, so unsupported rates or channel counts fall through to false. The
    // result is then left untouched.
    for (const Row& row : s_rows) {
        if (row.channelMode == channelMode && row.rateMode == rateMode &&
            (row.sourceChannels == 0 || row.sourceChannels == source.channels)) {
            result = row.conversion;
            return true;
        }
    }
    return false;
}

void MixSaturating(const int16_t* source, int16_t* mix, uint32_t count)
{
    uint32_t i = 0;
    // Groups of 8 that the compiler vectorises into saturating adds.
    for (; i + 8 <= count; i += 8) {
        for (uint32_t k = 0; k < 8; ++k) {
            // Added in int so the sum cannot wrap before the clamp: 30000 + 10000 is 40000 and is
            // stored as 32767.
            int32_t v = mix[i + k] + source[i + k];
            mix[i + k] = static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
        }
    }
    // The remaining 0 to 7 samples; for a count of 19 the groups cover 16 and this loop adds 3.
    for (; i < count; ++i) {
        int32_t v = mix[i] + source[i];
        mix[i] = static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
    }
}

} // namespace Zelk
