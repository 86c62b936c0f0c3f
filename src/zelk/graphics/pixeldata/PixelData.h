#pragma once
// The reference-counted store of an image's pixels. Memory pixels are kept top
// row first without row padding; 24- and 32-bit pixels are the bytes red,
// green, blue (and alpha) in that order, and reach the GPU unchanged.
#include <cstddef>
#include <cstdint>

#include "zelk/base/RefCounter.h"

namespace Zelk {

enum PixelFormat : int32_t {
    A8 = 0,
    RGB565 = 1,
    RGB888 = 2,
    RGBA8888 = 3,
    DXT1 = 4,
    DXT5 = 5,
    PVRTC2_RGB = 6,
    PVRTC2_RGBA = 7,
    PVRTC4_RGB = 8,
    PVRTC4_RGBA = 9,
    ETC1 = 10,
    PixelFormatNone = 11,
};

const int PIXEL_FORMAT_COUNT = 11;

// One row of the format table.
struct PixelFormatDesc {
    int32_t bytesPerPixel; // 0 for the block-compressed formats
    int32_t bitsPerPixel;
    int32_t redBits;
    int32_t greenBits;
    int32_t blueBits;
    int32_t alphaBits;
    int32_t minWidth;      // smallest stored level: smaller mip levels take this size
    int32_t minHeight;
};

extern const PixelFormatDesc PixelFormatInfo[PIXEL_FORMAT_COUNT];

// True for the codes 0 to 10.
inline bool IsValidPixelFormat(int32_t format) { return format >= 0 && format < PIXEL_FORMAT_COUNT; }
inline bool IsCompressedPixelFormat(int32_t format) { return format >= DXT1 && format <= ETC1; }
inline bool PixelFormatHasAlpha(int32_t format)
{
    return IsValidPixelFormat(format) && PixelFormatInfo[format].alphaBits > 0;
}

// Bytes of one stored level of width x height (raised to the format's
// minimum level size), and of a chain of that level plus extraLevels halvings.
size_t PixelLevelBytes(int32_t format, int32_t width, int32_t height);
size_t PixelChainBytes(int32_t format, int32_t width, int32_t height, int extraLevels);

enum PixelDataKind : int32_t {
    PIXELDATA_NONE = 0,
    PIXELDATA_MEMORY = 1,
    PIXELDATA_GL = 3,
    PIXELDATA_COMPOSITE = 4,
};

class PixelData : public RefCounter {
public:
    PixelData();
    ~PixelData() override;

    // The pixels; null when the pixel data keeps none in memory.
    virtual uint8_t* GetData();
    virtual const uint8_t* GetData() const;
    // Drops the memory copy of the pixels.
    virtual void FreeData();
    // Notes that the pixels are drawn in the current frame.
    virtual void MarkUsed();

    // The same operations under the names the GPU-side code uses.
    uint8_t* GetWritablePixels() { return GetData(); }
    const uint8_t* GetPixels() const { return GetData(); }
    void ReleaseMemory() { FreeData(); }
    void Touch() { MarkUsed(); }

    bool HasAlpha() const { return PixelFormatHasAlpha(m_format); }

    int32_t m_width;
    int32_t m_height;
    int32_t m_pitch;       // bytes from one row to the next
    int32_t m_format;      // PixelFormat
    uint8_t m_colorKey[4]; // r, g, b of the key colour (magenta) and a fourth byte
    float m_uScale;        // one pixel in texture coordinates
    float m_vScale;
    int32_t m_kind;        // PixelDataKind
};

} // namespace Zelk
