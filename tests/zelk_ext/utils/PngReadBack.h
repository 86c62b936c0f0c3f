#pragma once
// Decodes PNG bytes with the engine's own PNG loader, for tests of the
// writers: what they write must read back through it.
#include <cstdint>
#include <vector>

#include "zelk/base/IOStream.h"
#include "zelk/graphics/image/PngImageLoader.h"

namespace PngReadBack {

struct Image {
    int width = 0;
    int height = 0;
    int32_t format = -1;
    std::vector<uint8_t> pixels; // rows back to back, as the loader delivers them
};

// False when the loader rejects the stream or a row does not decode.
inline bool Decode(Zelk::SeekableStream* stream, Image& image)
{
    Zelk::SmartPtr<Zelk::PngImageLoader> loader = new Zelk::PngImageLoader(stream);
    if (!loader->ReadHeader()) return false;
    image.width = loader->GetWidth();
    image.height = loader->GetHeight();
    image.format = loader->GetFormat();
    size_t bytesPerPixel = image.format == Zelk::RGBA8888 ? 4 : image.format == Zelk::RGB888 ? 3 : 1;
    size_t rowBytes = bytesPerPixel * static_cast<size_t>(image.width);
    image.pixels.assign(rowBytes * static_cast<size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y)
        if (!loader->ReadRow(&image.pixels[rowBytes * static_cast<size_t>(y)])) return false;
    return true;
}

// The colour type byte of the header chunk (6 RGBA, 2 RGB); -1 when the
// bytes are too short to hold one.
inline int ColourType(const std::vector<uint8_t>& file) { return file.size() > 25 ? file[25] : -1; }

} // namespace PngReadBack
