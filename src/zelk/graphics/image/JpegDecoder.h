#pragma once
// One libjpeg decompressor over a whole JPEG file held in memory. Library
// errors, and the warnings libjpeg gives for corrupt or truncated data,
// return here as failures instead of ending the process.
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

    // Reads the stream from its position to its end, then the header, and
    // starts decompression to grey (one component) or R, G, B (three).
    bool Start(SeekableStream* stream);
    // Decodes the next line into row (Width() x Components() bytes).
    bool ReadLine(uint8_t* row);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Components() const { return m_components; }
    int OutputLine() const;

private:
    bool Begin(size_t size);
    void Destroy();

    struct State;
    State* m_state;
    uint8_t* m_bytes;
    size_t m_size;
    int m_width;
    int m_height;
    int m_components;
    bool m_failed;
};

} // namespace Zelk
