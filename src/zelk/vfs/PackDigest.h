#pragma once
// The digest a pack's writer keeps beside it (res.pak.sha256), so that a
// pack changed after it was built is refused instead of drawing a broken
// picture. The pack is checked in parts, so that mounting it does not hash
// every byte: the bytes before the first block (header, block table and
// anything up to the data base) and after the last block at the mount, a
// block's stored bytes each time a reader takes them from the file.
//
// Text form, one item a line (lower-case hexadecimal SHA-256):
//   tarnwick-pack-digest 1
//   size <the pack's length in bytes>
//   head <digest of the bytes before the data base>
//   block <digest of block 0's stored bytes>     (one line a block, in order)
//   tail <digest of the bytes after the last block; usually none>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelk/base/IOStream.h"
#include "zelk/base/Sha256.h"

namespace Zelk {

class PackDigest {
public:
    // Null for text not in the form above.
    static std::shared_ptr<PackDigest> Parse(const std::string& text);

    // Adds length bytes of source from at to hash, read in pieces, so a
    // range of any size costs no allocation; false when they cannot all be
    // read.
    static bool HashRange(SeekableStream& source, uint64_t at, uint64_t length, Sha256& hash);

    uint64_t GetSize() const { return m_size; }
    const Sha256::Digest& GetHead() const { return m_head; }
    const Sha256::Digest& GetTail() const { return m_tail; }
    uint32_t GetBlockCount() const { return static_cast<uint32_t>(m_blocks.size()); }

    // What went wrong reading the pack as checked, the first fault found:
    // bytes that did not match (it was changed after it was built), bytes
    // that could not be read (the file ended early, or a read failed), or
    // bytes that could not be hashed (the crypto library failed).
    enum Fault { FAULT_NONE, FAULT_MISMATCH, FAULT_UNREADABLE, FAULT_UNHASHED };

    // Whether digest is the one kept for block; a mismatch marks the pack
    // damaged. Safe from any thread.
    bool Check(uint32_t block, const Sha256::Digest& digest);
    // Records fault unless one was found before; safe from any thread.
    void MarkDamaged(Fault fault);
    Fault GetFault() const { return m_fault.load(); }
    bool IsDamaged() const { return GetFault() != FAULT_NONE; }

private:
    uint64_t m_size = 0;
    Sha256::Digest m_head{};
    Sha256::Digest m_tail{};
    std::vector<Sha256::Digest> m_blocks;
    // Readers of several threads check blocks of the one pack.
    std::atomic<Fault> m_fault{FAULT_NONE};
};

} // namespace Zelk
