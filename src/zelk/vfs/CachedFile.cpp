/*
 * Serves reads and seeks from one block of memory, which is loaded through Vfs, copied from a
 * buffer or borrowed from the caller. A non-null m_data marks the object as open, and m_ownsData
 * tells Close whether to free the block. Both open calls close first, so a failed one leaves
 * nothing open.
 */
#include "zelk/vfs/CachedFile.h"

#include <cstring>
#include <new>

#include "zelk/vfs/Vfs.h"

namespace Zelk {

CachedFile::CachedFile() : m_data(nullptr), m_size(0), m_position(0), m_ownsData(true) {}

CachedFile::CachedFile(const void* buffer, uint32_t size, bool copy)
    : m_data(nullptr), m_size(size), m_position(0), m_ownsData(copy)
{
    if (!copy) {
        m_data = static_cast<const uint8_t*>(buffer);
        return;
    }
    // At least one byte is allocated, so an empty buffer still counts as open.
    uint8_t* owned = new (std::nothrow) uint8_t[size ? size : 1];
    if (!owned) {
        m_size = 0;
        return;
    }
    if (size) memcpy(owned, buffer, size);
    m_data = owned;
}

CachedFile::~CachedFile()
{
    Close();
}

bool CachedFile::Close()
{
    // Deleting null does nothing, so closing twice is harmless.
    if (m_ownsData) delete[] m_data;
    m_data = nullptr;
    m_size = 0;
    return true;
}

bool CachedFile::OpenRead(const char* path)
{
    Close();
    SmartPtr<File> source = Vfs::Open(path);
    if (!source) return false;
    // The position at the end gives the size; the source must go back to the start before the
    // read.
    source->Seek(0, SEEK_ORIGIN_END);
    uint32_t size = source->Tell();
    source->Seek(0, SEEK_ORIGIN_SET);
    uint8_t* data = new (std::nothrow) uint8_t[size ? size : 1];
    if (!data) return false;
    int32_t got = size ? source->Read(data, size) : 0;
    // Keep only what the source delivered.
    m_size = got > 0 ? static_cast<uint32_t>(got) : 0;
    m_data = data;
    m_position = 0;
    m_ownsData = true;
    return true;
}

bool CachedFile::OpenWrite(const char*)
{
    Close();
    return false;
}

int32_t CachedFile::Read(void* buffer, uint32_t size)
{
    // A position past the end must stop here, or the subtraction below would wrap around.
    if (!m_data || m_position >= m_size) return 0;
    uint32_t n = m_size - m_position;
    if (size < n) n = size;
    if (n > INT32_MAX) n = INT32_MAX;
    memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return static_cast<int32_t>(n);
}

bool CachedFile::Seek(int32_t offset, int32_t origin)
{
    if (!m_data) return false;
    switch (origin) {
    case SEEK_ORIGIN_SET: m_position = static_cast<uint32_t>(offset); break;
    // Negative offsets work through unsigned wraparound: position 10 with offset -4 gives 6.
    case SEEK_ORIGIN_CUR: m_position += static_cast<uint32_t>(offset); break;
    case SEEK_ORIGIN_END: m_position = m_size + static_cast<uint32_t>(offset); break;
    default: return false;
    }
    return true;
}

} // namespace Zelk
