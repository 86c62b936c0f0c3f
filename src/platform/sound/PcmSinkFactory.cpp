#include <cstdlib>

#include "platform/sound/PcmSink.h"

namespace Platform {

namespace {

std::unique_ptr<PcmSink> OpenAuto(const std::string&, uint32_t channels, uint32_t rate)
{
    std::unique_ptr<PcmSink> sink = OpenAlsaSink(channels, rate);
    return sink ? std::move(sink) : OpenNullSink(channels, rate);
}
std::unique_ptr<PcmSink> OpenAlsa(const std::string&, uint32_t channels, uint32_t rate)
{
    return OpenAlsaSink(channels, rate);
}
std::unique_ptr<PcmSink> OpenNull(const std::string&, uint32_t channels, uint32_t rate)
{
    return OpenNullSink(channels, rate);
}
std::unique_ptr<PcmSink> OpenWav(const std::string& argument, uint32_t channels, uint32_t rate)
{
    return OpenWavSink(argument, channels, rate, true);
}
std::unique_ptr<PcmSink> OpenWavFast(const std::string& argument, uint32_t channels, uint32_t rate)
{
    return OpenWavSink(argument, channels, rate, false);
}

struct Backend {
    const char* name;
    std::unique_ptr<PcmSink> (*open)(const std::string& argument, uint32_t channels, uint32_t rate);
};

const Backend s_backends[] = {
    {"auto", OpenAuto}, {"alsa", OpenAlsa}, {"null", OpenNull}, {"wav", OpenWav}, {"wavfast", OpenWavFast},
};

} // namespace

std::unique_ptr<PcmSink> CreatePcmSink(const std::string& setting, uint32_t channels, uint32_t rate)
{
    // "name" or "name:argument".
    std::string::size_type colon = setting.find(':');
    std::string name = setting.substr(0, colon);
    std::string argument = colon == std::string::npos ? std::string() : setting.substr(colon + 1);
    for (const Backend& backend : s_backends) {
        if (name == backend.name) return backend.open(argument, channels, rate);
    }
    return OpenAuto(argument, channels, rate);
}

std::unique_ptr<PcmSink> CreatePcmSink(uint32_t channels, uint32_t rate)
{
    const char* setting = std::getenv("TARNWICK_SOUND");
    return CreatePcmSink(setting ? std::string(setting) : std::string(), channels, rate);
}

} // namespace Platform
