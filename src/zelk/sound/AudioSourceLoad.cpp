// The sound file factory: the name's extension picks the decoder.
#include <cstring>

#include "zelk/sound/AudioBuffer.h"
#include "zelk/sound/AudioOgg.h"
#include "zelk/sound/AudioRTAC.h"
#include "zelk/sound/AudioWave.h"
#include "zelk/sound/xm/AudioXM.h"
#include "zelk/vfs/Vfs.h"

namespace Zelk {

namespace {

bool EndsWith(const NarrowString& name, const char* suffix)
{
    size_t n = std::strlen(suffix);
    // The length test comes first because the subtraction is unsigned: for the name "a" and the
    // suffix ".ogg" it would wrap to a huge position.
    return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
}

// The Ogg decoder takes an opened file instead of a name, so LoadCachedOgg can give it a cached
// one.
AudioSource* OpenOgg(const NarrowString& name) { return AudioOgg::Create(Vfs::Open(name.c_str())); }

AudioSource* OpenRTAC(const NarrowString& name) { return AudioRTAC::Create(name); }

AudioSource* OpenWave(const NarrowString& name) { return AudioWave::Create(name); }

AudioSource* OpenXM(const NarrowString& name) { return AudioXM::Create(name); }

struct Decoder {
    const char* extension;
    AudioSource* (*open)(const NarrowString& name);
};

// Compared case-sensitively, in this order.
const Decoder DECODERS[] = {
    {".wav", OpenWave},
    {".ogg", OpenOgg},
    {".xm", OpenXM},
    {".rtac", OpenRTAC},
};

} // namespace

AudioSource* AudioSource::Load(const NarrowString& name, bool decodeWhole)
{
    // The shortest name that passes is one like "a.xm"; a bare ".xm" has 3 characters and yields
    // null.
    if (name.size() < 4) return nullptr;
    for (const Decoder& decoder : DECODERS) {
        if (!EndsWith(name, decoder.extension)) continue;
        // The first matching row decides: if its decoder returns null, that null is the result and
        // no later row is tried.
        AudioSource* source = decoder.open(name);
        if (source && decodeWhole) return AudioBuffer::Create(source);
        return source;
    }
    return nullptr;
}

AudioSource* AudioSource::LoadCachedOgg(const NarrowString& name)
{
    if (!EndsWith(name, ".ogg")) return nullptr;
    return AudioOgg::Create(Vfs::OpenCached(name.c_str()));
}

} // namespace Zelk
