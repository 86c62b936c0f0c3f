/*
 * Turns a sound setting into an open PcmSink. Find splits the setting and matches its name against
 * s_backends, and the matching row's function opens the sink with the text after the colon.
 * CheckPcmSinkSetting runs the same parse without opening anything, and is the one that explains a
 * bad setting, as CreatePcmSink just returns null for it.
 */
#include <cstdio>
#include <cstdlib>

#include "platform/sound/PcmSink.h"

namespace Platform {

namespace {

// What became of the sound, once a process: the device may be opened
// again after every pause.
void Tell(bool& told, const char* line)
{
    if (told) return;
    told = true;
    std::fprintf(stderr, "tarnwick: %s\n", line);
}

// Takes the unused argument only to fit the open pointer in Backend. The static flag lasts as long
// as the process, so a later fallback is silent, though ALSA is tried afresh each time.
std::unique_ptr<PcmSink> OpenAuto(const std::string&, uint32_t channels, uint32_t rate)
{
    static bool told = false;
    std::unique_ptr<PcmSink> sink = OpenAlsaSink(channels, rate);
    if (sink) return sink;
    Tell(told, "no ALSA sound device opens; sound is dropped (TARNWICK_SOUND=null chooses this quietly)");
    return OpenNullSink(channels, rate);
}
std::unique_ptr<PcmSink> OpenAlsa(const std::string&, uint32_t channels, uint32_t rate)
{
    static bool told = false;
    std::unique_ptr<PcmSink> sink = OpenAlsaSink(channels, rate);
    if (!sink) Tell(told, "TARNWICK_SOUND=alsa: ALSA's default device does not open; no sound");
    return sink;
}
std::unique_ptr<PcmSink> OpenNull(const std::string&, uint32_t channels, uint32_t rate)
{
    return OpenNullSink(channels, rate);
}
std::unique_ptr<PcmSink> OpenWav(const std::string& argument, uint32_t channels, uint32_t rate)
{
    static bool told = false;
    std::unique_ptr<PcmSink> sink = OpenWavSink(argument, channels, rate, true);
    if (!sink) Tell(told, "TARNWICK_SOUND: the WAV file cannot be written; no sound recorded");
    return sink;
}
std::unique_ptr<PcmSink> OpenWavFast(const std::string& argument, uint32_t channels, uint32_t rate)
{
    static bool told = false;
    std::unique_ptr<PcmSink> sink = OpenWavSink(argument, channels, rate, false);
    if (!sink) Tell(told, "TARNWICK_SOUND: the WAV file cannot be written; no sound recorded");
    return sink;
}

struct Backend {
    const char* name;
    bool takesPath;
    std::unique_ptr<PcmSink> (*open)(const std::string& argument, uint32_t channels, uint32_t rate);
};

// Names are compared whole, so wav does not catch wavfast and the order of rows is free. ACCEPTED
// is written by hand and must follow a change here.
const Backend s_backends[] = {
    {"auto", false, OpenAuto}, {"alsa", false, OpenAlsa},       {"null", false, OpenNull},
    {"wav", true, OpenWav},    {"wavfast", true, OpenWavFast},
};

const char* const ACCEPTED = "auto, alsa, null, wav:<path> or wavfast:<path>";

// The backend a setting names ("name" or "name:argument", "" for auto);
// null when it names none or its argument does not fit.
const Backend* Find(const std::string& setting, std::string& argument)
{
    std::string::size_type colon = setting.find(':');
    // Only the first colon splits, so a path may hold others: wav:/a:b gives wav and /a:b. Auto
    // stands in only for a wholly empty setting; :x has an empty name and matches no row.
    std::string name = setting.empty() ? std::string("auto") : setting.substr(0, colon);
    argument = colon == std::string::npos ? std::string() : setting.substr(colon + 1);
    for (const Backend& backend : s_backends) {
        if (name != backend.name) continue;
        // A colon must be there exactly when the backend takes a path, and the path must not be
        // empty: wav, wav: and null: are all refused.
        if (backend.takesPath != (colon != std::string::npos) || (backend.takesPath && argument.empty())) return nullptr;
        return &backend;
    }
    return nullptr;
}

} // namespace

bool CheckPcmSinkSetting(const std::string& setting, std::string& error)
{
    std::string argument;
    if (Find(setting, argument)) return true;
    error = "TARNWICK_SOUND=" + setting + " is not a sound output; use " + ACCEPTED;
    return false;
}

std::unique_ptr<PcmSink> CreatePcmSink(const std::string& setting, uint32_t channels, uint32_t rate)
{
    std::string argument;
    const Backend* backend = Find(setting, argument);
    return backend ? backend->open(argument, channels, rate) : nullptr;
}

std::unique_ptr<PcmSink> CreatePcmSink(uint32_t channels, uint32_t rate)
{
    const char* setting = std::getenv("TARNWICK_SOUND");
    // An unset variable and an empty one both end up as auto.
    return CreatePcmSink(setting ? std::string(setting) : std::string(), channels, rate);
}

} // namespace Platform
