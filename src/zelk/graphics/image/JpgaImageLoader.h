#pragma once
// JPGA: a three-line text file ("JPGA 1", the colour JPEG's path, the alpha
// JPEG's path) drawn as one R, G, B, A image. Both parts must exist and be of
// one size; their paths must be relative asset paths outside "save/".
#include <vector>

#include "zelk/base/NarrowString.h"
#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/graphics/image/JpegDecoder.h"

namespace Zelk {

class JpgaImageLoader : public ImageLoader {
public:
    JpgaImageLoader();
    ~JpgaImageLoader() override;

    Surface* Load() override;
    bool ReadHeader() override;
    int GetWidth() override { return m_width; }
    int GetHeight() override { return m_height; }
    int32_t GetFormat() override { return RGBA8888; }
    bool ReadRow(uint8_t* row) override;

    static bool IsJpga(SeekableStream* stream);
    // A relative path without "." or ".." parts, not under "save/".
    static bool IsAllowedPartPath(const NarrowString& path);

private:
    bool StartPart(JpegDecoder& decoder, const NarrowString& path);

    int m_width;
    int m_height;
    JpegDecoder m_color;
    JpegDecoder m_alpha;
    std::vector<uint8_t> m_colorRow;
    std::vector<uint8_t> m_alphaRow;
};

} // namespace Zelk
