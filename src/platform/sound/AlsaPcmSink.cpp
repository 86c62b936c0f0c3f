#include <alsa/asoundlib.h>

#include <cstdarg>

#include "platform/sound/PcmSink.h"

namespace Platform {

namespace {

// ALSA reports failures through a global handler that prints; the engine
// prints nothing, so failures are only results here.
void SilentErrorHandler(const char*, int, const char*, int, const char*, ...) {}

class AlsaPcmSink : public PcmSink {
public:
    AlsaPcmSink(snd_pcm_t* pcm, uint32_t channels) : m_pcm(pcm), m_channels(channels) {}
    ~AlsaPcmSink() override
    {
        snd_pcm_drop(m_pcm); // stop at once; the device is being closed
        snd_pcm_close(m_pcm);
    }

    bool Write(const int16_t* samples, uint32_t frames) override
    {
        while (frames > 0) {
            snd_pcm_sframes_t n = snd_pcm_writei(m_pcm, samples, frames);
            if (n < 0) {
                // Underruns restart the stream instead of stopping it.
                if (snd_pcm_recover(m_pcm, static_cast<int>(n), 1) < 0) return false;
                continue;
            }
            frames -= static_cast<uint32_t>(n);
            samples += static_cast<size_t>(n) * m_channels;
        }
        return true;
    }
    const char* GetName() const override { return "alsa"; }

private:
    snd_pcm_t* m_pcm;
    uint32_t m_channels;
};

} // namespace

std::unique_ptr<PcmSink> OpenAlsaSink(uint32_t channels, uint32_t rate)
{
    snd_lib_error_set_handler(SilentErrorHandler);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
    // Resampling allowed, 100 ms of latency: plenty for 46 ms blocks.
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, channels, rate, 1,
                           100000) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::unique_ptr<PcmSink>(new AlsaPcmSink(pcm, channels));
}

} // namespace Platform
