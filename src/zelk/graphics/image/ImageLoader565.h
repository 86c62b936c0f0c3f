#pragma once
// C565: the tag "C565", width and height (u32 little-endian), then raw
// little-endian RGB565 pixels, rows without padding.
#include "zelk/graphics/image/ImageLoader.h"

namespace Zelk {

class ImageLoader565 : public ImageLoader {
public:
    ImageLoader565();

    Surface* Load() override;
    bool ReadHeader() override;
    int GetWidth() override { return static_cast<int>(m_width); }
    int GetHeight() override { return static_cast<int>(m_height); }
    int32_t GetFormat() override { return RGB565; }
    bool ReadRow(uint8_t* row) override;

    static bool Is565(SeekableStream* stream);

private:
    uint32_t m_width;
    uint32_t m_height;
};

} // namespace Zelk
