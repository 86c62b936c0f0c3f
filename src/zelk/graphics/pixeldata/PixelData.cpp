/*
 * Describes the pixel formats and computes from that table how many bytes a level or a mip chain
 * occupies. It also supplies the PixelData defaults, which subclasses that store pixels or track
 * use override.
 */
#include "zelk/graphics/pixeldata/PixelData.h"

#include <algorithm>

namespace Zelk {

// Indexed by PixelFormat value, so the rows must keep the order of the enum.
const PixelFormatDesc PixelFormatInfo[PIXEL_FORMAT_COUNT] = {
    // bytes, bits, red, green, blue, alpha, min width, min height
    { 1, 8, 0, 0, 0, 8, 1, 1 },   // A8
    { 2, 16, 5, 6, 5, 0, 1, 1 },  // RGB565
    { 3, 24, 8, 8, 8, 0, 1, 1 },  // RGB888
    { 4, 32, 8, 8, 8, 8, 1, 1 },  // RGBA8888
    { 0, 4, 8, 8, 8, 0, 4, 4 },   // DXT1
    { 0, 8, 8, 8, 8, 8, 4, 4 },   // DXT5
    { 0, 2, 8, 8, 8, 0, 16, 8 },  // PVRTC2_RGB
    { 0, 2, 8, 8, 8, 8, 16, 8 },  // PVRTC2_RGBA
    { 0, 4, 8, 8, 8, 0, 8, 8 },   // PVRTC4_RGB
    { 0, 4, 8, 8, 8, 8, 8, 8 },   // PVRTC4_RGBA
    { 0, 4, 8, 8, 8, 0, 4, 4 },   // ETC1
};

// A 5 x 5 level of PVRTC4_RGB is raised to 8 x 8 and takes 4 * 64 / 8 = 32 bytes. Invalid formats
// and negative sizes give 0.
size_t PixelLevelBytes(int32_t format, int32_t width, int32_t height)
{
    if (!IsValidPixelFormat(format) || width < 0 || height < 0) return 0;
    const PixelFormatDesc& info = PixelFormatInfo[format];
    size_t w = static_cast<size_t>(std::max(width, info.minWidth));
    size_t h = static_cast<size_t>(std::max(height, info.minHeight));
    return static_cast<size_t>(info.bitsPerPixel) * w * h / 8;
}

// Sides stop halving at the format's minimum: 16 x 16 PVRTC4_RGB with two extra levels is 128 + 32
// + 32 = 192 bytes.
size_t PixelChainBytes(int32_t format, int32_t width, int32_t height, int extraLevels)
{
    if (!IsValidPixelFormat(format)) return 0;
    const PixelFormatDesc& info = PixelFormatInfo[format];
    size_t total = PixelLevelBytes(format, width, height);
    for (int level = 0; level < extraLevels; ++level) {
        width = std::max(width / 2, info.minWidth);
        height = std::max(height / 2, info.minHeight);
        total += PixelLevelBytes(format, width, height);
    }
    return total;
}

// An empty image without a kind; subclasses set m_kind, which callers test before casting.
PixelData::PixelData()
    : m_width(0), m_height(0), m_pitch(0), m_format(PixelFormatNone),
      m_colorKey{ 255, 0, 255, 255 }, m_uScale(1.0f), m_vScale(1.0f), m_kind(PIXELDATA_NONE)
{
}

PixelData::~PixelData() {}

uint8_t* PixelData::GetData() { return nullptr; }
const uint8_t* PixelData::GetData() const { return nullptr; }
void PixelData::FreeData() {}
void PixelData::MarkUsed() {}

} // namespace Zelk
