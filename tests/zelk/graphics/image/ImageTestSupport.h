#pragma once
// Helpers of the image loader tests: byte streams, loading, and reading the
// pixels a surface was made from without a GL context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageGen.h"
#include "support/TestSupport.h"
#include "zelk/graphics/batcher/OpenGL.h"
#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/Vfs.h"

namespace ImageTest {

using ImageGen::Bytes;

inline Zelk::SmartPtr<Zelk::SeekableStream> Stream(const Bytes& bytes)
{
    return Zelk::SmartPtr<Zelk::SeekableStream>(
        new Zelk::CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true));
}

inline Zelk::SmartPtr<Zelk::Surface> Load(const Bytes& bytes)
{
    Zelk::SmartPtr<Zelk::SeekableStream> s = Stream(bytes);
    return Zelk::SmartPtr<Zelk::Surface>(Zelk::ImageLoader::LoadImage(s.Get()));
}

// Where a JPEG's first start-of-scan marker stands (0 when it has none).
inline size_t JpegScanHeader(const Bytes& jpeg)
{
    for (size_t i = 0; i + 3 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) return i;
    return 0;
}

// Where its first entropy-coded data begins, past that segment.
inline size_t JpegScanData(const Bytes& jpeg)
{
    const size_t at = JpegScanHeader(jpeg);
    return at == 0 ? 0 : at + 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
}

// The memory pixels behind a software-decoded surface (null for others).
inline const Zelk::PixelData* MemoryOf(const Zelk::Surface* surface)
{
    if (!surface || !surface->GetPixelData() || surface->GetPixelData()->m_kind != Zelk::PIXELDATA_GL)
        return nullptr;
    const Zelk::PixelDataGL* gl = static_cast<const Zelk::PixelDataGL*>(surface->GetPixelData());
    return gl->GetSource() ? gl->GetSource()->origin.Get() : nullptr;
}

inline Bytes PixelsOf(const Zelk::Surface* surface)
{
    const Zelk::PixelData* m = MemoryOf(surface);
    if (!m || !m->GetData()) return Bytes();
    return Bytes(m->GetData(), m->GetData() + static_cast<size_t>(m->m_pitch) * m->m_height);
}

inline int32_t FormatOf(const Zelk::Surface* surface)
{
    const Zelk::PixelData* m = MemoryOf(surface);
    return m ? m->m_format : -1;
}

// Pins the compression capabilities for one test and restores them after.
class ScopedCaps {
public:
    ScopedCaps(bool pvrtc, bool dxtc, bool etc1) { Zelk::OpenGL::ForceCompressionCaps(pvrtc, dxtc, etc1); }
    ~ScopedCaps() { Zelk::OpenGL::ForceCompressionCaps(-1, -1, -1); }
};

// A temporary folder whose "app/native" is mounted as the whole file system.
class ScopedAssets {
public:
    ScopedAssets()
    {
        TestSupport::MakeDirs("app/native");
        Zelk::Vfs::Init();
        Zelk::Vfs::MountNative("", "", 0);
    }
    ~ScopedAssets() { Zelk::Vfs::Shutdown(); }
    bool Put(const std::string& path, const Bytes& bytes)
    {
        std::string full = "app/native/" + path;
        size_t slash = full.rfind('/');
        TestSupport::MakeDirs(full.substr(0, slash));
        return TestSupport::WriteFileBytes(full, bytes);
    }
    bool Put(const std::string& path, const std::string& text) { return Put(path, Bytes(text.begin(), text.end())); }

private:
    TestSupport::ScopedTempDir m_dir;
};

} // namespace ImageTest
