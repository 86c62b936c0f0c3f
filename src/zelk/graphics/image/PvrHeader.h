#pragma once
// The PowerVR container (versions 2 and 3) as the PVRTC and ETC1 loaders read
// it.
#include <cstdint>

#include "zelk/base/IOStream.h"

namespace Zelk {

struct PvrHeader {
    enum Content { NONE, PVRTC, ETC1_DATA };

    static const uint32_t V2_HEADER_SIZE = 52;
    static const uint32_t V3_VERSION = 0x03525650;         // "PVR" 3
    static const uint32_t V3_VERSION_SWAPPED = 0x50565203; // the other byte order

    int version = 0;          // 2 or 3
    Content content = NONE;
    int width = 0;
    int height = 0;
    int extraLevels = 0;      // levels after the first
    int bitsPerPixel = 0;     // 2 or 4 for PVRTC, 4 for ETC1
    int32_t format = 0;       // PixelFormat of the data
    uint32_t metadataBytes = 0;

    // What the container at the stream's position holds, from its first 52
    // bytes; the swapped version 3 word counts as PVRTC. The stream is left
    // wherever the reads leave it.
    static Content Sniff(SeekableStream* stream, bool* swapped = nullptr);

    // Reads and checks the header (dimensions, level count, pixel format),
    // leaving the stream at the first level's data. False for anything this
    // engine cannot use.
    bool Read(SeekableStream* stream);
};

} // namespace Zelk
