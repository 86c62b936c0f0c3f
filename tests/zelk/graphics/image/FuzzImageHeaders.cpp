// libFuzzer target for the DDS, PowerVR (PVRTC and ETC1), C565 and PVR+
// loaders. The first byte picks the loader and whether the GPU compression
// paths are on; the rest is the file.
#include <cstdint>

#include "zelk/graphics/batcher/OpenGL.h"
#include "zelk/graphics/image/DdsImageLoader.h"
#include "zelk/graphics/image/EtcImageLoader.h"
#include "zelk/graphics/image/ImageLoader565.h"
#include "zelk/graphics/image/PvrImageLoader.h"
#include "zelk/graphics/image/PvrPlusImageLoader.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/CachedFile.h"

using namespace Zelk;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ImageLoader::s_maxPixels = 1 << 20;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    bool gpu = (data[0] & 0x80) != 0;
    OpenGL::ForceCompressionCaps(gpu, gpu, gpu);
    SmartPtr<SeekableStream> stream = new CachedFile(data + 1, static_cast<uint32_t>(size - 1), true);
    SmartPtr<ImageLoader> loader;
    switch ((data[0] & 0x7F) % 5) {
    case 0: loader = new DdsImageLoader; break;
    case 1: loader = new PvrImageLoader; break;
    case 2: loader = new EtcImageLoader; break;
    case 3: loader = new ImageLoader565; break;
    default: loader = new PvrPlusImageLoader; break;
    }
    loader->SetStream(stream.Get());
    SmartPtr<Surface> surface = loader->Load();
    return 0;
}
