// libFuzzer target for the PNG, JPEG and JPGA loaders. The first byte picks
// the loader, the rest is the file. JPGA files may name "colour.jpg" and "alpha.jpg",
// small valid parts written to a temporary asset folder at start-up.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ImageGen.h"
#include "support/TestSupport.h"
#include "zelk/graphics/image/JpegImageLoader.h"
#include "zelk/graphics/image/JpgaImageLoader.h"
#include "zelk/graphics/image/PngImageLoader.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/Vfs.h"

using namespace Zelk;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Keep allocations for claimed sizes small enough for the fuzzer's limits.
    ImageLoader::s_maxPixels = 1 << 20;
    static TestSupport::ScopedTempDir* dir = new TestSupport::ScopedTempDir;
    (void)dir;
    TestSupport::MakeDirs("app/native");
    ImageGen::Bytes grey(64, 200), rgb(192, 90);
    ImageGen::Bytes colour = ImageGen::MakeJpeg(8, 8, rgb, 3), alpha = ImageGen::MakeJpeg(8, 8, grey, 1);
    TestSupport::WriteFileBytes("app/native/colour.jpg", std::vector<unsigned char>(colour.begin(), colour.end()));
    TestSupport::WriteFileBytes("app/native/alpha.jpg", std::vector<unsigned char>(alpha.begin(), alpha.end()));
    Vfs::Init();
    Vfs::MountNative("", "", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    SmartPtr<SeekableStream> stream = new CachedFile(data + 1, static_cast<uint32_t>(size - 1), true);
    SmartPtr<ImageLoader> loader;
    switch (data[0] % 3) {
    case 0: loader = new PngImageLoader; break;
    case 1: loader = new JpegImageLoader; break;
    default: loader = new JpgaImageLoader; break;
    }
    loader->SetStream(stream.Get());
    SmartPtr<Surface> surface = loader->Load();
    return 0;
}
