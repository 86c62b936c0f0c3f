#include "zelk/sound/mixer/EffectVolumeShift.h"

namespace Zelk {

EffectVolumeShift::EffectVolumeShift(const AudioFormat& format, int32_t shift)
    : m_format(format), m_routine(&EffectVolumeShift::ApplyShift), m_shift(shift)
{
}

uint32_t EffectVolumeShift::Process(void* buffer, uint32_t, uint32_t dataBytes)
{
    (this->*m_routine)(static_cast<int16_t*>(buffer), dataBytes / 2);
    return dataBytes;
}

void EffectVolumeShift::ApplyShift(int16_t* samples, uint32_t count)
{
    ShiftSamples(samples, count, m_shift.load(std::memory_order_relaxed));
}

void EffectVolumeShift::ShiftSamples(int16_t* samples, uint32_t count, int32_t shift)
{
    if (shift == 0) return;
    // Shifts beyond 15 give the same result as 15 (0 or -1) and keep the
    // shift defined; negative counts would amplify, which the owner never asks.
    if (shift < 0) return;
    if (shift > 15) shift = 15;
    // Groups of 8 that the compiler turns into vector shifts, then the rest.
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        for (uint32_t k = 0; k < 8; ++k) samples[i + k] = static_cast<int16_t>(samples[i + k] >> shift);
    }
    for (; i < count; ++i) samples[i] = static_cast<int16_t>(samples[i] >> shift);
}

} // namespace Zelk
