#pragma once
// The platform's PCM output: a blocking write of interleaved signed 16-bit
// frames. Backends: ALSA's default device, a null sink paced by the wall
// clock, and a WAV-file sink. One factory picks the backend from the
// TARNWICK_SOUND setting.
#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

class PcmSink {
public:
    virtual ~PcmSink() {}
    // Blocks until the frames are taken (at about the rate they play).
    // False when the write failed.
    virtual bool Write(const int16_t* samples, uint32_t frames) = 0;
    virtual const char* GetName() const = 0;
};

// The sink the setting names, opened for the format; null when it cannot be
// opened or the setting names no sink. Settings: "alsa", "null", "wav:<path>"
// (paced like a device), "wavfast:<path>" (unpaced), and "" or "auto": ALSA
// when a device opens, else null. A chosen sink that does not open, and the
// automatic choice falling back to null, are told once on the standard error.
std::unique_ptr<PcmSink> CreatePcmSink(const std::string& setting, uint32_t channels, uint32_t rate);
// False, with a message naming the accepted settings, when setting names no
// sink.
bool CheckPcmSinkSetting(const std::string& setting, std::string& error);
// The same with the TARNWICK_SOUND environment variable as the setting.
std::unique_ptr<PcmSink> CreatePcmSink(uint32_t channels, uint32_t rate);

std::unique_ptr<PcmSink> OpenAlsaSink(uint32_t channels, uint32_t rate);
std::unique_ptr<PcmSink> OpenNullSink(uint32_t channels, uint32_t rate);
// The first open of a path in this process starts a fresh file; later opens
// with the same format append, so a run paused and resumed stays one
// recording. Sizes in the header are kept current after every write.
std::unique_ptr<PcmSink> OpenWavSink(const std::string& path, uint32_t channels, uint32_t rate, bool paced);

} // namespace Platform
