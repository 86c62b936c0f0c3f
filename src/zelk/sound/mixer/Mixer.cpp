/*
 * Produces the device's samples one fixed block at a time. Read copies out of m_mixBuffer and
 * calls Refill whenever the block is used up; Refill sums the channels, runs the effects in list
 * order and lastly resamples by the time skew. The main-thread methods edit the same lists under
 * the two mutexes. Channels that end are parked in m_finished by the audio thread and released by
 * the next main-thread call that runs ReleaseFinished.
 */
#include "zelk/sound/mixer/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "zelk/application/TimeSkew.h"
#include "zelk/application/doruvori/DoruvoriTime.h"

namespace Zelk {

SmartPtr<Mixer> g_mixer;

Mixer::Mixer(const AudioFormat& format, const MixerSettings& settings)
    : m_format(format), m_settings(settings), m_pauseFlags(PAUSE_SUSPENDED),
      m_readPosition(settings.bufferBytes), m_timeScale(format, g_timeSkew), m_lastReadTime(GetTimeMs())
{
    // Whole frames only, so every refill converts whole samples.
    uint32_t frameBytes = m_format.channels == 2 ? 4u : 2u;
    m_settings.bufferBytes -= m_settings.bufferBytes % frameBytes;
    // A position at the end marks the block as used up, so the first Read refills before it
    // copies.
    m_readPosition = m_settings.bufferBytes;
    SmartPtr<AudioDevice> probe = AudioDevice::Create(m_format, m_settings);
    m_mixBuffer.reset(new uint8_t[m_settings.bufferBytes ? m_settings.bufferBytes : 1]);
    if (probe) m_format = probe->GetFormat();
}

Mixer::~Mixer()
{
    // The device goes first: that stops and joins the playback thread.
    m_device = nullptr;
    // Locked only after the device is gone: Refill takes these mutexes, so holding them during the
    // join could leave both threads waiting.
    std::lock_guard<std::mutex> effects(m_effectMutex);
    std::lock_guard<std::mutex> channels(m_channelMutex);
    m_channels.clear();
    m_finished.clear();
    m_effects.clear();
}

uint32_t Mixer::Read(void* buffer, uint32_t bytes)
{
    float skew = g_timeSkew;
    // Setters refuse skews at or below zero; should one slip through, play at
    // normal speed rather than compute a negative refill.
    if (!(skew > 0.0f) || !std::isfinite(skew)) skew = 1.0f;
    if (skew > MAX_TIME_SKEW) skew = MAX_TIME_SKEW;
    uint64_t now = GetTimeMs();
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const uint32_t bufferBytes = m_settings.bufferBytes;
    uint32_t done = 0;
    while (done < bytes && bufferBytes > 0) {
        if (m_readPosition >= bufferBytes) {
            Refill(skew);
            m_readPosition = 0;
        }
        // With 4096-byte blocks, position 3000 and 2000 bytes wanted, this copies 1096, refills,
        // then copies 904.
        uint32_t n = std::min(bufferBytes - m_readPosition, bytes - done);
        std::memcpy(out + done, m_mixBuffer.get() + m_readPosition, n);
        m_readPosition += n;
        done += n;
    }
    if (done < bytes) std::memset(out + done, 0, bytes - done);
    m_lastReadTime.store(now, std::memory_order_relaxed);
    return bytes;
}

void Mixer::Refill(float skew)
{
    const uint32_t bufferBytes = m_settings.bufferBytes;
    // Sizes are worked out from the output back to the channels. For a stereo block of 4096 bytes
    // at skew 2.0 and phase 1.0, the time scale asks for 8192, which becomes the output the last
    // effect must deliver.
    uint32_t mixBytes = bufferBytes;
    uint32_t workBytes = bufferBytes;
    if (skew != 1.0f) {
        m_timeScale.m_scale = skew;
        mixBytes = m_timeScale.GetInputSize(bufferBytes);
        workBytes = std::max(workBytes, mixBytes);
    }

    // Held to the end of the refill, so that the effects asked for their input size are the same
    // ones that process the block.
    std::lock_guard<std::mutex> effectLock(m_effectMutex);
    for (auto it = m_effects.rbegin(); it != m_effects.rend(); ++it) {
        mixBytes = (*it)->GetInputSize(mixBytes);
        workBytes = std::max(workBytes, mixBytes);
    }

    uint8_t* work = m_mixBuffer.get();
    if (workBytes != bufferBytes) {
        if (m_workBuffer.size() < workBytes) m_workBuffer.resize(workBytes);
        work = m_workBuffer.data();
    }
    // Either buffer still holds old samples, which would otherwise be heard under the new mix.
    std::memset(work, 0, workBytes);

    {
        std::lock_guard<std::mutex> channelLock(m_channelMutex);
        for (auto it = m_channels.begin(); it != m_channels.end();) {
            // A channel that delivers less than asked has ended; its last
            // partial block is already in this mix.
            if ((*it)->Mix(work, mixBytes) < mixBytes) {
                // Copied before the erase, so the last reference is not dropped on this thread.
                m_finished.push_back(*it);
                it = m_channels.erase(it);
            } else {
                ++it;
            }
        }
    }

    for (auto it = m_effects.begin(); it != m_effects.end();) {
        // Capped so that a larger size reported by one effect cannot send the next past the work
        // buffer.
        mixBytes = std::min((*it)->Process(work, mixBytes, mixBytes), workBytes);
        if ((*it)->IsFinished())
            it = m_effects.erase(it);
        else
            ++it;
    }

    if (skew != 1.0f) m_timeScale.Process(work, mixBytes, mixBytes);
    if (work != m_mixBuffer.get()) std::memcpy(m_mixBuffer.get(), work, bufferBytes);
}

// Call this before locking m_channelMutex, which is not recursive.
void Mixer::ReleaseFinished()
{
    std::vector<SmartPtr<AudioChannel>> finished;
    {
        std::lock_guard<std::mutex> lock(m_channelMutex);
        finished.swap(m_finished);
    }
    // Released here, outside the lock.
}

// Flags are independent reasons for silence: with 1 and 2 set, clearing 1 leaves 2 and no device.
// If opening fails, the next call that leaves the flags at 0 tries again.
void Mixer::SetPauseFlags(uint32_t mask, bool set)
{
    ReleaseFinished();
    if (set)
        m_pauseFlags |= mask;
    else
        m_pauseFlags &= ~mask;
    if (m_pauseFlags != 0) {
        m_device = nullptr;
        return;
    }
    if (m_device) return;
    SmartPtr<AudioDevice> device = AudioDevice::Create(m_format, m_settings);
    if (!device) return;
    m_device = device;
    m_format = device->GetFormat();
    device->Start(this);
}

WeakPtr<AudioChannel> Mixer::AddChannel(SmartPtr<AudioSource> source, bool force)
{
    ReleaseFinished();
    // Refused rather than played through no conversion at all.
    if (!AudioChannel::IsConvertible(m_format, source.Get())) return WeakPtr<AudioChannel>();
    std::lock_guard<std::mutex> lock(m_channelMutex);
    // Checked under the same lock as the insertion, since the audio thread also removes channels.
    if (!force && m_channels.size() >= m_settings.channelLimit) return WeakPtr<AudioChannel>();
    SmartPtr<AudioChannel> channel(new AudioChannel(m_format, source));
    m_channels.push_back(channel);
    return WeakPtr<AudioChannel>(channel);
}

WeakPtr<AudioChannel> Mixer::Play(SmartPtr<AudioSource> source, bool force)
{
    WeakPtr<AudioChannel> handle = AddChannel(source, force);
    if (SmartPtr<AudioChannel> channel = handle.Lock()) channel->m_paused = false;
    return handle;
}

void Mixer::RemoveChannel(AudioChannel* channel)
{
    ReleaseFinished();
    // Declared before the lock and so destroyed after it: the channel is released with the mutex
    // free.
    SmartPtr<AudioChannel> removed;
    std::lock_guard<std::mutex> lock(m_channelMutex);
    for (auto it = m_channels.begin(); it != m_channels.end(); ++it) {
        if (it->Get() == channel) {
            removed = *it;
            m_channels.erase(it);
            break;
        }
    }
}

void Mixer::StopGroup(uint32_t mask)
{
    ReleaseFinished();
    std::lock_guard<std::mutex> lock(m_channelMutex);
    for (auto it = m_channels.begin(); it != m_channels.end();) {
        if ((*it)->m_groupMask.load(std::memory_order_relaxed) & mask)
            it = m_channels.erase(it);
        else
            ++it;
    }
}

void Mixer::PauseGroup(uint32_t mask, bool paused)
{
    ReleaseFinished();
    std::lock_guard<std::mutex> lock(m_channelMutex);
    for (auto& channel : m_channels) {
        if (channel->m_groupMask.load(std::memory_order_relaxed) & mask) channel->m_paused = paused;
    }
}

void Mixer::StopAll()
{
    ReleaseFinished();
    std::lock_guard<std::mutex> lock(m_channelMutex);
    m_channels.clear();
}

void Mixer::AddEffect(SmartPtr<AudioEffect> effect)
{
    if (!effect) return;
    std::lock_guard<std::mutex> lock(m_effectMutex);
    m_effects.push_back(effect);
}

// Waits for a refill in progress, so the audio thread no longer uses the effect on return. False
// also when the effect finished earlier and Refill dropped it.
bool Mixer::RemoveEffect(AudioEffect* effect)
{
    std::lock_guard<std::mutex> lock(m_effectMutex);
    for (auto it = m_effects.begin(); it != m_effects.end(); ++it) {
        if (it->Get() == effect) {
            m_effects.erase(it);
            return true;
        }
    }
    return false;
}

// Without a device the values are dropped, not kept for the next one.
void Mixer::SetDeviceParameter(uint32_t a, uint32_t b)
{
    if (m_device) m_device->SetParameter(a, b);
}

uint32_t Mixer::GetChannelCount()
{
    std::lock_guard<std::mutex> lock(m_channelMutex);
    return static_cast<uint32_t>(m_channels.size());
}

} // namespace Zelk
