#pragma once
// The digest a pack's writer keeps beside it (res.pak.sha256), so that a
// pack changed after it was built is refused instead of drawing a broken
// picture. The pack is checked in parts, so that mounting it does not hash
// every byte: the bytes before the first block (header, block table and
// anything up to the data base) and after the last block at the mount, each
// block's stored bytes the first time any reader of the pack uses it.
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

#include "zelk/base/Sha256.h"

namespace Zelk {

class PackDigest {
public:
    // Null for text not in the form above.
    static std::shared_ptr<PackDigest> Parse(const std::string& text);

    uint64_t GetSize() const { return m_size; }
    const Sha256::Digest& GetHead() const { return m_head; }
    const Sha256::Digest& GetTail() const { return m_tail; }
    uint32_t GetBlockCount() const { return static_cast<uint32_t>(m_blocks.size()); }

    // Whether block was found intact already; safe from any thread.
    bool IsTrusted(uint32_t block) const;
    // Compares the digest of block's stored bytes with the kept one and
    // remembers the answer; a mismatch marks the pack damaged.
    bool Check(uint32_t block, const Sha256::Digest& digest);
    // A block did not match: the pack was changed after it was built.
    bool IsDamaged() const { return m_damaged.load(); }

private:
    uint64_t m_size = 0;
    Sha256::Digest m_head{};
    Sha256::Digest m_tail{};
    std::vector<Sha256::Digest> m_blocks;
    // 0 not checked yet, 1 intact, 2 damaged; readers of several threads
    // check blocks of the one pack.
    std::unique_ptr<std::atomic<uint8_t>[]> m_state;
    std::atomic<bool> m_damaged{false};
};

} // namespace Zelk
