/*
 * Loads a DDS image in two stages: the header is parsed into the members, then the block data is
 * read from where the header ended. The header stage fixes format, level count and byte totals and
 * checks them against the stream, so the second stage can allocate from them. That stage either
 * hands the blocks to a texture or decodes the first level into memory.
 */
#include "zelk/graphics/image/DdsImageLoader.h"

#include <cstring>
#include <vector>

#include "zelk/graphics/batcher/OpenGL.h"
#include "zelk/graphics/image/CompressedUpload.h"
#include "zelk/graphics/image/DxtDecoder.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

namespace {

const uint32_t FLAG_MIPMAP_COUNT = 0x20000;
const int HEADER_BYTES = 128;
const int EXTENDED_HEADER_BYTES = 20;
// More levels than a 16384-pixel side can halve into.
const uint32_t MAX_LEVELS = 15;

} // namespace

DdsImageLoader::DdsImageLoader()
    : m_width(0), m_height(0), m_format(PixelFormatNone), m_firstLevelBytes(0), m_extraLevels(0),
      m_totalBytes(0)
{
}

// Moves the stream on by four bytes and does not restore it. ReadDdsHeader expects the same four
// bytes again, so the stream has to be rewound before Load.
bool DdsImageLoader::IsDds(SeekableStream* stream)
{
    char bytes[4];
    return stream && stream->Read(bytes, 4) == 4 && memcmp(bytes, "DDS ", 4) == 0;
}

bool DdsImageLoader::ReadDdsHeader()
{
    uint8_t header[HEADER_BYTES];
    if (!m_stream->ReadExact(header, HEADER_BYTES) || memcmp(header, "DDS ", 4) != 0) return false;
    // Offsets count from the start of the file, including the four magic bytes.
    uint32_t flags = ReadLe32(header + 8);
    int32_t height = static_cast<int32_t>(ReadLe32(header + 12));
    int32_t width = static_cast<int32_t>(ReadLe32(header + 16));
    uint32_t mipCount = ReadLe32(header + 28);
    if (!SizeAllowed(width, height)) return false;
    // The count is bounded before it is cast to int and drives the level loop. Without the flag
    // the field is ignored, whatever it holds.
    if ((flags & FLAG_MIPMAP_COUNT) && mipCount > MAX_LEVELS) return false;

    const uint8_t* fourCC = header + 84;
    if (memcmp(fourCC, "DXT1", 4) == 0) {
        m_format = DXT1;
    } else if (memcmp(fourCC, "DXT5", 4) == 0) {
        m_format = DXT5;
    } else if (memcmp(fourCC, "DX10", 4) == 0) {
        uint8_t extended[EXTENDED_HEADER_BYTES];
        if (!m_stream->ReadExact(extended, EXTENDED_HEADER_BYTES)) return false;
        uint32_t dxgi = ReadLe32(extended);
        // The codes 73 to 75 between the two ranges are refused along with the rest.
        if (dxgi >= 70 && dxgi <= 72) m_format = DXT1;
        else if (dxgi >= 76 && dxgi <= 78) m_format = DXT5;
        else return false;
    } else {
        return false;
    }
    int blockBytes = m_format == DXT1 ? 8 : 16;
    m_width = width;
    m_height = height;
    // The file's count includes the first level: 5 means four extra levels, and 0 is treated like
    // 1.
    m_extraLevels = (flags & FLAG_MIPMAP_COUNT) && mipCount > 0 ? static_cast<int>(mipCount) - 1 : 0;
    // Whole blocks only, the same rounding the decoders use, so they never read past this size. A
    // 64 x 32 DXT1 image has 16 x 8 blocks, 1024 bytes.
    uint64_t first = static_cast<uint64_t>(width / 4) * (height / 4) * blockBytes;
    const PixelFormatDesc& info = PixelFormatInfo[m_format];
    uint64_t total = MipChainBytes(first, width, height, m_extraLevels, info.bitsPerPixel, info.minWidth,
                                   info.minHeight);
    // Checked before anything is allocated, so a header claiming a huge image fails here.
    if (total > m_stream->Remaining()) return false;
    m_firstLevelBytes = static_cast<uint32_t>(first);
    m_totalBytes = static_cast<uint32_t>(total);
    return true;
}

Surface* DdsImageLoader::Load()
{
    if (!m_stream || !ReadDdsHeader()) return nullptr;
    int blockBytes = m_format == DXT1 ? 8 : 16;
    if (OpenGL::GetCaps().dxtc) {
        SmartPtr<PixelDataGL> texture = ReadCompressedTexture(m_stream.Get(), m_format, m_width, m_height,
                                                              m_extraLevels, m_totalBytes, blockBytes);
        return texture ? new Surface(texture.Get()) : nullptr;
    }
    std::vector<uint8_t> blocks(m_firstLevelBytes);
    if (!m_stream->ReadExact(blocks.data(), m_firstLevelBytes)) return nullptr;
    // Skips the smaller levels, leaving the stream behind the image as the texture path does.
    if (m_totalBytes > m_firstLevelBytes
        && !m_stream->Seek(static_cast<int32_t>(m_totalBytes - m_firstLevelBytes), SEEK_ORIGIN_CUR))
        return nullptr;
    // Opaque DXT1 colours fit the decoder's 16-bit output directly; DXT5 needs a full alpha
    // channel.
    SmartPtr<MemPixelData> pixels = new MemPixelData(m_width, m_height, m_format == DXT1 ? RGB565 : RGBA8888);
    // Pixels outside whole blocks stay black rather than undefined.
    memset(pixels->GetData(), 0, pixels->GetByteSize());
    if (m_format == DXT1)
        Dxt::DecodeDxt1(blocks.data(), m_width, m_height, reinterpret_cast<uint16_t*>(pixels->GetData()));
    else
        Dxt::DecodeDxt5(blocks.data(), m_width, m_height, pixels->GetData());
    return new Surface(pixels.Get());
}

} // namespace Zelk
