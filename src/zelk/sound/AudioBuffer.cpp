/*
 * Drains a source into one growing block of memory, then serves reads by copying from it. Create
 * keeps only the count of bytes that really arrived, and that count, not the announced length,
 * bounds later reads. An empty source still gives a valid buffer, with null data and length 0.
 */
#include "zelk/sound/AudioBuffer.h"

#include <cstring>

#include "zelk/system/Memory.h"

namespace Zelk {

namespace {

// A file's header may announce far more than it holds, so the buffer grows
// with what actually arrives instead of trusting the announced length.
const uint32_t FIRST_CHUNK = 1u << 20;

} // namespace

AudioBuffer* AudioBuffer::Create(AudioSource* source)
{
    if (!source) return nullptr;
    SmartPtr<AudioSource> hold(source);
    uint32_t wanted = source->Length();
    uint8_t* data = nullptr;
    uint32_t capacity = 0;
    uint32_t filled = 0;
    while (filled < wanted) {
        if (filled == capacity) {
            uint32_t grow = capacity < FIRST_CHUNK ? FIRST_CHUNK : capacity;
            // Capacity doubles but stops at the announced length: for 5 MiB it goes 1, 2, 4, 5
            // MiB. Comparing the remainder keeps the sum from overflowing.
            uint32_t next = wanted - capacity < grow ? wanted : capacity + grow;
            uint8_t* bigger = static_cast<uint8_t*>(ZelkRealloc(data, next));
            if (!bigger) {
                // A failed reallocation leaves the old block allocated.
                ZelkFree(data);
                return nullptr;
            }
            data = bigger;
            capacity = next;
        }
        uint32_t got = source->Read(data + filled, capacity - filled);
        if (got == 0) break;
        if (got > capacity - filled) got = capacity - filled;
        filled += got;
    }
    AudioBuffer* buffer = new AudioBuffer;
    buffer->m_data = data;
    buffer->m_length = filled;
    buffer->m_format = source->GetFormat();
    return buffer;
}

AudioBuffer::~AudioBuffer() { ZelkFree(m_data); }

uint32_t AudioBuffer::Read(void* buffer, uint32_t bytes)
{
    // Seek stores offsets unchecked, so a position past the end must be caught before the
    // subtraction.
    if (m_position >= m_length) return 0;
    uint32_t left = m_length - m_position;
    uint32_t n = bytes < left ? bytes : left;
    std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return n;
}

} // namespace Zelk
