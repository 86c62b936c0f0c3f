#pragma once
// One entry of the file system's mount list: a path prefix and the files
// below it. Operations get the caller's path with the prefix cut off and
// return files with reference count 0.
#include <cstdint>

#include "zelk/base/IOStream.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {

class VfsMount : public RefCounter {
public:
    enum {
        // When this mount yields nothing, the search goes on with the next one.
        FLAG_FALL_THROUGH = 1,
        // A native mount makes save files (DoruvoriGameSaveFile) instead of
        // application files.
        FLAG_SAVE_STORAGE = 2,
        // Every flag there is; mounts asked for with any other bit are
        // refused.
        FLAGS_KNOWN = FLAG_FALL_THROUGH | FLAG_SAVE_STORAGE
    };

    VfsMount(const char* prefix, uint32_t flags);

    virtual File* OpenRead(const char* path) = 0;
    virtual File* OpenWrite(const char* path) = 0;
    virtual File* OpenAppend(const char* path) = 0;
    virtual bool Remove(const char* /*path*/) { return false; }

    // True when path begins with the prefix, ASCII letters compared
    // case-insensitively. An empty prefix matches every path.
    bool Matches(const char* path) const;

    const char* GetPrefix() const { return m_prefix.c_str(); }
    uint32_t GetPrefixLength() const { return static_cast<uint32_t>(m_prefix.size()); }
    uint32_t GetFlags() const { return m_flags; }
    VfsMount* GetNext() const { return m_next.Get(); }

    // Lower-cases one ASCII letter; other bytes are returned unchanged.
    static int FoldAscii(int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

private:
    friend class Vfs;

    NarrowString m_prefix;
    uint32_t m_flags;
    SmartPtr<VfsMount> m_next;
};

} // namespace Zelk
