#pragma once
// A mount serving the entries of a pak archive: one block-compressed file
// whose content begins with a directory of names sorted case-insensitively.
//
// Content layout (little-endian): count u32; count entries of {name offset,
// data offset, size} u32 each; name-blob size u32; the blob of NUL-terminated
// names. Data offsets are positions in the same content.
//
// Reads go through a small pool of readers. An archive opened from a path
// opens its file once more when a read finds every reader busy or holding
// other blocks (up to MAX_READERS), each reader with its own cache of
// decoded blocks, so a thread reading a stored picture does not queue
// behind another decoding a compressed block, and loader threads decode in
// parallel. A read goes to the reader that holds its block. An archive read
// from a stream has only that stream.
//
// An archive opened from a path with a digest file beside it (path.sha256,
// see PackDigest) is checked against it: the parts outside the blocks at the
// mount, which mounts it empty when they do not check out, a block each
// time its bytes are read from the file, which makes that read fail and the
// archive report damage with its cause (changed, unreadable, unhashed). A digest that is there but cannot be read as a
// regular file mounts the archive empty too; only a missing one leaves the
// archive unchecked.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zelk/vfs/CompressedFile.h"
#include "zelk/vfs/PackDigest.h"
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
        MAX_NAME_BLOB = 64u << 20,
        // Readers open at once at most; more threads wait for one.
        MAX_READERS = 4
    };

    // Opens the archive file path (through the application directory). A
    // missing, damaged or undecodable archive mounts with no entries.
    PakMount(const char* path, const char* prefix, uint32_t flags);
    // Reads the archive from an open stream (positioned at its start).
    PakMount(SeekableStream* stream, const char* prefix, uint32_t flags);
    ~PakMount() override;

    File* OpenRead(const char* path) override;
    // Archives are read-only.
    File* OpenWrite(const char*) override { return nullptr; }
    File* OpenAppend(const char*) override { return nullptr; }

    // The entry of path (compared case-insensitively) or null. Of a name the
    // directory lists more than once, the one the binary search meets first.
    const PakEntry* Find(const char* path) const;

    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_entries.size()); }
    const PakEntry& GetEntry(uint32_t index) const { return m_entries[index]; }
    const char* GetName(const PakEntry& entry) const { return m_names.data() + entry.nameOffset; }

    // Reads up to size bytes of entry from position; safe from any thread.
    int32_t ReadEntry(const PakEntry& entry, uint32_t position, void* buffer, uint32_t size);

    // Readers opened so far (1 until two threads read at once).
    uint32_t GetReaderCount();

    enum DigestCheck {
        DIGEST_NONE,            // no digest beside the archive: read unchecked
        DIGEST_MATCHED,         // the archive matched its digest at the mount
        DIGEST_UNREADABLE,      // something is there that is not a readable regular file
        DIGEST_MISMATCH,        // the archive does not match it (or it is no digest of this archive)
        DIGEST_PACK_UNREADABLE, // the archive could not be read to be checked (it ends early, or a read failed)
        DIGEST_UNHASHED         // the crypto library could not hash the archive
    };
    // What the mount found of the digest; with any but the first two the
    // archive mounts with no entries.
    DigestCheck GetDigestCheck() const { return m_digestCheck; }
    // A block read after the mount did not check out against the digest;
    // GetFault says why. Safe from any thread.
    bool IsDamaged() const;
    PackDigest::Fault GetFault() const;

private:
    struct Reader {
        CompressedFile stream;
        bool busy = false;
        uint64_t lastUse = 0;
    };

    void ReadDirectory(CompressedFile& stream);
    // Loads path.sha256 when it exists and checks the archive's size and the
    // parts outside its blocks.
    DigestCheck LoadDigest(const char* path, SeekableStream& file, CompressedFile& stream);
    static DigestCheck CheckOf(PackDigest::Fault fault);
    // A reader for a read at position of the content: an idle one holding
    // its block (any idle one for a stored block), else a new one while the
    // pool may grow, else the idle one used longest ago, else the first to
    // come free.
    Reader* Acquire(uint32_t position);
    void Release(Reader* reader);
    // Opens the archive once more; null when it cannot, or when what it
    // opened is not the file mounted (replaced on disk meanwhile).
    std::unique_ptr<Reader> OpenReader();

    std::string m_path; // set once, before any read
    std::shared_ptr<PackDigest> m_digest; // set once, before any read
    DigestCheck m_digestCheck = DIGEST_NONE;
    std::vector<PakEntry> m_entries;
    std::vector<char> m_names;
    uint64_t m_device = 0; // the mounted file's identity
    uint64_t m_inode = 0;

    std::mutex m_mutex; // guards the pool
    std::condition_variable m_freed;
    std::vector<std::unique_ptr<Reader>> m_readers;
    int m_opening = 0;      // readers being opened outside the lock
    uint64_t m_useClock = 0;
    bool m_canGrow = false; // mounted from a path that still opens
};

} // namespace Zelk
