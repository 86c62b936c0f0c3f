/*
 * Decodes the fields of a binary animation file, with ReadBytes as the single gateway to the
 * stream. Its failure flag is sticky: nothing here clears it, so a caller can read a run of fields
 * and test IsOk once at the end.
 */
#include "anime_studio/Loader.h"

#include <cstring>

#include "zelk/system/ByteOrder.h"
#include "zelk/vfs/Vfs.h"

namespace AnimeStudio {

Loader::Loader(const Zelk::NarrowString& path) : Loader(Zelk::Vfs::Open(path.c_str())) {}

Loader::Loader(Zelk::SeekableStream* stream) : m_stream(stream)
{
    m_failed = m_stream.IsNull();
}

bool Loader::ReadBytes(void* buffer, uint32_t size)
{
    if (m_failed) return false;
    if (m_stream->Read(buffer, size) != static_cast<int32_t>(size)) m_failed = true;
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
    // A length of 255 still leaves index 255 of the 256-byte m_name for the terminator.
    if (length == 0 || !ReadBytes(m_name, length)) return Zelk::NarrowString();
    m_name[length] = '\0';
    return Zelk::NarrowString(m_name);
}

uint32_t Loader::Remaining()
{
    return m_failed ? 0 : m_stream->Remaining();
}

bool Loader::CanHold(uint32_t count, uint32_t recordSize)
{
    // Multiplied in 64 bits: 0x40000000 records of 8 bytes would wrap to 0 in 32 bits and pass.
    if (static_cast<uint64_t>(count) * recordSize > Remaining()) m_failed = true;
    return !m_failed;
}

} // namespace AnimeStudio
