/*
 * Looks a path up in a table ended by a null path and returns a new file over the first match, or
 * null without a path, table or match.
 */
#include "skirmer/EmbeddedMount.h"

#include <cstring>

#include "zelk/vfs/CachedFile.h"

namespace Skirmer {

EmbeddedMount::EmbeddedMount(const Entry* entries, const char* prefix, uint32_t flags)
    : VfsMount(prefix, flags), m_entries(entries)
{
}

Zelk::File* EmbeddedMount::OpenRead(const char* path)
{
    if (!path || !m_entries) return nullptr;
    for (const Entry* entry = m_entries; entry->path; ++entry)
        if (std::strcmp(entry->path, path) == 0) return new Zelk::CachedFile(entry->bytes, entry->size, false);
    return nullptr;
}

} // namespace Skirmer
