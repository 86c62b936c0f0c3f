/*
 * Reads one archive entry through its PakMount from a position of its own, which Read advances and
 * Seek sets, until Close forgets the entry.
 */
#include "zelk/vfs/VirtualFile.h"

#include "zelk/vfs/PakMount.h"

namespace Zelk {

VirtualFile::VirtualFile(PakMount* archive, const PakEntry* entry)
    : m_archive(archive), m_entry(entry), m_position(0)
{
}

VirtualFile::~VirtualFile() {}

int32_t VirtualFile::Read(void* buffer, uint32_t size)
{
    if (!m_entry) return 0;
    int32_t got = m_archive->ReadEntry(*m_entry, m_position, buffer, size);
    // Only bytes really read move the position; an empty or failed read leaves it where it was.
    if (got > 0) m_position += static_cast<uint32_t>(got);
    return got;
}

bool VirtualFile::Seek(int32_t offset, int32_t origin)
{
    if (!m_entry) return false;
    // Worked out in 64 bits so that the sum cannot wrap: at position 10 an offset of -20 gives
    // -10, which is then raised to 0.
    int64_t size = m_entry->size;
    int64_t target;
    switch (origin) {
    case SEEK_ORIGIN_SET: target = offset; break;
    case SEEK_ORIGIN_CUR: target = static_cast<int64_t>(m_position) + offset; break;
    case SEEK_ORIGIN_END: target = size + offset; break;
    default: return true;
    }
    if (target < 0) target = 0;
    if (target > size) target = size;
    m_position = static_cast<uint32_t>(target);
    return true;
}

uint32_t VirtualFile::Length()
{
    return m_entry ? m_entry->size : 0xFFFFFFFFu;
}

bool VirtualFile::Close()
{
    m_entry = nullptr;
    return true;
}

} // namespace Zelk
