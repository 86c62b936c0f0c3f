/*
 * Records device creation, destruction, Start and SetParameter in one static set of counts, which
 * outlives the devices and so can be read after they are destroyed. A Scope clears the counts,
 * then routes device creation to Create; it must exist before the mixer under test.
 */
#pragma once
// A device without a thread that counts what the mixer does with devices.
#include "zelk/sound/AudioDevice.h"

namespace SoundTest {

struct DeviceCounts {
    int created = 0;
    int destroyed = 0;
    int started = 0;
    // Not owned, and kept after the device is gone, so compare it but do not follow it.
    Zelk::AudioStream* stream = nullptr;
    uint32_t parameterA = 0;
    uint32_t parameterB = 0;
};

class CountingAudioDevice : public Zelk::AudioDevice {
public:
    typedef DeviceCounts Counts;
    static inline Counts s_counts;

    explicit CountingAudioDevice(const Zelk::AudioFormat& format) : m_format(format) { ++s_counts.created; }
    ~CountingAudioDevice() override { ++s_counts.destroyed; }
    void Start(Zelk::AudioStream* stream) override
    {
        ++s_counts.started;
        s_counts.stream = stream;
    }
    void SetParameter(uint32_t a, uint32_t b) override
    {
        s_counts.parameterA = a;
        s_counts.parameterB = b;
    }
    const Zelk::AudioFormat& GetFormat() const override { return m_format; }

    static Zelk::AudioDevice* Create(const Zelk::AudioFormat& format, const Zelk::MixerSettings&)
    {
        return new CountingAudioDevice(format);
    }

    // Installs the counting factory for the life of a test.
    struct Scope {
        Scope()
        {
            s_counts = Counts();
            Zelk::AudioDevice::s_createOverride = &CountingAudioDevice::Create;
        }
        // Sets null instead of the earlier override, so scopes cannot be nested.
        ~Scope() { Zelk::AudioDevice::s_createOverride = nullptr; }
    };

private:
    Zelk::AudioFormat m_format;
};

} // namespace SoundTest
