#pragma once
// One libjpeg decompressor reading a JPEG file from a stream. Library
// errors return here as failures instead of ending the process; warnings
// (corrupt or truncated data that libjpeg decodes anyway) do not fail.
#include <cstddef>
#include <cstdint>

#include "zelk/base/IOStream.h"

namespace Zelk {

class JpegDecoder {
public:
    JpegDecoder();
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // Reads the header from the stream's position and starts decompression
    // to grey (one component) or R, G, B (three). The decoder holds the
    // stream and reads the rest of the file as the lines need it.
    bool Start(SeekableStream* stream);
    // Decodes the next line into row (Width() x Components() bytes).
    bool ReadLine(uint8_t* row);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Components() const { return m_components; }
    int OutputLine() const;

private:
    bool Begin();
    void Destroy();

    struct State;
    State* m_state;
    int m_width;
    int m_height;
    int m_components;
    bool m_failed;
};

} // namespace Zelk
