#pragma once
// Resampler by a float scale (source frames consumed per output frame) using
// sample-and-hold: 0.5 repeats each frame twice, 2.0 takes every other one.
// The phase carries the fraction from one buffer to the next.
#include <cstdint>

#include "zelk/sound/AudioFormat.h"
#include "zelk/sound/mixer/AudioEffect.h"

namespace Zelk {

class EffectScale : public AudioEffect {
public:
    EffectScale(const AudioFormat& format, float scale);
    ~EffectScale() override;
    EffectScale(const EffectScale&) = delete;
    EffectScale& operator=(const EffectScale&) = delete;

    // Reads inBytes of input at the start of the buffer and writes the output
    // bytes set by the last GetInputSize over it; the third value is ignored.
    uint32_t Process(void* buffer, uint32_t inBytes, uint32_t ignored) override;
    // Remembers outputBytes and returns the input bytes that cover it.
    uint32_t GetInputSize(uint32_t outputBytes) override;

    // Input bytes needed for outputBytes at this scale and phase; never
    // negative.
    static uint32_t InputBytesFor(uint32_t outputBytes, uint32_t channels, float scale, float phase);

    float GetPhase() const { return m_phase; }

    // Written directly by the mixer before processing.
    float m_scale;
    uint32_t m_outputBytes;

private:
    AudioFormat m_format;
    float m_phase;
    uint32_t m_heldFrame;
    uint8_t* m_scratch;
    uint32_t m_scratchBytes;
};

} // namespace Zelk
