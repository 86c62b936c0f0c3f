/*
 * Turns a source's PCM into the mixer's format and adds it to the mix. The constructor settles the
 * conversion once; after that Mix drives each block: Read pulls source data through ReadSource
 * into the back of a per-thread scratch buffer and converts it into the front, the effects then
 * work on it in place, and the result is added with saturation. The effect list is shared between
 * threads and guarded by a mutex, while the loop and paused flags are atomics read without it.
 */
#include "zelk/sound/mixer/AudioChannel.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Zelk {

namespace {

// Scratch for channel reads, reused by every channel mixed on this thread.
// It grows to 9 times the largest request and never shrinks.
struct Scratch {
    std::unique_ptr<uint8_t[]> buffer;
    // Largest request served so far in output bytes, not the size of the buffer.
    uint32_t requestBytes = 0;
};
thread_local Scratch s_scratch;

} // namespace

AudioChannel::AudioChannel(const AudioFormat& mixerFormat, SmartPtr<AudioSource> source)
    : m_mixRoutine(&AudioChannel::AddSaturating), m_conversion{nullptr, 0}, m_convertible(false),
      m_source(source), m_mixerFormat(mixerFormat), m_sourceFormat{0, 0}, m_loop(false),
      m_paused(true), m_groupMask(0), m_heldSample(0), m_heldCount(0)
{
    // Without a source the format stays 0/0 and m_convertible false, so Read returns 0 before it
    // touches m_source.
    if (m_source) m_sourceFormat = m_source->GetFormat();
    m_rateMode = AudioRateMode(mixerFormat.rate, m_sourceFormat.rate);
    m_channelMode = AudioChannelMode(mixerFormat.channels, m_sourceFormat.channels);
    m_convertible = m_source && FindAudioConversion(mixerFormat, m_sourceFormat, m_conversion);
}

AudioChannel::~AudioChannel() {}

bool AudioChannel::IsConvertible(const AudioFormat& mixerFormat, const AudioSource* source)
{
    AudioConversion unused;
    return source && FindAudioConversion(mixerFormat, source->GetFormat(), unused);
}

void AudioChannel::AddEffect(SmartPtr<AudioEffect> effect)
{
    if (!effect) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_effects.push_back(effect);
}

bool AudioChannel::RemoveEffect(AudioEffect* effect)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_effects.begin(); it != m_effects.end(); ++it) {
        if (it->Get() == effect) {
            m_effects.erase(it);
            return true;
        }
    }
    return false;
}

uint32_t AudioChannel::ReadSource(uint8_t* dst, uint32_t bytes)
{
    // The loop flag is sampled once per call, so a change during a read takes effect at the next
    // one. Clamping to the request keeps the count within dst whatever the source returns.
    if (!m_loop.load(std::memory_order_relaxed)) return std::min(m_source->Read(dst, bytes), bytes);
    uint32_t done = 0;
    bool afterRewind = false;
    while (done < bytes) {
        uint32_t n = std::min(m_source->Read(dst + done, bytes - done), bytes - done);
        if (n == 0 && afterRewind) break; // an empty source: nothing to loop
        done += n;
        afterRewind = false;
        // A short read counts as the end of the data. A 100-byte source asked for 250 delivers
        // 100, rewinds, 100, rewinds, then 50.
        if (done < bytes) {
            m_source->Rewind();
            afterRewind = true;
        }
    }
    return done;
}

uint32_t AudioChannel::Read(void* out, uint32_t bytes)
{
    if (!m_convertible || bytes == 0) return 0;
    uint8_t* output = static_cast<uint8_t*>(out);
    if (!m_conversion.converter) return ReadSource(output, bytes);

    const uint32_t outFrame = m_mixerFormat.FrameBytes();
    const uint32_t sourceFrame = m_sourceFormat.FrameBytes();
    // AUDIO_RATE_QUARTER gives -2 and AUDIO_RATE_QUADRUPLE gives 2, so the sign picks the shift
    // direction below.
    const int32_t rateStep = static_cast<int32_t>(m_rateMode) - AUDIO_RATE_SAME; // log2 of output/source frames
    bytes -= bytes % outFrame;
    if (bytes == 0) return 0;

    uint32_t held = m_heldCount;
    m_heldCount = 0;
    uint32_t newHeld = 0;
    // A doubled source ending in the middle of a pair: produce the whole pair,
    // drop its second half and feed its sample again at the next read.
    if (m_rateMode == AUDIO_RATE_DOUBLE && ((bytes / outFrame) & 1u)) {
        bytes += outFrame;
        newHeld = 1;
    }

    const uint32_t outFrames = bytes / outFrame;
    // Rounds up when repeating: quadrupling, 5 output frames need (5 + 3) >> 2 = 2 source frames.
    // Quartering, they need 5 << 2 = 20.
    uint32_t sourceFrames = rateStep >= 0 ? (outFrames + (1u << rateStep) - 1) >> rateStep
                                          : outFrames << -rateStep;
    uint32_t wanted = sourceFrames * sourceFrame;
    // Source data goes behind the output so the converter never overwrites samples it has yet to
    // read. The widest case, quartering stereo to mono, reads 8 source bytes per output byte: 1024
    // bytes of output put 8192 behind them, ending at 9216 of the 9232 allocated.
    uint8_t* source = output + bytes;

    uint32_t have = 0;
    if (held) {
        std::memcpy(source, &m_heldSample, sourceFrame);
        have = sourceFrame;
    }
    if (wanted > have) have += ReadSource(source + have, wanted - have);
    if (have == 0) return 0;

    uint32_t availFrames = have / sourceFrame;
    uint32_t producible = rateStep >= 0 ? availFrames << rateStep : availFrames >> -rateStep;
    uint32_t outBytes = std::min(producible, outFrames) * outFrame;
    if (newHeld && outBytes >= outFrame) outBytes -= outFrame;
    if (outBytes == 0) return 0;
    m_conversion.converter(reinterpret_cast<const int16_t*>(source), reinterpret_cast<int16_t*>(output), outBytes);

    if (newHeld) {
        m_heldSample = 0;
        std::memcpy(&m_heldSample, output + outBytes - outFrame, outFrame);
        m_heldCount = 1;
    }
    return outBytes;
}

uint32_t AudioChannel::Mix(void* mix, uint32_t bytes)
{
    // The source is not read while paused, so it resumes where it stopped.
    if (m_paused.load(std::memory_order_relaxed)) return bytes;
    // A request whose read buffer size would not fit 32 bits cannot be
    // served: the channel ends instead of reading past its scratch.
    if (bytes > (UINT32_MAX - 16) / 9) return 0;
    if (bytes > s_scratch.requestBytes) {
        s_scratch.buffer.reset(new uint8_t[ReadBufferBytes(bytes)]);
        s_scratch.requestBytes = bytes;
    }
    uint8_t* scratch = s_scratch.buffer.get();
    uint32_t n = Read(scratch, bytes);
    if (n == 0) return 0;
    {
        // Taken only after Read, so a slow source does not hold up AddEffect or RemoveEffect.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_effects.begin(); it != m_effects.end();) {
            // Each effect receives the byte count the previous one left; the clamp keeps the final
            // add inside the mix buffer.
            n = std::min((*it)->Process(scratch, bytes, n), bytes);
            if ((*it)->IsFinished())
                it = m_effects.erase(it);
            else
                ++it;
        }
    }
    (this->*m_mixRoutine)(reinterpret_cast<const int16_t*>(scratch), static_cast<int16_t*>(mix), n / 2);
    // This is the count after the effects, so one that shortens the block looks to the caller like
    // a source that ended.
    return n;
}

void AudioChannel::AddSaturating(const int16_t* source, int16_t* mix, uint32_t count)
{
    MixSaturating(source, mix, count);
}

} // namespace Zelk
