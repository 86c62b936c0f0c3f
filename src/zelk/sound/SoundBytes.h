#pragma once
// Little-endian field access and exact reads for the sound file loaders.
#include <cstdint>

#include "zelk/base/IOStream.h"

namespace Zelk {
namespace SoundBytes {

inline uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// True only when the stream delivered all size bytes.
inline bool ReadExact(IOStream* stream, void* buffer, uint32_t size)
{
    if (size == 0) return true;
    return stream->Read(buffer, size) == static_cast<int32_t>(size);
}

// Bytes between the stream's position and its end (0 when past it).
inline uint32_t Remaining(SeekableStream* stream)
{
    uint32_t length = stream->Length();
    uint32_t at = stream->Tell();
    return at < length ? length - at : 0;
}

} // namespace SoundBytes
} // namespace Zelk
