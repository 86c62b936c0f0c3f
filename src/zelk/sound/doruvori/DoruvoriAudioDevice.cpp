#include "zelk/sound/doruvori/DoruvoriAudioDevice.h"

#include <chrono>

#include "platform/sound/PcmSink.h"

namespace Zelk {

AudioDevice::CreateFunction AudioDevice::s_createOverride = nullptr;

AudioDevice* AudioDevice::Create(const AudioFormat& format, const MixerSettings& settings)
{
    if (s_createOverride) return s_createOverride(format, settings);
    return new DoruvoriAudioDevice(format, settings);
}

DoruvoriAudioDevice::DoruvoriAudioDevice(const AudioFormat& format, const MixerSettings& settings)
    : m_format(format), m_transfer(new uint8_t[settings.bufferBytes ? settings.bufferBytes : 1]),
      m_transferBytes(settings.bufferBytes), m_quit(false)
{
    // The sink takes the requested format; a sink that cannot be opened
    // leaves a device whose playback only keeps time.
    m_sink = Platform::CreatePcmSink(m_format.channels, m_format.rate);
}

DoruvoriAudioDevice::~DoruvoriAudioDevice()
{
    if (m_thread.joinable()) {
        m_quit.store(true);
        m_thread.join();
    }
    m_sink.reset();
}

void DoruvoriAudioDevice::Start(AudioStream* stream)
{
    if (m_thread.joinable()) return;
    m_stream = stream;
    m_thread = std::thread(&DoruvoriAudioDevice::PlaybackThreadEntry, this);
}

void* DoruvoriAudioDevice::PlaybackThreadEntry(void* device)
{
    static_cast<DoruvoriAudioDevice*>(device)->PlaybackLoop();
    return nullptr;
}

void DoruvoriAudioDevice::PlaybackLoop()
{
    const uint32_t frameBytes = m_format.channels == 2 ? 4u : 2u;
    while (!m_quit.load()) {
        // The stream is used without taking a reference: a reference taken
        // here could be the last one, destroying the mixer on this thread
        // (which would then join itself) or reviving one being destroyed.
        // The stream releases its device, joining this thread, before it dies.
        AudioStream* stream = m_stream.Peek();
        uint32_t n = stream ? stream->Read(m_transfer.get(), m_transferBytes) : 0;
        if (n > m_transferBytes) n = m_transferBytes;
        if (n == 0) {
            // Nothing to play: keep time rather than spin.
            WaitOneBlock(m_transferBytes);
            continue;
        }
        uint32_t frames = n / frameBytes;
        if (!m_sink || !m_sink->Write(reinterpret_cast<const int16_t*>(m_transfer.get()), frames))
            WaitOneBlock(n);
    }
}

void DoruvoriAudioDevice::WaitOneBlock(uint32_t bytes)
{
    const uint32_t frameBytes = m_format.channels == 2 ? 4u : 2u;
    const uint32_t rate = m_format.rate ? m_format.rate : 44100;
    uint64_t micros = static_cast<uint64_t>(bytes / frameBytes) * 1000000u / rate;
    if (micros == 0) micros = 1000;
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
}

} // namespace Zelk
