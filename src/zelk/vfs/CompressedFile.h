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
#include <cstdint>

#include "zelk/base/IOStream.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {

class CompressedFile : public SeekableStream {
public:
    enum {
        BLOCK_COMPRESSED = 0x80000000u,
        BLOCK_END_MASK = 0x7FFFFFFFu,
        HEADER_SIZE = 17,
        INPUT_BUFFER_SIZE = 4096,
        // Largest block size accepted when blocks are compressed.
        MAX_COMPRESSED_BLOCK = 64u << 20
    };

    CompressedFile();
    ~CompressedFile() override;
    CompressedFile(const CompressedFile&) = delete;
    CompressedFile& operator=(const CompressedFile&) = delete;

    // Reads the header and block table from the source's current position.
    // False for a short or inconsistent header or table; the stream is then
    // empty.
    bool Open(SeekableStream* source);
    bool Open(File* source) { return Open(static_cast<SeekableStream*>(source)); }

    // Bytes actually produced; stops early at a decoder error or when the
    // source ends.
    int32_t Read(void* buffer, uint32_t size) override;
    int32_t Write(const void*, uint32_t) override { return 0; }
    // The position is limited to 0..Length(); always true.
    bool Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override { return m_position; }
    uint32_t Length() override { return m_length; }
    // Frees the table and decoder; the source stays referenced.
    bool Close();

    uint32_t GetBlockSize() const { return m_blockSize; }
    uint32_t GetBlockCount() const { return m_blockCount; }

private:
    struct Decoder;

    bool StartBlock(uint32_t block);
    bool ResetDecoder(uint32_t outputSize);
    // Decodes up to count bytes of the current LZMA stream into out.
    uint32_t Decode(uint8_t* out, uint32_t count);
    uint32_t ReadFromBlock(uint8_t* out, uint32_t offset, uint32_t chunk);

    Decoder* m_decoder;
    uint32_t m_declaredDictSize;
    uint32_t m_length;
    uint32_t m_position;
    uint32_t m_produced;
    int32_t m_currentBlock;
    uint32_t m_dataBase;
    uint32_t m_blockSize;
    bool m_compressed;
    uint32_t* m_table;
    uint32_t m_blockCount;
    SmartPtr<SeekableStream> m_source;
};

} // namespace Zelk
