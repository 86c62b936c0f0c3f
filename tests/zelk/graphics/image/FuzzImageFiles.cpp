// libFuzzer target for the PNG, JPEG and JPGA loaders. The first byte picks
// the loader, the rest is the file. JPGA files may name "colour.jpg" and "alpha.jpg",
// small valid parts written to a temporary asset folder at start-up.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "ImageGen.h"
#include "support/TestSupport.h"
#include "zelk/graphics/image/JpegImageLoader.h"
#include "zelk/graphics/image/JpgaImageLoader.h"
#include "zelk/graphics/image/PngImageLoader.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/Vfs.h"

using namespace Zelk;

namespace {

// The parts live in a temporary folder that becomes the working directory,
// so relative corpus folders and the artifact prefix are made absolute first.
void AbsoluteArguments(int* argc, char*** argv)
{
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    char cwd[4096];
    std::string here = getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" : std::string();
    bool prefix = false;
    for (int i = 0; i < *argc; ++i) {
        std::string a = (*argv)[i];
        if (a.rfind("-artifact_prefix=", 0) == 0) prefix = true;
        if (i > 0 && !a.empty() && a[0] != '-' && a[0] != '/') a = here + a;
        args.push_back(a);
    }
    if (!prefix) args.push_back("-artifact_prefix=" + here);
    for (std::string& a : args) pointers.push_back(&a[0]);
    pointers.push_back(nullptr);
    *argc = static_cast<int>(args.size());
    *argv = pointers.data();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    AbsoluteArguments(argc, argv);
    // Keep allocations for claimed sizes small enough for the fuzzer's limits.
    ImageLoader::s_maxPixels = 1 << 20;
    static TestSupport::ScopedTempDir dir;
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
