/*
 * Holds a mount's prefix and flags and tests paths against the prefix byte by byte.
 */
#include "zelk/vfs/VfsMount.h"

namespace Zelk {

VfsMount::VfsMount(const char* prefix, uint32_t flags)
    : m_prefix(prefix ? prefix : ""), m_flags(flags)
{
}

bool VfsMount::Matches(const char* path) const
{
    if (!path) return false;
    for (size_t i = 0; i < m_prefix.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        // A path shorter than the prefix stops here, before the loop could read past its
        // terminator.
        if (c == 0) return false;
        if (FoldAscii(c) != FoldAscii(static_cast<unsigned char>(m_prefix[i]))) return false;
    }
    return true;
}

} // namespace Zelk
