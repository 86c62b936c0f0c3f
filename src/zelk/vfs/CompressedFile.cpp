#include "zelk/vfs/CompressedFile.h"

#include <lzma.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "zelk/system/ByteOrder.h"
#include "zelk/system/Memory.h"
#include "zelk/vfs/PackDigest.h"

namespace Zelk {

namespace {

const uint32_t PROPERTIES_LIMIT = 9 * 5 * 5;
const uint32_t MIN_DICTIONARY = 4096;
// An LZMA stream's range coder starts with five bytes.
const uint32_t LZMA_STREAM_MIN = 5;

// liblzma allocates its decoder state through the engine's allocator.
void* LzmaAlloc(void*, size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    return ZelkMalloc(count * size);
}

void LzmaFree(void*, void* block) { ZelkFree(block); }

const lzma_allocator ENGINE_LZMA_ALLOCATOR = {LzmaAlloc, LzmaFree, nullptr};

} // namespace

// The LZMA decoder with its input buffer, pulling input from the source.
struct CompressedFile::Decoder {
    lzma_stream stream = LZMA_STREAM_INIT;
    lzma_options_lzma options;
    lzma_filter filters[2];
    uint8_t input[INPUT_BUFFER_SIZE];
    // Where the next input byte lies in the source (stored reads move the
    // source in between), and how many stored bytes of the current LZMA
    // stream are left: a block's decoder never reads into the next block.
    uint64_t nextInput = 0;
    uint64_t inputLeft = 0;
    bool sourceEnded = false;
    // The decoder's last answer other than LZMA_OK (LZMA_OK while it runs).
    lzma_ret status = LZMA_OK;

    Decoder() { stream.allocator = &ENGINE_LZMA_ALLOCATOR; }
    ~Decoder() { lzma_end(&stream); }
};

void CompressedFile::FreeBytes::operator()(uint8_t* bytes) const { ZelkFree(bytes); }

// One compressed block, decoded from its start as far as readers needed it
// (size bytes) or whole (complete), or with a digest a stored block read
// whole. The buffer is allocated on first use and kept for the stream's
// life, grown when a block needs more.
struct CompressedFile::Slot {
    std::unique_ptr<uint8_t, FreeBytes> data;
    uint32_t capacity = 0;
    int64_t block = -1;
    uint32_t size = 0;
    bool complete = false;
    // Complete, but the block did not decode to what its table entry and the
    // block size say, or its stored bytes did not match the digest: its
    // bytes are not handed out.
    bool damaged = false;
    uint32_t lastUse = 0;
};

CompressedFile::CompressedFile()
    : m_declaredDictSize(0), m_length(0), m_position(0), m_dataBase(0), m_blockSize(0), m_blockCount(0),
      m_slotCount(0), m_filling(nullptr), m_useClock(0), m_blocksDecoded(0)
{
}

CompressedFile::~CompressedFile() {}

void CompressedFile::FreeCache()
{
    m_slots.reset();
    m_slotCount = 0;
    m_filling = nullptr;
}

bool CompressedFile::Close()
{
    m_table.reset();
    m_decoder.reset();
    FreeCache();
    m_blockCount = 0;
    m_blockSize = 0;
    m_dataBase = 0;
    m_length = 0;
    m_position = 0;
    m_blocksDecoded = 0;
    // The digest is the opened archive's.
    m_digest.reset();
    m_stored.reset();
    m_storedCapacity = 0;
    return true;
}

void CompressedFile::SetDigest(std::shared_ptr<PackDigest> digest)
{
    m_digest = std::move(digest);
    // Blocks decoded before were not checked. From now on a block's stored
    // bytes are checked each time they are read from the source, and stored
    // blocks too are kept in the cache, as checked.
    FreeCache();
    if (m_blockCount > 0) MakeCache(m_blockCount);
}

// One LZMA stream never yields more than outputSize bytes, so a dictionary
// larger than that would never be used; a damaged header can't make it huge.
// With sizeKnown the stream yields exactly outputSize bytes and ends there,
// with its range coder finished or with an end marker, as encoders that do
// not store the size write it; otherwise it runs until an end marker or
// until its input ends.
bool CompressedFile::ResetDecoder(uint32_t outputSize, bool sizeKnown, uint64_t inputStart, uint64_t inputSize,
                                  const uint8_t* stored)
{
    uint32_t dictSize = m_declaredDictSize;
    if (dictSize > outputSize) dictSize = outputSize;
    if (dictSize < MIN_DICTIONARY) dictSize = MIN_DICTIONARY;
    m_decoder->options.dict_size = dictSize;
    m_decoder->options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    m_decoder->options.ext_size_low = outputSize;
    m_decoder->options.ext_size_high = 0;
    m_decoder->filters[0].id = sizeKnown ? LZMA_FILTER_LZMA1EXT : LZMA_FILTER_LZMA1;
    m_decoder->stream.avail_in = 0;
    m_decoder->stream.next_in = nullptr;
    m_decoder->nextInput = inputStart;
    m_decoder->inputLeft = inputSize;
    m_decoder->sourceEnded = false;
    m_decoder->status = LZMA_OK;
    if (lzma_raw_decoder(&m_decoder->stream, m_decoder->filters) != LZMA_OK) return false;
    if (stored) {
        // The stream's stored bytes are in memory already: all its input.
        m_decoder->stream.next_in = stored;
        m_decoder->stream.avail_in = static_cast<size_t>(inputSize);
        m_decoder->inputLeft = 0;
        m_decoder->sourceEnded = true;
    }
    return true;
}

// A stream of known size that has produced all its bytes may still hold back
// its end (the range coder's last bytes, or the end marker): the decoder
// reads it only when asked once more. What follows the end within the
// stored bytes is not read.
bool CompressedFile::EndedAtItsSize()
{
    if (m_decoder->status == LZMA_OK) {
        uint8_t none;
        Decode(&none, 0);
    }
    return m_decoder->status == LZMA_STREAM_END;
}

// The last block's size is not stored: its stream ends at an end marker, or
// where its stored bytes end, the decoder having taken them all without
// finding an error.
bool CompressedFile::LastBlockEnded()
{
    if (m_decoder->status == LZMA_OK) {
        uint8_t none;
        Decode(&none, 0);
    }
    const lzma_ret status = m_decoder->status;
    if (status == LZMA_STREAM_END) return true;
    return (status == LZMA_OK || status == LZMA_BUF_ERROR) && m_decoder->stream.avail_in == 0 &&
           m_decoder->inputLeft == 0;
}

bool CompressedFile::Open(SeekableStream* source)
{
    Close();
    m_source = source;
    if (source && ReadLayout()) return true;
    Close();
    return false;
}

bool CompressedFile::ReadLayout()
{
    uint8_t header[HEADER_SIZE];
    if (!m_source->ReadExact(header, HEADER_SIZE)) return false;
    const uint64_t tableStart = m_source->Tell();
    const uint32_t dataBase = ReadLe32(header);
    const uint32_t blockSize = ReadLe32(header + 4);
    const int64_t tableSize = static_cast<int32_t>(ReadLe32(header + 8));
    const uint32_t props = header[12];
    const uint32_t dictSize = ReadLe32(header + 13);
    if (props >= PROPERTIES_LIMIT || blockSize == 0) return false;

    const uint64_t tableBytes = tableSize < 0 ? static_cast<uint64_t>(-tableSize) : static_cast<uint64_t>(tableSize);
    const uint32_t count = static_cast<uint32_t>(tableBytes / 4);
    const uint64_t sourceLength = m_source->Length();
    // Every block holds at least one stored byte, so a table can't list more
    // blocks than the source has bytes; this bounds the allocation below.
    // The table lies between the header and the data base.
    if (count == 0 || count > sourceLength || dataBase > sourceLength || dataBase <= tableStart) return false;

    m_decoder.reset(new (std::nothrow) Decoder);
    if (!m_decoder) return false;
    memset(&m_decoder->options, 0, sizeof(m_decoder->options));
    m_declaredDictSize = dictSize == 0 ? 1 : dictSize;
    m_decoder->options.lc = props % 9;
    m_decoder->options.lp = (props / 9) % 5;
    m_decoder->options.pb = props / 45;
    m_decoder->filters[0].id = LZMA_FILTER_LZMA1;
    m_decoder->filters[0].options = &m_decoder->options;
    m_decoder->filters[1].id = LZMA_VLI_UNKNOWN;
    m_decoder->filters[1].options = nullptr;
    m_blockSize = blockSize;
    m_dataBase = dataBase;
    if (!ReadTable(tableStart, dataBase - tableStart, tableSize, count)) return false;

    bool anyCompressed = false;
    if (!CheckBlocks(sourceLength - dataBase, anyCompressed)) return false;
    uint64_t length = sourceLength;
    if (anyCompressed) {
        length = static_cast<uint64_t>(blockSize) * count;
        // Compressed blocks are decoded whole, so their size bounds the work
        // of a single read; the decoder must accept the properties.
        if (length > UINT32_MAX || blockSize > MAX_COMPRESSED_BLOCK || !ResetDecoder(blockSize, false, 0, 0) ||
            !MakeCache(count))
            return false;
    }
    m_length = static_cast<uint32_t>(length);
    m_position = 0;
    return true;
}

// The table lies in the storedTableSize bytes before the data base: a
// compressed one is a stream that decodes to exactly the entries the size
// field counts, a stored one is that many entries long; either may leave
// bytes unused before the data base.
bool CompressedFile::ReadTable(uint64_t tableStart, uint64_t storedTableSize, int64_t tableSize, uint32_t count)
{
    m_table.reset(new (std::nothrow) uint32_t[count]);
    if (!m_table) return false;
    uint8_t* raw = reinterpret_cast<uint8_t*>(m_table.get());
    const uint32_t rawSize = count * 4;
    if (tableSize >= 0) {
        if (!ResetDecoder(rawSize, true, tableStart, storedTableSize) || Decode(raw, rawSize) != rawSize ||
            !EndedAtItsSize())
            return false;
    } else if (storedTableSize < rawSize || !m_source->ReadExact(raw, rawSize)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) m_table[i] = ReadLe32(raw + i * 4);
    m_blockCount = count;
    return true;
}

// The blocks follow each other in the data area, each at least one byte
// long, the last ending inside the source. A stored block holds block size
// bytes (the last one at most that many); a compressed one is an LZMA
// stream, which starts with a zero byte followed by the range coder's first
// four.
bool CompressedFile::CheckBlocks(uint64_t dataSize, bool& anyCompressed)
{
    uint32_t previousEnd = 0;
    for (uint32_t i = 0; i < m_blockCount; ++i) {
        const uint32_t entry = m_table[i];
        const uint32_t end = entry & BLOCK_END_MASK;
        if (end <= previousEnd || end > dataSize) return false;
        const uint32_t stored = end - previousEnd;
        if (entry & BLOCK_COMPRESSED) {
            anyCompressed = true;
            uint8_t first = 1;
            if (stored < LZMA_STREAM_MIN || !SeekSource(static_cast<uint64_t>(m_dataBase) + previousEnd) ||
                m_source->Read(&first, 1) != 1 || first != 0)
                return false;
        } else if (i + 1 == m_blockCount ? stored > m_blockSize : stored != m_blockSize) {
            return false;
        }
        previousEnd = end;
    }
    return true;
}

bool CompressedFile::MakeCache(uint32_t count)
{
    uint32_t slots = CACHE_BUDGET / m_blockSize;
    if (slots < MIN_CACHED_BLOCKS) slots = MIN_CACHED_BLOCKS;
    if (slots > MAX_CACHED_BLOCKS) slots = MAX_CACHED_BLOCKS;
    if (slots > count) slots = count;
    m_slots.reset(new (std::nothrow) Slot[slots]);
    if (!m_slots) return false;
    m_slotCount = slots;
    return true;
}

bool CompressedFile::CheckBlock(uint32_t block)
{
    if (block >= m_blockCount) return false;
    if (!(m_table[block] & BLOCK_COMPRESSED)) return true; // sizes checked at Open
    const Slot* slot = DecodedBlock(block, m_blockSize);
    return slot && slot->complete && !slot->damaged;
}

uint32_t CompressedFile::Decode(uint8_t* out, uint32_t count)
{
    lzma_stream& stream = m_decoder->stream;
    stream.next_out = out;
    stream.avail_out = count;
    // With count 0 the decoder is asked once (more input given if it needs
    // some) whether its stream has ended.
    bool finishing = count == 0;
    while (stream.avail_out > 0 || finishing) {
        if (stream.avail_in == 0 && !m_decoder->sourceEnded) {
            uint32_t want = INPUT_BUFFER_SIZE;
            if (m_decoder->inputLeft < want) want = static_cast<uint32_t>(m_decoder->inputLeft);
            int32_t got = 0;
            if (want > 0 && SeekSource(m_decoder->nextInput)) got = m_source->Read(m_decoder->input, want);
            if (got <= 0) {
                m_decoder->sourceEnded = true;
                got = 0;
            }
            m_decoder->inputLeft -= static_cast<uint32_t>(got);
            m_decoder->nextInput += static_cast<uint32_t>(got);
            stream.next_in = m_decoder->input;
            stream.avail_in = static_cast<size_t>(got);
        }
        size_t outBefore = stream.avail_out;
        size_t inBefore = stream.avail_in;
        lzma_ret ret = lzma_code(&stream, LZMA_RUN);
        if (ret != LZMA_OK) {
            m_decoder->status = ret;
            break;
        }
        const bool progress = stream.avail_out != outBefore || stream.avail_in != inBefore;
        if (!progress && m_decoder->sourceEnded) break;
        if (finishing && (stream.avail_in > 0 || m_decoder->sourceEnded)) finishing = progress;
    }
    return count - static_cast<uint32_t>(stream.avail_out);
}

bool CompressedFile::IsStored(uint32_t position) const
{
    if (m_blockSize == 0) return false;
    const uint32_t block = position / m_blockSize;
    return block < m_blockCount && !(m_table[block] & BLOCK_COMPRESSED);
}

bool CompressedFile::IsCached(uint32_t position) const
{
    if (m_blockSize == 0) return false;
    const int64_t block = position / m_blockSize;
    for (uint32_t i = 0; i < m_slotCount; ++i)
        if (m_slots[i].block == block) return true;
    return false;
}

uint32_t CompressedFile::BlockStart(uint32_t block) const
{
    return block == 0 ? 0 : (m_table[block - 1] & BLOCK_END_MASK);
}

uint64_t CompressedFile::GetBlocksEnd() const
{
    if (m_blockCount == 0) return 0;
    return static_cast<uint64_t>(m_dataBase) + (m_table[m_blockCount - 1] & BLOCK_END_MASK);
}

void CompressedFile::GetStoredRange(uint32_t block, uint64_t& start, uint64_t& end) const
{
    start = end = 0;
    if (block >= m_blockCount) return;
    start = static_cast<uint64_t>(m_dataBase) + BlockStart(block);
    end = static_cast<uint64_t>(m_dataBase) + (m_table[block] & BLOCK_END_MASK);
}

// Seeks only when the source is elsewhere: a seek drops a buffered file's
// read-ahead.
bool CompressedFile::SeekSource(uint64_t target)
{
    if (m_source->Tell() == target) return true;
    return target <= INT32_MAX && m_source->Seek(static_cast<int32_t>(target), SEEK_ORIGIN_SET);
}

// Decodes on into the slot the decoder is filling until it holds needed
// bytes, in steps, so a reader going forward decodes just ahead of itself.
void CompressedFile::Fill(Slot& slot, uint32_t needed)
{
    uint8_t* data = slot.data.get();
    while (!slot.complete && slot.size < needed) {
        uint32_t want = needed - slot.size;
        if (want < DECODE_STEP) want = DECODE_STEP;
        if (want > m_blockSize - slot.size) want = m_blockSize - slot.size;
        uint32_t got = Decode(data + slot.size, want);
        slot.size += got;
        if (got < want || slot.size == m_blockSize) slot.complete = true;
    }
    if (slot.complete && m_filling == &slot) {
        // Every block but the last decodes to exactly the block size from
        // exactly its stored bytes; the last one uses up its stored bytes.
        const bool last = slot.block + 1 == static_cast<int64_t>(m_blockCount);
        slot.damaged = last ? !LastBlockEnded() : slot.size != m_blockSize || !EndedAtItsSize();
        m_filling = nullptr;
    }
}

// A block's stored bytes read from the source into memory and compared with
// the digest, every time: what was checked is what is used.
bool CompressedFile::ReadChecked(uint32_t block, uint8_t* into)
{
    uint64_t start = 0, end = 0;
    GetStoredRange(block, start, end);
    const uint32_t size = static_cast<uint32_t>(end - start);
    if (!SeekSource(start) || !m_source->ReadExact(into, size)) {
        // The file ended early or could not be read: what it holds there
        // is unknown, not known to differ.
        m_digest->MarkDamaged(PackDigest::FAULT_UNREADABLE);
        return false;
    }
    Sha256::Digest digest;
    if (!Sha256::Of(into, size, digest)) {
        m_digest->MarkDamaged(PackDigest::FAULT_UNHASHED);
        return false;
    }
    return m_digest->Check(block, digest);
}

bool CompressedFile::Reserve(std::unique_ptr<uint8_t, FreeBytes>& bytes, uint32_t& capacity, uint32_t size)
{
    if (bytes && capacity >= size) return true;
    bytes.reset(static_cast<uint8_t*>(ZelkMalloc(size)));
    capacity = bytes ? size : 0;
    return bytes != nullptr;
}

const CompressedFile::Slot* CompressedFile::DecodedBlock(uint32_t block, uint32_t needed)
{
    if (m_slotCount == 0) return nullptr;
    if (Slot* held = HeldSlot(block)) {
        // Only the slot being filled is ever partly decoded.
        if (m_filling == held) Fill(*held, needed);
        return held;
    }
    // Before the decoder moves on, it finishes the block in progress: a
    // reader that comes back to it later (two files read in turns) then
    // finds it whole instead of having it decoded again from its start.
    if (m_filling) Fill(*m_filling, m_blockSize);
    Slot& slot = VacantSlot();
    uint64_t start = 0, end = 0;
    GetStoredRange(block, start, end);
    // Open checked that a stored block holds at most the block size.
    const uint32_t storedSize = static_cast<uint32_t>(end - start);
    const bool compressed = (m_table[block] & BLOCK_COMPRESSED) != 0;
    if (!Reserve(slot.data, slot.capacity, compressed ? m_blockSize : storedSize)) return nullptr;
    const uint8_t* stored = nullptr;
    if (m_digest) {
        if (!TakeChecked(slot, block, storedSize, compressed, stored)) return nullptr;
        if (slot.complete) return &slot;
    }
    if (!ResetDecoder(m_blockSize, block + 1 != m_blockCount, start, storedSize, stored)) {
        slot.block = -1;
        return nullptr;
    }
    ++m_blocksDecoded;
    slot.block = block;
    slot.lastUse = ++m_useClock;
    m_filling = &slot;
    Fill(slot, needed);
    return &slot;
}

CompressedFile::Slot* CompressedFile::HeldSlot(uint32_t block)
{
    for (uint32_t i = 0; i < m_slotCount; ++i) {
        Slot& slot = m_slots[i];
        if (slot.block != block) continue;
        slot.lastUse = ++m_useClock;
        return &slot;
    }
    return nullptr;
}

CompressedFile::Slot& CompressedFile::VacantSlot()
{
    Slot* victim = &m_slots[0];
    for (uint32_t i = 1; i < m_slotCount; ++i) {
        Slot& slot = m_slots[i];
        if (slot.block < 0 || (victim->block >= 0 && slot.lastUse < victim->lastUse)) victim = &slot;
    }
    victim->block = -1;
    victim->size = 0;
    victim->complete = false;
    victim->damaged = false;
    return *victim;
}

// A stored block's bytes go straight into the slot (only a stream with a
// digest keeps stored blocks), which then holds the block whole; a
// compressed one's into memory, to be decoded from there. A block that does
// not check out is held as damaged.
bool CompressedFile::TakeChecked(Slot& slot, uint32_t block, uint32_t storedSize, bool compressed,
                                 const uint8_t*& stored)
{
    if (compressed && !Reserve(m_stored, m_storedCapacity, storedSize)) return false;
    uint8_t* into = compressed ? m_stored.get() : slot.data.get();
    slot.block = block;
    slot.lastUse = ++m_useClock;
    const bool intact = ReadChecked(block, into);
    slot.damaged = !intact;
    slot.complete = !intact || !compressed;
    if (intact && !compressed) slot.size = storedSize;
    stored = into;
    return true;
}

uint32_t CompressedFile::ReadHeld(uint8_t* out, uint32_t block, uint32_t offset, uint32_t size, uint32_t& wanted)
{
    wanted = m_blockSize - offset;
    if (wanted > size) wanted = size;
    const Slot* slot = DecodedBlock(block, offset + wanted);
    // A damaged block keeps nothing back it produced before the damage
    // showed; reads of it fail from then on.
    if (!slot || slot->damaged || offset >= slot->size) return 0;
    uint32_t n = slot->size - offset;
    if (n > wanted) n = wanted;
    memcpy(out, slot->data.get() + offset, n);
    return n;
}

// Stored blocks lie back to back in the source, so a read that runs on
// through further full stored blocks is one source read.
uint32_t CompressedFile::ReadStored(uint8_t* out, uint32_t block, uint32_t offset, uint32_t size, uint32_t& wanted)
{
    wanted = 0;
    uint32_t start = BlockStart(block);
    uint32_t end = m_table[block] & BLOCK_END_MASK;
    uint32_t stored = end - start < m_blockSize ? end - start : m_blockSize;
    uint64_t run = stored > offset ? stored - offset : 0;
    uint32_t next = block + 1;
    while (run < size && end - start == m_blockSize && next < m_blockCount
           && !(m_table[next] & BLOCK_COMPRESSED)) {
        start = end;
        end = m_table[next] & BLOCK_END_MASK;
        run += end - start;
        ++next;
    }
    wanted = run < size ? static_cast<uint32_t>(run) : size;
    if (wanted == 0) return 0;
    if (!SeekSource(static_cast<uint64_t>(m_dataBase) + BlockStart(block) + offset)) return 0;
    int32_t got = m_source->Read(out, wanted);
    return got > 0 ? static_cast<uint32_t>(got) : 0;
}

int32_t CompressedFile::Read(void* buffer, uint32_t size)
{
    if (!m_table || m_position >= m_length) return 0;
    uint32_t n = m_length - m_position;
    if (size < n) n = size;
    if (n > INT32_MAX) n = INT32_MAX;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t total = 0;
    while (n > 0) {
        uint32_t block = m_position / m_blockSize;
        uint32_t offset = m_position % m_blockSize;
        if (block >= m_blockCount) break;
        uint32_t wanted = 0;
        // With a digest every block is read through the cache, checked.
        const bool held = m_digest || (m_table[block] & BLOCK_COMPRESSED);
        uint32_t got = held ? ReadHeld(out, block, offset, n, wanted) : ReadStored(out, block, offset, n, wanted);
        out += got;
        m_position += got;
        total += got;
        n -= got;
        // Damaged or missing data ends the read with what was produced.
        if (got == 0 || got < wanted) break;
    }
    return static_cast<int32_t>(total);
}

bool CompressedFile::Seek(int32_t offset, int32_t origin)
{
    int64_t target;
    switch (origin) {
    case SEEK_ORIGIN_SET: target = offset; break;
    case SEEK_ORIGIN_CUR: target = static_cast<int64_t>(m_position) + offset; break;
    case SEEK_ORIGIN_END: target = static_cast<int64_t>(m_length) + offset; break;
    default: return true;
    }
    if (target < 0) target = 0;
    if (target > m_length) target = m_length;
    m_position = static_cast<uint32_t>(target);
    return true;
}

} // namespace Zelk
