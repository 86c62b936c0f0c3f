#pragma once
// PNG through libpng, read from the attached stream. Memory pixels: grey as
// one byte (drawn as an alpha mask), colour as R, G, B, anything with
// transparency as R, G, B, A. Interlaced files are supported.
#include <vector>

#include "zelk/graphics/image/ImageLoader.h"

namespace Zelk {

class PngImageLoader : public ImageLoader {
public:
    explicit PngImageLoader(SeekableStream* stream = nullptr);
    ~PngImageLoader() override;

    // Reads the image and then the rest of the file up to and including its
    // end chunk, so the stream is left right behind the PNG.
    Surface* Load() override;
    bool ReadHeader() override;
    int GetWidth() override { return static_cast<int>(m_width); }
    int GetHeight() override { return static_cast<int>(m_height); }
    int32_t GetFormat() override { return m_format; }
    bool ReadRow(uint8_t* row) override;

    static bool IsPng(SeekableStream* stream);

private:
    PngImageLoader(const PngImageLoader&) = delete;
    PngImageLoader& operator=(const PngImageLoader&) = delete;

    bool ReadEnd();
    void Destroy();

    uint32_t m_width;
    uint32_t m_height;
    int32_t m_format;
    void* m_png;   // png_structp
    void* m_info;  // png_infop
    bool m_failed;
    // Interlaced images are decoded whole by the header step.
    std::vector<uint8_t> m_image;
    std::vector<uint8_t*> m_rows;
    uint32_t m_nextRow;
};

} // namespace Zelk
