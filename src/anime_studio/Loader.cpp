#include "anime_studio/Loader.h"

#include <cstring>

#include "zelk/system/ByteOrder.h"
#include "zelk/vfs/Vfs.h"

namespace AnimeStudio {

Loader::Loader(const Zelk::NarrowString& path) : m_stream(Zelk::Vfs::Open(path.c_str()))
{
    m_failed = m_stream.IsNull();
}

Loader::Loader(Zelk::SeekableStream* stream) : m_stream(stream)
{
    m_failed = m_stream.IsNull();
}

Loader::Loader(const uint8_t* data, uint32_t size) : m_data(data), m_size(size)
{
    m_failed = data == nullptr && size > 0;
}

bool Loader::ReadBytes(void* buffer, uint32_t size)
{
    if (m_failed) return false;
    if (m_stream) {
        if (m_stream->Read(buffer, size) != static_cast<int32_t>(size)) m_failed = true;
    } else if (m_size - m_position < size) {
        m_failed = true;
    } else {
        memcpy(buffer, m_data + m_position, size);
        m_position += size;
    }
    return !m_failed;
}

uint8_t Loader::ReadU8()
{
    return ReadBytes(m_scratch, 1) ? m_scratch[0] : 0;
}

uint32_t Loader::ReadU32()
{
    return ReadBytes(m_scratch, 4) ? Zelk::ReadLe32(m_scratch) : 0;
}

int32_t Loader::ReadS32()
{
    return static_cast<int32_t>(ReadU32());
}

float Loader::ReadF32()
{
    uint32_t bits = ReadU32();
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

Zelk::NarrowString Loader::ReadString()
{
    uint8_t length = ReadU8();
    if (length == 0 || !ReadBytes(m_name, length)) return Zelk::NarrowString();
    m_name[length] = '\0';
    return Zelk::NarrowString(m_name);
}

uint32_t Loader::Remaining()
{
    if (m_failed) return 0;
    if (m_stream) return m_stream->Remaining();
    return m_size - m_position;
}

bool Loader::CanHold(uint32_t count, uint32_t recordSize)
{
    if (static_cast<uint64_t>(count) * recordSize > Remaining()) m_failed = true;
    return !m_failed;
}

} // namespace AnimeStudio
