#pragma once
// Writes 8-bit PNG files through libpng onto an engine stream.
#include <cstdint>

namespace Zelk {
class IOStream;
}

namespace ZelkExt {

class PngWriter {
public:
    // Bytes per pixel of the rows handed in, in this order.
    enum Layout { RGB = 3, RGBA = 4 };
    // The longest side written (libpng's own default limit).
    static const int MAX_SIDE = 1000000;

    // width x height pixels, top row first, rows back to back. False when the
    // arguments are unusable (a side above MAX_SIDE included), libpng refuses
    // the image or the stream takes fewer bytes than it is given; the stream
    // may then hold part of a file.
    static bool Write(Zelk::IOStream& out, const uint8_t* pixels, int width, int height, Layout layout);
};

} // namespace ZelkExt
