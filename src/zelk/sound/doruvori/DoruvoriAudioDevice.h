#pragma once
// The platform audio device: opens the PCM sink in the mixer's format and
// runs one playback thread that pulls a block of the settings' buffer size
// from the stream and hands it to the sink's blocking write.
#include <atomic>
#include <memory>
#include <thread>

#include "zelk/base/WeakRefCounter.h"
#include "zelk/sound/AudioDevice.h"

namespace Platform {
class PcmSink;
}

namespace Zelk {

class DoruvoriAudioDevice : public AudioDevice {
public:
    DoruvoriAudioDevice(const AudioFormat& format, const MixerSettings& settings);
    // Stops and joins the playback thread when one runs, then closes the PCM.
    ~DoruvoriAudioDevice() override;
    DoruvoriAudioDevice(const DoruvoriAudioDevice&) = delete;
    DoruvoriAudioDevice& operator=(const DoruvoriAudioDevice&) = delete;

    void Start(AudioStream* stream) override;
    void SetParameter(uint32_t, uint32_t) override {}
    const AudioFormat& GetFormat() const override { return m_format; }

    // Whether the PCM opened; a device without one paces itself instead.
    bool IsOpen() const { return m_sink != nullptr; }

    static void* PlaybackThreadEntry(void* device);

private:
    void PlaybackLoop();
    void WaitOneBlock(uint32_t bytes);

    AudioFormat m_format;
    // The stream the playback thread reads, set by Start. Weak, so a device
    // never keeps its stream alive; one per device, so two devices never
    // read each other's stream.
    WeakPtr<AudioStream> m_stream;
    std::unique_ptr<Platform::PcmSink> m_sink;
    std::unique_ptr<uint8_t[]> m_transfer;
    uint32_t m_transferBytes;
    std::thread m_thread;
    std::atomic<bool> m_quit;
};

} // namespace Zelk
