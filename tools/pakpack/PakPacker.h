#pragma once
// Writes pak archives: a directory of names sorted case-insensitively followed
// by the entries' bytes, stored in the block-compressed form the engine reads
// (raw LZMA1 blocks or stored blocks, with a compressed or a stored block
// table). Used by the command-line packer, the tests and the benchmarks.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace PakPack {

struct Entry {
    std::string name;
    std::vector<uint8_t> data;
};

struct Options {
    // Uncompressed size of every block.
    uint32_t blockSize = 64 * 1024;
    // Stored (raw) block table instead of an LZMA-compressed one.
    bool rawTable = false;
    // Every block stored as is; the table then has no compressed flag at all.
    bool allStored = false;
    // A block is stored as is unless LZMA saves at least this share of it (in
    // percent): already-compressed data (PNG, JPEG, Ogg) then costs a copy to
    // read, not a decode.
    uint32_t minSavingPercent = 3;
    // Blocks for which this returns true are stored even when they compress.
    std::function<bool(uint32_t block)> storeBlock;
    // Entries whose names end in one of these (letter case ignored; ".png")
    // hold data that is compressed already: their bytes go after all the
    // others, from the start of a block on, and those blocks are stored as
    // they are, so reading them costs a copy instead of an LZMA decode.
    std::vector<std::string> storedKinds;
    // Blocks that start at or after this content offset are stored as they
    // are (set by BuildArchive from storedKinds).
    uint64_t storeFrom = UINT64_MAX;
    // LZMA parameters, used for every block and the table.
    uint32_t preset = 6;
    uint32_t lc = 3;
    uint32_t lp = 0;
    uint32_t pb = 2;
};

// Case-insensitive (ASCII) name order, the order the engine's lookup expects.
int CompareNames(const std::string& a, const std::string& b);

// The decompressed archive content: directory, name blob, entry data. False
// for an empty name or for two names equal apart from letter case.
bool BuildContent(std::vector<Entry> entries, std::vector<uint8_t>& content);
// The same with the data of options.storedKinds' entries laid out last,
// from a block boundary on (zeros fill the gap before it); storedFrom is set
// to that boundary, or to UINT64_MAX when no entry is of such a kind.
bool BuildContent(std::vector<Entry> entries, const Options& options, std::vector<uint8_t>& content,
                  uint64_t& storedFrom);

// True when name ends in one of kinds, letter case ignored.
bool IsStoredKind(const std::string& name, const std::vector<std::string>& kinds);

// Where the blocks of an encoded file lie: the data base and each block's
// end, measured from it.
struct Layout {
    uint32_t dataBase = 0;
    std::vector<uint32_t> blockEnds;
};

// Cuts content into blocks and writes the block-compressed file; layout,
// when given, receives where the blocks went.
bool EncodeBlocks(const std::vector<uint8_t>& content, const Options& options, std::vector<uint8_t>& out,
                  Layout* layout = nullptr);

// BuildContent followed by EncodeBlocks.
bool BuildArchive(const std::vector<Entry>& entries, const Options& options, std::vector<uint8_t>& out,
                  Layout* layout = nullptr);

// The digest file the game checks a pack against (res.pak.sha256 beside
// res.pak), one item a line, digests in lower-case hexadecimal SHA-256:
//   tarnwick-pack-digest 1
//   size <the pack's length in bytes>
//   head <digest of the bytes before the data base>
//   block <digest of the block's stored bytes>    (a line a block, in order)
//   tail <digest of the bytes after the last block>
// Empty when the crypto library cannot make the digests.
std::string DigestText(const std::vector<uint8_t>& archive, const Layout& layout);

// Compresses data as one raw LZMA1 stream without an end marker.
bool CompressRaw(const uint8_t* data, size_t size, const Options& options, uint32_t dictSize,
                 std::vector<uint8_t>& out);

} // namespace PakPack
