/*
 * Reads uncompressed RGB565 images, either in one piece through Load or row by row after
 * ReadHeader. Both routes depend on ReadHeader to check the tag and size and to leave the stream
 * at the first pixel.
 */
#include "zelk/graphics/image/ImageLoader565.h"

#include <cstring>

#include "zelk/graphics/image/CompressedUpload.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

ImageLoader565::ImageLoader565() : m_width(0), m_height(0) {}

bool ImageLoader565::Is565(SeekableStream* stream)
{
    char bytes[4];
    return stream && stream->Read(bytes, 4) == 4 && memcmp(bytes, "C565", 4) == 0;
}

bool ImageLoader565::ReadHeader()
{
    // Cleared first so that after a failed header the width stays 0 and ReadRow refuses to read.
    m_width = m_height = 0;
    uint8_t header[12];
    if (!m_stream || !m_stream->ReadExact(header, sizeof header) || memcmp(header, "C565", 4) != 0)
        return false;
    uint32_t width = ReadLe32(header + 4), height = ReadLe32(header + 8);
    // Bounding the sides first keeps the byte count below small: 100 x 50 needs 10,000 bytes after
    // the 12-byte header.
    if (!SizeAllowed(width, height)) return false;
    // The pixels must all be there before anything is allocated for them.
    if (static_cast<uint64_t>(width) * height * 2 > m_stream->Remaining()) return false;
    m_width = width;
    m_height = height;
    return true;
}

bool ImageLoader565::ReadRow(uint8_t* row)
{
    return m_width > 0 && m_stream->ReadExact(row, m_width * 2);
}

Surface* ImageLoader565::Load()
{
    if (!ReadHeader()) return nullptr;
    SmartPtr<MemPixelData> pixels = new MemPixelData(static_cast<int>(m_width), static_cast<int>(m_height), RGB565);
    // One read fills the whole buffer, since the file has no row padding to skip.
    if (!m_stream->ReadExact(pixels->GetData(), static_cast<uint32_t>(pixels->GetByteSize()))) return nullptr;
    return new Surface(pixels.Get());
}

} // namespace Zelk
