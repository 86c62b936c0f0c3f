/*
 * Loads PVRTC images along one of two paths once PvrHeader has read the header. With PVRTC support
 * the whole mip chain is read straight into the source buffer of a PixelDataGL; without it the
 * first level is decoded into RGBA memory pixels and the other levels are skipped. Both paths
 * leave the stream behind the last level.
 */
#include "zelk/graphics/image/PvrImageLoader.h"

#include <cstring>
#include <vector>

#include "pvrtc/PVRTDecompress.h"
#include "zelk/graphics/batcher/OpenGL.h"
#include "zelk/graphics/image/CompressedUpload.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

namespace {

// Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, 6 & 5 is 4.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

} // namespace

PvrImageLoader::PvrImageLoader() {}

bool PvrImageLoader::IsPvr(SeekableStream* stream)
{
    return PvrHeader::Sniff(stream) == PvrHeader::PVRTC;
}

void PvrImageLoader::Decompress(const uint8_t* compressed, uint8_t* destination) const
{
    // Size and bit depth come from m_header, so a header must have been read first.
    DecompressPvrtc(compressed, destination, m_header.width, m_header.height, m_header.bitsPerPixel);
}

Surface* PvrImageLoader::Load()
{
    if (!m_stream || !m_header.Read(m_stream.Get()) || m_header.content != PvrHeader::PVRTC) return nullptr;
    const PixelFormatDesc& info = PixelFormatInfo[m_header.format];
    int width = m_header.width, height = m_header.height;
    // Worked out in 64 bits; 256 x 256 at 4 bits gives 32768 bytes.
    uint64_t first = static_cast<uint64_t>(m_header.bitsPerPixel) * width * height / 8;
    uint64_t total = MipChainBytes(first, width, height, m_header.extraLevels, info.bitsPerPixel,
                                   info.minWidth, info.minHeight);
    if (total > m_stream->Remaining()) return nullptr;

    if (OpenGL::GetCaps().pvrtc) {
        SmartPtr<PixelDataGL> texture = new PixelDataGL(width, height, m_header.format, m_header.extraLevels);
        PixelDataGL::Source* source = texture->GetSource();
        // The texture sized its buffer by its own calculation, so the file's total is compared
        // with it before the read writes there.
        if (!source || !source->pixels || total > source->byteSize
            || !m_stream->ReadExact(source->pixels, static_cast<uint32_t>(total)))
            return nullptr;
        return new Surface(texture.Get());
    }
    // The word order of PVRTC data is only defined for power-of-two sides.
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) return nullptr;
    std::vector<uint8_t> data(static_cast<size_t>(first));
    if (!m_stream->ReadExact(data.data(), static_cast<uint32_t>(first))) return nullptr;
    if (total > first && !m_stream->Seek(static_cast<int32_t>(total - first), SEEK_ORIGIN_CUR)) return nullptr;
    SmartPtr<MemPixelData> pixels = new MemPixelData(width, height, RGBA8888);
    // A new MemPixelData is uninitialised, so it is cleared before the decoder writes to it.
    memset(pixels->GetData(), 0, pixels->GetByteSize());
    Decompress(data.data(), pixels->GetData());
    return new Surface(pixels.Get());
}

} // namespace Zelk
