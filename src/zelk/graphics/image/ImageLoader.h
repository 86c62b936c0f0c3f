#pragma once
// Image decoding: the factory that recognises a container by its first bytes,
// the preferred extensions for extension-less asset names, and the base of
// every decoder. Image files are outside input: a damaged, truncated or lying
// file gives a null surface, never a crash.
#include <cstddef>
#include <cstdint>

#include "zelk/base/IOStream.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/pixeldata/PixelData.h"

namespace Zelk {

class Surface;

class ImageLoader : public RefCounter {
public:
    ImageLoader();
    ~ImageLoader() override;

    // Decodes the attached stream from its current position; a new surface
    // (count 0), or null when the stream does not hold a valid image.
    virtual Surface* Load() = 0;

    // Row interface of the decoders that work row by row: ReadHeader, then
    // GetHeight() rows of GetWidth() pixels in GetFormat(), top row first.
    virtual bool ReadHeader() { return false; }
    virtual int GetWidth() { return 0; }
    virtual int GetHeight() { return 0; }
    virtual int32_t GetFormat() { return PixelFormatNone; }
    // Fills one row; false when the data is damaged (the row is then undefined).
    virtual bool ReadRow(uint8_t* row) { (void)row; return false; }

    int32_t GetPixelFormat() { return GetFormat(); }
    void SetStream(SeekableStream* stream) { m_stream = stream; }
    SeekableStream* GetStream() const { return m_stream.Get(); }

    // The preferred extensions (no dots), null-terminated, fixed on first use
    // from the GL compression capabilities.
    static const char* const* GetExtensions();
    // Test hook: the next GetExtensions builds the list again.
    static void ResetExtensions();
    // base + the first extension that opens, or "".
    static NarrowString FindImageFile(const NarrowString& base);

    // A new loader (count 0, no stream) for the stream's format, or null.
    static ImageLoader* CreateLoader(SeekableStream* stream);
    static bool IsImage(SeekableStream* stream);
    // CreateLoader, then the stream rewound and attached.
    static ImageLoader* OpenLoader(SeekableStream* stream);
    static Surface* LoadImage(SeekableStream* stream);
    static Surface* LoadImage(const NarrowString& path);

    // The animated-image loader lives with the animated surfaces; it plugs in
    // here. Without it, XML image descriptions are not recognised.
    typedef ImageLoader* (*LoaderFactory)();
    static void SetAnimLoaderFactory(LoaderFactory factory);

    // Limits applied to every header before anything is allocated.
    static constexpr int MAX_SIDE = 16384;
    static size_t s_maxPixels;
    static bool SizeAllowed(int64_t width, int64_t height);

protected:
    // Load through the row interface: header, a memory pixel data of the
    // header's size and format, every row; null when any step fails.
    Surface* LoadByRows();
    SmartPtr<SeekableStream> m_stream;
};

} // namespace Zelk
