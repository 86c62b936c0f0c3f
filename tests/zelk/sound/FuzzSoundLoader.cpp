// libFuzzer target for one sound loader, chosen at build time (FUZZ_WAVE,
// FUZZ_RTAC or FUZZ_XM): the input is opened as that format from memory,
// then read, sought and (for modules) rendered for a while.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zelk/sound/AudioRTAC.h"
#include "zelk/sound/AudioWave.h"
#include "zelk/sound/xm/AudioXM.h"
#include "zelk/vfs/CachedFile.h"

namespace {

Zelk::AudioSource* Open(Zelk::SeekableStream* stream)
{
#if defined(FUZZ_WAVE)
    return Zelk::AudioWave::CreateFromStream(stream);
#elif defined(FUZZ_RTAC)
    return Zelk::AudioRTAC::CreateFromStream(stream);
#elif defined(FUZZ_XM)
    return Zelk::AudioXM::CreateFromStream(stream);
#else
#error "choose a loader"
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    Zelk::SmartPtr<Zelk::AudioSource> source =
        Open(new Zelk::CachedFile(size ? data : reinterpret_cast<const uint8_t*>(""), static_cast<uint32_t>(size), false));
    if (!source) return 0;
    // Announced lengths never exceed what the file can hold.
    uint32_t length = source->Length();
    if (length > 2 * size + 64) __builtin_trap();
    std::vector<uint8_t> buffer(8192);
#if defined(FUZZ_XM)
    // Modules never end; render the better part of a second of them.
    uint32_t budget = 1u << 15;
#else
    uint32_t budget = 1u << 22;
#endif
    uint32_t got;
    while (budget > 0 && (got = source->Read(buffer.data(), static_cast<uint32_t>(buffer.size()))) > 0) {
        if (got > buffer.size()) __builtin_trap();
        budget = got > budget ? 0 : budget - got;
    }
    for (uint32_t p : {length / 3 * 2, 0u, length, length + 4, 6u}) {
        source->Seek(p);
        source->Read(buffer.data(), 256);
    }
    source->Rewind();
    source->Read(buffer.data(), 1000);
    return 0;
}
