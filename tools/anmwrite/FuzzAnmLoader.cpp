// libFuzzer target: loads the input as an animation file, once from a stream
// (a field per read) and once from memory, and checks that both readers agree
// and that a damaged file leaves nothing behind. Then exercises the image
// name replacement over whatever tree was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "anime_studio/AnimationData.h"
#include "anime_studio/Loader.h"
#include "zelk/vfs/CachedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu) return 0;
    const uint32_t length = static_cast<uint32_t>(size);

    AnimeStudio::AnimationData fromStream;
    Zelk::SmartPtr<Zelk::CachedFile> file = new Zelk::CachedFile(data, length, false);
    AnimeStudio::Loader streamLoader(file.Get());
    const bool streamOk = fromStream.Load(streamLoader);

    AnimeStudio::AnimationData fromMemory;
    AnimeStudio::Loader memoryLoader(data, length);
    const bool memoryOk = fromMemory.Load(memoryLoader);

    if (streamOk != memoryOk || fromStream.m_layers.size() != fromMemory.m_layers.size() ||
        fromStream.m_markers.size() != fromMemory.m_markers.size()) {
        abort();
    }
    if (!streamOk && (!fromStream.m_layers.empty() || !fromStream.m_markers.empty())) abort();

    fromStream.ReplaceImageSuffix("_a", "_b");
    fromStream.ReplaceImagePrefix("", "x/");
    return 0;
}
