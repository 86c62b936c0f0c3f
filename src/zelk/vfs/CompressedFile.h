#pragma once
// Read-only view of the decompressed content of a block-compressed stream.
// The content is cut into blocks of one uncompressed size; each block is a
// raw LZMA stream of its own or stored as is, and a table of block ends lets
// any position be reached by decoding at most one block from its start.
//
// Stored form (little-endian): data base u32, block size u32, table size i32
// (bytes; positive or 0: LZMA-compressed table, negative: stored table),
// 5 bytes of LZMA properties, the table, then the blocks from the data base.
// Table entry i: bits 0-30 end of block i measured from the data base, bit 31
// block i is compressed.
//
// Compressed blocks are decoded into a small cache of recently used blocks,
// so readers that alternate between entries, or come back to an earlier part
// of a block, copy from memory instead of decoding the block again. A block
// is decoded as far as reads need it and finished before the decoder starts
// another, so every block is decoded once while it stays cached. Runs of
// stored blocks are read from the source in one call.
//
// With a digest (SetDigest), a block's stored bytes are read into memory
// and checked every time they are taken from the source, and a block is
// decoded or copied only from the checked copy: stored blocks too are then
// read whole into the cache and served from there, so what a reader gets is
// always what was checked, whatever happens to the file meanwhile.
#include <cstdint>
#include <memory>

#include "zelk/base/IOStream.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {

class PackDigest;

class CompressedFile : public SeekableStream {
public:
    enum {
        BLOCK_COMPRESSED = 0x80000000u,
        BLOCK_END_MASK = 0x7FFFFFFFu,
        HEADER_SIZE = 17,
        INPUT_BUFFER_SIZE = 4096,
        // Compressed blocks are decoded at least this far ahead of a read.
        DECODE_STEP = 8192,
        // Largest block size accepted when blocks are compressed.
        MAX_COMPRESSED_BLOCK = 64u << 20,
        // Memory for decoded blocks; at least MIN_CACHED_BLOCKS blocks are
        // kept whatever their size, at most MAX_CACHED_BLOCKS. Kept small:
        // a larger cache pushes the decoder's own tables out of the
        // processor's cache and makes every decode slower.
        CACHE_BUDGET = 256u << 10,
        MIN_CACHED_BLOCKS = 2,
        MAX_CACHED_BLOCKS = 16
    };

    CompressedFile();
    ~CompressedFile() override;
    CompressedFile(const CompressedFile&) = delete;
    CompressedFile& operator=(const CompressedFile&) = delete;

    // Reads the header and block table from the source's current position.
    // False for what the format cannot hold: a short header, properties out
    // of range, a table that does not decode or runs into the data base,
    // blocks out of order or ending past the source, stored blocks of
    // another size than the block size, a compressed block that does not
    // start like an LZMA stream; the stream is then empty. Bytes between the
    // table and the data base, and after the last block, are no error.
    bool Open(SeekableStream* source);
    bool Open(File* source) { return Open(static_cast<SeekableStream*>(source)); }

    // Bytes actually produced; stops early at a decoder error, at a block
    // found damaged, or when the source ends.
    int32_t Read(void* buffer, uint32_t size) override;
    int32_t Write(const void*, uint32_t) override { return 0; }
    // The position is limited to 0..Length(); always true.
    bool Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override { return m_position; }
    uint32_t Length() override { return m_length; }
    // Frees the table and decoder; the source stays referenced.
    bool Close();

    // Decodes block whole and checks it: any block but the last must decode
    // to exactly the block size and end there, with or without an end
    // marker; the last one must end with a marker or use up its stored
    // bytes, at most the block size. Damage to the block size, the LZMA
    // properties or the dictionary size that the header checks cannot see
    // shows here. Stored blocks were checked by Open.
    bool CheckBlock(uint32_t block);

    // From now on each block's stored bytes are checked against digest
    // each time they are read from the source; a block that does not match
    // reads as damaged and marks the digest's pack damaged. Streams over one
    // pack share its digest.
    void SetDigest(std::shared_ptr<PackDigest> digest);

    uint32_t GetBlockSize() const { return m_blockSize; }
    // Where the blocks begin in the source, and where the last one ends.
    uint32_t GetDataBase() const { return m_dataBase; }
    uint64_t GetBlocksEnd() const;
    // Where block's stored bytes lie in the source: start and end.
    void GetStoredRange(uint32_t block, uint64_t& start, uint64_t& end) const;
    uint32_t GetBlockCount() const { return m_blockCount; }
    // How many times a compressed block has been decoded since Open.
    uint32_t GetBlocksDecoded() const { return m_blocksDecoded; }
    uint32_t GetCacheSlots() const { return m_slotCount; }
    // Whether the block holding position is stored as is, or held (wholly or
    // partly decoded) in this stream's cache: streams over one archive send
    // a read to the one that will not decode its block again.
    bool IsStored(uint32_t position) const;
    bool IsCached(uint32_t position) const;

private:
    struct Decoder;
    struct Slot;
    struct FreeBytes {
        void operator()(uint8_t* bytes) const;
    };

    // Open's work; any false leaves the members for Close to free.
    bool ReadLayout();
    bool ReadTable(uint64_t tableStart, uint64_t storedTableSize, int64_t tableSize, uint32_t count);
    bool CheckBlocks(uint64_t dataSize, bool& anyCompressed);
    bool MakeCache(uint32_t count);
    // Starts a new LZMA stream that reads at most inputSize stored bytes from
    // inputStart in the source, or takes them from stored when given.
    bool ResetDecoder(uint32_t outputSize, bool sizeKnown, uint64_t inputStart, uint64_t inputSize,
                      const uint8_t* stored = nullptr);
    // Whether the stream being decoded ended where its block or table does:
    // at its end marker or with its range coder finished (a block of known
    // size), or else with every stored byte taken (the last block).
    bool EndedAtItsSize();
    bool LastBlockEnded();
    // Decodes up to count bytes of the current LZMA stream into out.
    uint32_t Decode(uint8_t* out, uint32_t count);
    uint32_t BlockStart(uint32_t block) const;
    bool SeekSource(uint64_t target);
    // The cache slot holding block decoded at least up to needed bytes (or
    // as far as its data goes), or null when it can't be decoded. With a
    // digest, stored blocks are held too, and a block whose stored bytes do
    // not match is held as damaged.
    const Slot* DecodedBlock(uint32_t block, uint32_t needed);
    // The slot holding block, marked used; null when none does.
    Slot* HeldSlot(uint32_t block);
    // An unused slot, else the one used longest ago, emptied.
    Slot& VacantSlot();
    // With a digest: reads block's stored bytes and checks them, for the
    // slot to hold or to decode from (stored); false when there is no room.
    bool TakeChecked(Slot& slot, uint32_t block, uint32_t storedSize, bool compressed, const uint8_t*& stored);
    void Fill(Slot& slot, uint32_t needed);
    // Reads block's stored bytes into into and checks them against the
    // digest; false, the pack marked damaged with the cause, when they do
    // not match, cannot be read or cannot be hashed.
    bool ReadChecked(uint32_t block, uint8_t* into);
    // Gives bytes room for size; false when it cannot.
    static bool Reserve(std::unique_ptr<uint8_t, FreeBytes>& bytes, uint32_t& capacity, uint32_t size);
    // Read up to size bytes at offset of block; wanted is what the block can
    // give, so a smaller result means damaged or missing data. ReadHeld
    // serves the blocks the cache holds: compressed ones, and with a digest
    // stored ones too.
    uint32_t ReadHeld(uint8_t* out, uint32_t block, uint32_t offset, uint32_t size, uint32_t& wanted);
    uint32_t ReadStored(uint8_t* out, uint32_t block, uint32_t offset, uint32_t size, uint32_t& wanted);
    void FreeCache();

    std::unique_ptr<Decoder> m_decoder;
    uint32_t m_declaredDictSize;
    uint32_t m_length;
    uint32_t m_position;
    uint32_t m_dataBase;
    uint32_t m_blockSize;
    std::unique_ptr<uint32_t[]> m_table;
    uint32_t m_blockCount;
    std::unique_ptr<Slot[]> m_slots;
    uint32_t m_slotCount;
    Slot* m_filling; // the partly decoded slot the decoder is working on
    uint32_t m_useClock;
    uint32_t m_blocksDecoded;
    SmartPtr<SeekableStream> m_source;
    std::shared_ptr<PackDigest> m_digest;
    // With a digest: the checked stored bytes of the block being decoded.
    std::unique_ptr<uint8_t, FreeBytes> m_stored;
    uint32_t m_storedCapacity = 0;
};

} // namespace Zelk
