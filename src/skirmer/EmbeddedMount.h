#pragma once
// A read-only mount over files compiled into the program, for the few
// assets the widget gallery needs before a resource archive exists.
#include <cstdint>

#include "zelk/vfs/VfsMount.h"

namespace Skirmer {

class EmbeddedMount : public Zelk::VfsMount {
public:
    struct Entry {
        const char* path;           // below the mount's prefix; null ends a table
        const unsigned char* bytes;
        uint32_t size;
    };

    // entries must outlive the mount (tables are static data).
    EmbeddedMount(const Entry* entries, const char* prefix, uint32_t flags);

    // A file over the entry's bytes, or null; paths compare exactly.
    Zelk::File* OpenRead(const char* path) override;
    Zelk::File* OpenWrite(const char*) override { return nullptr; }
    Zelk::File* OpenAppend(const char*) override { return nullptr; }

private:
    const Entry* m_entries;
};

} // namespace Skirmer
