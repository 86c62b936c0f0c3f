#pragma once
// Pixel data in main memory, filled by the software decoders.
#include "zelk/graphics/pixeldata/PixelData.h"

namespace Zelk {

class MemPixelData : public PixelData {
public:
    // width x height pixels of format, uninitialised; compressed formats get
    // pitch 0 and no pixels.
    MemPixelData(int width, int height, int32_t format);
    // Deep copy of another pixel data's memory pixels.
    explicit MemPixelData(const PixelData& source);
    MemPixelData(const MemPixelData& source) : MemPixelData(static_cast<const PixelData&>(source)) {}
    MemPixelData& operator=(const MemPixelData&) = delete;
    // An RGB888 image from XPM text (values line, colour lines, pixel rows).
    explicit MemPixelData(const char* const* xpm);
    ~MemPixelData() override;

    uint8_t* GetData() override;
    const uint8_t* GetData() const override;
    void FreeData() override;

    size_t GetByteSize() const { return m_size; }

private:
    void Allocate(size_t size);

    uint8_t* m_pixels;
    size_t m_size;
};

} // namespace Zelk
