#pragma once
// The sound output device: pulls fixed-size blocks from a stream on its own
// playback thread and hands them to the platform's blocking PCM write. Only
// the mixer creates devices; releasing the last reference stops and joins the
// thread and closes the PCM.
#include <cstdint>

#include "zelk/base/RefCounter.h"
#include "zelk/sound/AudioFormat.h"
#include "zelk/sound/AudioStream.h"

namespace Zelk {

class AudioDevice : public RefCounter {
public:
    typedef AudioDevice* (*CreateFunction)(const AudioFormat& format, const MixerSettings& settings);

    ~AudioDevice() override {}

    // Starts the playback thread reading the stream. Called once, right after
    // creation. The stream must release the device before it is destroyed.
    virtual void Start(AudioStream* stream) = 0;
    // Two values with no fixed meaning; the platform device ignores them.
    virtual void SetParameter(uint32_t a, uint32_t b) = 0;
    // The format the device plays; the mixer adopts it as its own.
    virtual const AudioFormat& GetFormat() const = 0;

    // A new platform device (reference count 0), or what the override makes
    // when one is set (tests install counting devices this way).
    static AudioDevice* Create(const AudioFormat& format, const MixerSettings& settings);
    static CreateFunction s_createOverride;
};

} // namespace Zelk
