#pragma once
// Software volume: every sample shifted right arithmetically by the shift
// count (6 dB per step). The owner changes the volume by writing m_shift,
// also while the audio thread runs.
#include <atomic>

#include "zelk/sound/AudioFormat.h"
#include "zelk/sound/mixer/AudioEffect.h"

namespace Zelk {

class EffectVolumeShift : public AudioEffect {
public:
    EffectVolumeShift(const AudioFormat& format, int32_t shift);

    uint32_t Process(void* buffer, uint32_t requestedBytes, uint32_t dataBytes) override;

    // Shifts count samples in place; shift 0 leaves them untouched.
    static void ShiftSamples(int16_t* samples, uint32_t count, int32_t shift);

    const AudioFormat& GetFormat() const { return m_format; }

private:
    typedef void (EffectVolumeShift::*SampleRoutine)(int16_t* samples, uint32_t count);
    void ApplyShift(int16_t* samples, uint32_t count);

    AudioFormat m_format;
    SampleRoutine m_routine;

public:
    std::atomic<int32_t> m_shift;
};

} // namespace Zelk
