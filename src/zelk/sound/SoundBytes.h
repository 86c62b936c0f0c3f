#pragma once
// Exact reads for the sound file loaders (fields: zelk/system/ByteOrder.h).
#include <cstdint>

#include "zelk/base/IOStream.h"

namespace Zelk {
namespace SoundBytes {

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
