/*
 * Loads an ETC1 image by one of two routes that share the same header and size checks. If the
 * graphics capabilities include ETC1, the whole mip chain goes to ReadCompressedTexture; otherwise
 * the first level alone is read and passed through Etc::Decode into an RGB888 buffer.
 */
#include "zelk/graphics/image/EtcImageLoader.h"

#include <cstring>
#include <vector>

#include "zelk/graphics/batcher/OpenGL.h"
#include "zelk/graphics/image/CompressedUpload.h"
#include "zelk/graphics/image/EtcDecoder.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

EtcImageLoader::EtcImageLoader() {}

bool EtcImageLoader::IsEtc(SeekableStream* stream)
{
    return PvrHeader::Sniff(stream) == PvrHeader::ETC1_DATA;
}

Surface* EtcImageLoader::Load()
{
    if (!m_stream || !m_header.Read(m_stream.Get()) || m_header.content != PvrHeader::ETC1_DATA)
        return nullptr;
    int width = m_header.width, height = m_header.height;
    // Four bits per pixel: 64 x 64 takes 2048 bytes. The 64-bit cast comes before the product so
    // that it cannot wrap in int.
    uint64_t first = static_cast<uint64_t>(width) * height / 2;
    uint64_t total = MipChainBytes(first, width, height, m_header.extraLevels, 4, 4, 4);
    // Comparing with the bytes left keeps a header that promises too much from causing a large
    // allocation below.
    if (total > m_stream->Remaining()) return nullptr;

    if (OpenGL::GetCaps().etc1) {
        SmartPtr<PixelDataGL> texture = ReadCompressedTexture(m_stream.Get(), ETC1, width, height,
                                                              m_header.extraLevels, static_cast<uint32_t>(total), 8);
        return texture ? new Surface(texture.Get()) : nullptr;
    }
    std::vector<uint8_t> blocks(static_cast<size_t>(first));
    if (!m_stream->ReadExact(blocks.data(), static_cast<uint32_t>(first))) return nullptr;
    // The smaller levels are skipped, not decoded, so the stream ends up past the chain as it
    // would after reading it whole.
    if (total > first && !m_stream->Seek(static_cast<int32_t>(total - first), SEEK_ORIGIN_CUR)) return nullptr;
    SmartPtr<MemPixelData> pixels = new MemPixelData(width, height, RGB888);
    // Pixels outside whole blocks stay black rather than undefined.
    memset(pixels->GetData(), 0, pixels->GetByteSize());
    Etc::Decode(blocks.data(), width, height, pixels->GetData());
    return new Surface(pixels.Get());
}

} // namespace Zelk
