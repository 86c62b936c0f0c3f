#pragma once
// A mount serving the entries of a pak archive: one block-compressed file
// whose content begins with a directory of names sorted case-insensitively.
//
// Content layout (little-endian): count u32; count entries of {name offset,
// data offset, size} u32 each; name-blob size u32; the blob of NUL-terminated
// names. Data offsets are positions in the same content.
#include <cstdint>
#include <mutex>
#include <vector>

#include "zelk/vfs/CompressedFile.h"
#include "zelk/vfs/VfsMount.h"

namespace Zelk {

struct PakEntry {
    uint32_t nameOffset;
    uint32_t dataOffset;
    uint32_t size;
};

class PakMount : public VfsMount {
public:
    enum {
        ENTRY_SIZE = 12,
        // Sanity limits for a directory read from outside data.
        MAX_ENTRIES = 1u << 20,
        MAX_NAME_BLOB = 64u << 20
    };

    // Opens the archive file path (through the application directory). A
    // missing, damaged or undecodable archive mounts with no entries.
    PakMount(const char* path, const char* prefix, uint32_t flags);
    // Reads the archive from an open stream (positioned at its start).
    PakMount(SeekableStream* stream, const char* prefix, uint32_t flags);

    File* OpenRead(const char* path) override;
    // Archives are read-only.
    File* OpenWrite(const char*) override { return nullptr; }
    File* OpenAppend(const char*) override { return nullptr; }

    // The entry of path (compared case-insensitively) or null.
    const PakEntry* Find(const char* path) const;

    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_entries.size()); }
    const PakEntry& GetEntry(uint32_t index) const { return m_entries[index]; }
    const char* GetName(const PakEntry& entry) const { return m_names.data() + entry.nameOffset; }

    // Reads up to size bytes of entry from position; serialised over the
    // archive's one shared stream.
    int32_t ReadEntry(const PakEntry& entry, uint32_t position, void* buffer, uint32_t size);

private:
    void ReadDirectory();

    CompressedFile m_stream;
    std::vector<PakEntry> m_entries;
    std::vector<char> m_names;
    std::mutex m_mutex;
};

} // namespace Zelk
