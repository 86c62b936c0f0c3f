#pragma once
// The software mixer: combines every playing channel into one stream of
// signed 16-bit samples in its own format, which the audio device pulls from
// its playback thread. Sound is resampled by the global time skew.
//
// Threads: Read (and through it every channel, effect and source) runs on
// the audio thread; everything else on the main thread. Locks, always in
// this order when nested: the effect list, the channel list, a channel.
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk/sound/AudioDevice.h"
#include "zelk/sound/AudioFormat.h"
#include "zelk/sound/AudioSource.h"
#include "zelk/sound/AudioStream.h"
#include "zelk/sound/mixer/AudioChannel.h"
#include "zelk/sound/mixer/AudioEffect.h"
#include "zelk/sound/mixer/EffectScale.h"

namespace Zelk {

class Mixer : public AudioStream {
public:
    enum PauseFlags {
        PAUSE_INACTIVE = 1,  // the application is not active
        PAUSE_CONSOLE = 2,   // the debug console is open, or a script failed to load
        PAUSE_SUSPENDED = 4, // set after construction
    };

    // The fastest time skew the mix follows; faster skews play at this
    // speed. The debug console accepts any positive skew, and following a
    // huge one would make every refill ask its channels for gigabytes.
    static constexpr float MAX_TIME_SKEW = 64.0f;

    // Opens the device once to learn its format, then stays silent (flag 4)
    // until SetSuspended(false).
    Mixer(const AudioFormat& format, const MixerSettings& settings);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Always fills and returns the requested bytes (silence when nothing plays).
    uint32_t Read(void* buffer, uint32_t bytes) override;

    void SetSuspended(bool suspend) { SetPauseFlags(PAUSE_SUSPENDED, suspend); }
    // Any flag set: no device and no playback thread. No flag: a running
    // device. A change that keeps the state does nothing further.
    void SetPauseFlags(uint32_t mask, bool set);

    // A new paused channel for the source, or an empty handle when the
    // channel limit is reached (unless forced; paused channels count) or the
    // source cannot be converted to the mixer's format.
    WeakPtr<AudioChannel> AddChannel(SmartPtr<AudioSource> source, bool force);
    // AddChannel, then unpauses the channel.
    WeakPtr<AudioChannel> Play(SmartPtr<AudioSource> source, bool force);
    void RemoveChannel(AudioChannel* channel);
    void StopGroup(uint32_t mask);
    void PauseGroup(uint32_t mask, bool paused);
    void StopAll();

    void AddEffect(SmartPtr<AudioEffect> effect);
    bool RemoveEffect(AudioEffect* effect);

    void SetDeviceParameter(uint32_t a, uint32_t b);

    const AudioFormat& GetFormat() const { return m_format; }
    const MixerSettings& GetSettings() const { return m_settings; }
    uint32_t GetPauseFlags() const { return m_pauseFlags; }
    bool HasDevice() const { return !m_device.IsNull(); }
    // Channels in the list, paused ones included.
    uint32_t GetChannelCount();
    float GetTimeScalePhase() const { return m_timeScale.GetPhase(); }
    uint64_t GetLastReadTime() const { return m_lastReadTime.load(std::memory_order_relaxed); }

private:
    void Refill(float skew);
    // Releases the channels the audio thread dropped. Channels die only on
    // the owner's thread, so weak handles held there never see one die
    // under them.
    void ReleaseFinished();

    AudioFormat m_format;
    MixerSettings m_settings;
    SmartPtr<AudioDevice> m_device;
    std::list<SmartPtr<AudioChannel>> m_channels;
    std::list<SmartPtr<AudioEffect>> m_effects;
    std::vector<SmartPtr<AudioChannel>> m_finished; // guarded by m_channelMutex
    std::mutex m_channelMutex;
    std::mutex m_effectMutex;
    uint32_t m_pauseFlags;
    std::unique_ptr<uint8_t[]> m_mixBuffer;
    std::vector<uint8_t> m_workBuffer;
    uint32_t m_readPosition;
    EffectScale m_timeScale;
    std::atomic<uint64_t> m_lastReadTime;
};

// The engine's mixer; filled by the game's start-up, released at shut-down.
extern SmartPtr<Mixer> g_mixer;

} // namespace Zelk
