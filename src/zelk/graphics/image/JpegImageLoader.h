#pragma once
// JPEG (JFIF) through libjpeg: grey images as one byte per pixel, colour as
// R, G, B.
#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/graphics/image/JpegDecoder.h"

namespace Zelk {

class JpegImageLoader : public ImageLoader {
public:
    JpegImageLoader();
    ~JpegImageLoader() override;

    Surface* Load() override;
    bool ReadHeader() override;
    int GetWidth() override { return m_decoder.Width(); }
    int GetHeight() override { return m_decoder.Height(); }
    int32_t GetFormat() override;
    bool ReadRow(uint8_t* row) override { return m_decoder.ReadLine(row); }

    // Only the start of image followed by a JFIF marker (FF D8 FF E0).
    static bool IsJpeg(SeekableStream* stream);

private:
    JpegDecoder m_decoder;
};

} // namespace Zelk
