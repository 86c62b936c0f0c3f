#pragma once
// One playing source inside the mixer: converts the source to the mixer's
// rate and channel count, loops it when asked, runs the channel's effects and
// adds the result into the mix with saturation. The mixer owns channels and
// calls Read and Mix on the audio thread; callers hold weak handles and write
// the loop flag, paused flag and group mask directly.
#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>

#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk/sound/AudioFormat.h"
#include "zelk/sound/AudioSource.h"
#include "zelk/sound/mixer/AudioConvert.h"
#include "zelk/sound/mixer/AudioEffect.h"

namespace Zelk {

class AudioChannel : public RefCounter, public WeakRefCounter {
public:
    // Starts paused and not looping. The mixer only builds channels for
    // sources that IsConvertible accepts.
    AudioChannel(const AudioFormat& mixerFormat, SmartPtr<AudioSource> source);
    ~AudioChannel() override;
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    // True when the source's rate and channel pairing has a conversion into
    // the mixer's format.
    static bool IsConvertible(const AudioFormat& mixerFormat, const AudioSource* source);

    void AddEffect(SmartPtr<AudioEffect> effect);
    bool RemoveEffect(AudioEffect* effect);

    // Produces up to bytes of converted samples at out and returns how many.
    // The source data is read behind the output, so out must hold
    // ReadBufferBytes(bytes).
    uint32_t Read(void* out, uint32_t bytes);
    static uint32_t ReadBufferBytes(uint32_t bytes) { return 9 * bytes + 16; }

    // Adds up to bytes of this channel into the mix and returns the bytes it
    // produced; fewer than bytes means the source has ended. A paused
    // channel returns bytes and adds nothing.
    uint32_t Mix(void* mix, uint32_t bytes);

    SmartPtr<AudioSource> GetSource() const { return m_source; }
    uint32_t GetRateMode() const { return m_rateMode; }
    uint32_t GetChannelMode() const { return m_channelMode; }
    int32_t GetShift() const { return m_conversion.shift; }

private:
    typedef void (AudioChannel::*MixRoutine)(const int16_t* source, int16_t* mix, uint32_t count);
    void AddSaturating(const int16_t* source, int16_t* mix, uint32_t count);
    // Reads into dst; when looping, rewinds and reads again until bytes are
    // filled or a read right after a rewind delivers nothing.
    uint32_t ReadSource(uint8_t* dst, uint32_t bytes);

    MixRoutine m_mixRoutine;
    AudioConversion m_conversion;
    bool m_convertible;
    SmartPtr<AudioSource> m_source;
    AudioFormat m_mixerFormat;
    AudioFormat m_sourceFormat;
    uint32_t m_rateMode;
    uint32_t m_channelMode;
    std::list<SmartPtr<AudioEffect>> m_effects;

public:
    // Written by the owner on the main thread, read by the audio thread.
    std::atomic<bool> m_loop;
    std::atomic<bool> m_paused;
    std::atomic<uint32_t> m_groupMask;

private:
    std::mutex m_mutex; // guards m_effects
    uint32_t m_heldSample;
    uint32_t m_heldCount;
};

} // namespace Zelk
