#pragma once
// DDS files of DXT1 or DXT5 (also through the "DX10" extended header). With
// S3TC on the graphics processor the blocks go to the texture unchanged;
// otherwise the first level is decoded in software (DXT1 to RGB565, DXT5 to
// R, G, B, A).
#include "zelk/graphics/image/ImageLoader.h"

namespace Zelk {

class DdsImageLoader : public ImageLoader {
public:
    DdsImageLoader();

    Surface* Load() override;

    static bool IsDds(SeekableStream* stream);

private:
    bool ReadDdsHeader();

    int m_width;
    int m_height;
    int32_t m_format;
    uint32_t m_firstLevelBytes;
    int m_extraLevels;
    uint32_t m_totalBytes;
};

} // namespace Zelk
