/*
 * Finds the decoder for a stream by running a table of signature tests, then drives it to a
 * surface. LoadImage opens the loader through OpenLoader, which calls CreateLoader, rewinds and
 * attaches the stream, and then calls the decoder's Load; decoders that work by rows come back
 * here through LoadByRows. File-scope state holds the extension list, guarded by a lock, and the
 * factory for animated images, which must be set before such descriptions can be recognised.
 */
#include "zelk/graphics/image/ImageLoader.h"

#include <cstring>
#include <mutex>

#include "zelk/graphics/batcher/OpenGL.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/image/DdsImageLoader.h"
#include "zelk/graphics/image/EtcImageLoader.h"
#include "zelk/graphics/image/ImageLoader565.h"
#include "zelk/graphics/image/JpegImageLoader.h"
#include "zelk/graphics/image/JpgaImageLoader.h"
#include "zelk/graphics/image/PngImageLoader.h"
#include "zelk/graphics/image/PvrImageLoader.h"
#include "zelk/graphics/image/PvrPlusImageLoader.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/Vfs.h"

namespace Zelk {

// 67,108,864 pixels, for example 8192 x 8192. A square image of MAX_SIDE is therefore refused
// although both of its sides pass.
size_t ImageLoader::s_maxPixels = size_t(1) << 26;

namespace {

const int MAX_EXTENSIONS = 8;
const char* s_extensions[MAX_EXTENSIONS + 1];
bool s_extensionsBuilt = false;
// Loader threads look images up while the main thread does: the list is
// built once, under this lock.
std::mutex s_extensionsLock;
ImageLoader::LoaderFactory s_animFactory = nullptr;

bool IsAnimDescription(SeekableStream* stream)
{
    // Without a factory the test must fail, or CreateLoader would stop at this candidate and
    // return null.
    if (!s_animFactory) return false;
    static const char DECLARATION[] = "<?xml version=\"1.0\"";
    // One less than the array, so the terminating null is not compared with the file.
    char bytes[sizeof(DECLARATION) - 1];
    return stream->Read(bytes, sizeof bytes) == static_cast<int32_t>(sizeof bytes)
        && memcmp(bytes, DECLARATION, sizeof bytes) == 0;
}

ImageLoader* NewAnimLoader() { return s_animFactory ? s_animFactory() : nullptr; }

template <class T>
ImageLoader* New() { return new T; }

// Pairs a signature test with the function that makes its loader. A test may move the stream, and
// CreateLoader rewinds before the next one.
struct Candidate {
    bool (*test)(SeekableStream*);
    ImageLoader* (*create)();
};

// The recognition order matters: the PowerVR tests read a whole header.
const Candidate CANDIDATES[] = {
    { PngImageLoader::IsPng, New<PngImageLoader> },
    { JpegImageLoader::IsJpeg, New<JpegImageLoader> },
    { IsAnimDescription, NewAnimLoader },
    { ImageLoader565::Is565, New<ImageLoader565> },
    { DdsImageLoader::IsDds, New<DdsImageLoader> },
    { PvrImageLoader::IsPvr, New<PvrImageLoader> },
    { EtcImageLoader::IsEtc, New<EtcImageLoader> },
    { PvrPlusImageLoader::IsPvrPlus, New<PvrPlusImageLoader> },
    { JpgaImageLoader::IsJpga, New<JpgaImageLoader> },
};

} // namespace

ImageLoader::ImageLoader() {}
ImageLoader::~ImageLoader() {}

bool ImageLoader::SizeAllowed(int64_t width, int64_t height)
{
    // The sides are checked before the product, which then stays at or below 2^28 and cannot
    // overflow. 16384 x 4096 just passes; 16384 x 4097 does not.
    return width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE
        && static_cast<uint64_t>(width * height) <= s_maxPixels;
}

// ReadHeader must succeed before the size and format getters mean anything, so it comes first. A
// failure in any row drops the whole image, and the smart pointer releases the partly filled
// buffer.
Surface* ImageLoader::LoadByRows()
{
    if (!m_stream || !ReadHeader()) return nullptr;
    int width = GetWidth();
    int height = GetHeight();
    int32_t format = GetFormat();
    if (!SizeAllowed(width, height) || !IsValidPixelFormat(format) || IsCompressedPixelFormat(format))
        return nullptr;
    SmartPtr<MemPixelData> pixels = new MemPixelData(width, height, format);
    uint8_t* row = pixels->GetData();
    // Stepping by the buffer's own pitch keeps the rows right whatever its row length is.
    for (int y = 0; y < height; ++y, row += pixels->m_pitch)
        if (!ReadRow(row)) return nullptr;
    // The decoded rows are the texture's pixels as they stand: no copy.
    return new Surface(new PixelDataGL(pixels.Get(), true));
}

const char* const* ImageLoader::GetExtensions()
{
    std::lock_guard<std::mutex> hold(s_extensionsLock);
    if (!s_extensionsBuilt) {
        const OpenGL::Caps& caps = OpenGL::GetCaps();
        int n = 0;
        // Order is preference: formats the graphics processor can take come before the general
        // ones. With ETC1 alone the list is etc+, etc, png, jpga, jpg. With all capabilities it
        // has eight entries, which fills MAX_EXTENSIONS and leaves the last slot for the null; a
        // new extension needs a larger array.
        if (caps.dxtc) s_extensions[n++] = "dds";
        if (caps.etc1) s_extensions[n++] = "etc+";
        if (caps.pvrtc) s_extensions[n++] = "pvr+";
        if (caps.etc1) s_extensions[n++] = "etc";
        if (caps.pvrtc) s_extensions[n++] = "pvr";
        s_extensions[n++] = "png";
        s_extensions[n++] = "jpga";
        s_extensions[n++] = "jpg";
        s_extensions[n] = nullptr;
        s_extensionsBuilt = true;
    }
    return s_extensions;
}

void ImageLoader::ResetExtensions()
{
    std::lock_guard<std::mutex> hold(s_extensionsLock);
    // Only the flag is cleared; the old entries stay in the array until GetExtensions overwrites
    // them.
    s_extensionsBuilt = false;
}

NarrowString ImageLoader::FindImageFile(const NarrowString& base)
{
    for (const char* const* ext = GetExtensions(); *ext; ++ext) {
        // No dot is inserted, so base must end with one: "logo." gives "logo.png".
        NarrowString name = base + *ext;
        SmartPtr<File> file = Vfs::Open(name.c_str());
        if (file) return name;
    }
    return NarrowString();
}

void ImageLoader::SetAnimLoaderFactory(LoaderFactory factory) { s_animFactory = factory; }

ImageLoader* ImageLoader::CreateLoader(SeekableStream* stream)
{
    if (!stream) return nullptr;
    for (const Candidate& c : CANDIDATES) {
        // Each test expects the first byte of the file, and the one before it has consumed some. A
        // failed seek counts as no match.
        if (!stream->Seek(0, SEEK_ORIGIN_SET)) continue;
        if (c.test(stream)) return c.create();
    }
    return nullptr;
}

bool ImageLoader::IsImage(SeekableStream* stream)
{
    // The loader is made only to be released again here; the stream is left wherever the last test
    // stopped.
    SmartPtr<ImageLoader> loader = CreateLoader(stream);
    return !loader.IsNull();
}

ImageLoader* ImageLoader::OpenLoader(SeekableStream* stream)
{
    ImageLoader* loader = CreateLoader(stream);
    if (!loader) return nullptr;
    // The matching test has read past the signature, but Load starts at the current position.
    stream->Seek(0, SEEK_ORIGIN_SET);
    loader->SetStream(stream);
    return loader;
}

Surface* ImageLoader::LoadImage(SeekableStream* stream)
{
    // This reference keeps the stream alive for the whole call, even if the caller passed one that
    // nobody else holds.
    SmartPtr<SeekableStream> hold = stream;
    SmartPtr<ImageLoader> loader = OpenLoader(stream);
    if (!loader) return nullptr;
    return loader->Load();
}

Surface* ImageLoader::LoadImage(const NarrowString& path)
{
    SmartPtr<File> file = Vfs::Open(path.c_str());
    if (!file) return nullptr;
    return LoadImage(file.Get());
}

} // namespace Zelk
