/*
 * Supplies the mixer tests with sources and an effect whose results can be worked out by hand. A
 * source serves bytes from a vector it owns, and its length, position and seeks count bytes, not
 * samples. Running out gives short reads and then 0 until Rewind or Seek moves it back.
 */
#pragma once
// An in-memory source of 16-bit samples for mixer tests and benchmarks.
#include <algorithm>
#include <cstring>
#include <vector>

#include "zelk/sound/AudioSource.h"
#include "zelk/sound/mixer/AudioEffect.h"

namespace SoundTest {

class PcmTestSource : public Zelk::AudioSource {
public:
    PcmTestSource(uint32_t channels, uint32_t rate, std::vector<int16_t> samples)
        : m_samples(std::move(samples)), m_position(0), m_reads(0)
    {
        m_format.channels = channels;
        m_format.rate = rate;
    }

    uint32_t Read(void* buffer, uint32_t bytes) override
    {
        ++m_reads;
        uint32_t length = Length();
        // The comparison comes first because Seek accepts offsets past the end, where the unsigned
        // length - m_position would wrap to a huge count. With 1000 bytes and position 900, a
        // request for 4096 copies 100.
        uint32_t n = m_position >= length ? 0 : std::min(bytes, length - m_position);
        if (n) std::memcpy(buffer, reinterpret_cast<const uint8_t*>(m_samples.data()) + m_position, n);
        m_position += n;
        return n;
    }
    void Rewind() override { m_position = 0; }
    uint32_t Length() override { return static_cast<uint32_t>(m_samples.size() * 2); }
    void Seek(uint32_t byteOffset) override { m_position = byteOffset; }
    uint32_t Position() override { return m_position; }

    uint32_t GetReads() const { return m_reads; }

private:
    std::vector<int16_t> m_samples;
    uint32_t m_position;
    uint32_t m_reads;
};

// Samples 1, 2, 3, ... n (distinct, so a test sees which ones were used).
inline std::vector<int16_t> Ramp(uint32_t n, int16_t first = 1)
{
    std::vector<int16_t> v(n);
    // Added in 32 bits and then narrowed; with first = 1 the values stay positive up to 32767
    // samples.
    for (uint32_t i = 0; i < n; ++i) v[i] = static_cast<int16_t>(first + static_cast<int32_t>(i));
    return v;
}

inline Zelk::SmartPtr<Zelk::AudioSource> MakeSource(uint32_t channels, uint32_t rate, std::vector<int16_t> samples)
{
    return Zelk::SmartPtr<Zelk::AudioSource>(new PcmTestSource(channels, rate, std::move(samples)));
}

// Doubles every sample and counts its calls; finished after finishAfter calls.
class DoublingEffect : public Zelk::AudioEffect {
public:
    explicit DoublingEffect(int finishAfter) : m_finishAfter(finishAfter) {}
    uint32_t Process(void* buffer, uint32_t, uint32_t dataBytes) override
    {
        ++m_calls;
        int16_t* s = static_cast<int16_t*>(buffer);
        // Wraps instead of clamping: 20000 would become -25536. Inputs from -16384 to 16383 double
        // exactly.
        for (uint32_t i = 0; i < dataBytes / 2; ++i) s[i] = static_cast<int16_t>(s[i] * 2);
        return dataBytes;
    }
    // Turns true with the last counted call, whose output is already doubled.
    bool IsFinished() override { return m_calls >= m_finishAfter; }
    int m_calls = 0;
    int m_finishAfter;
};

} // namespace SoundTest
