// The block-compressed stream over hand-built headers and tables.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "VfsTestSupport.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/CompressedFile.h"

using namespace Zelk;
using VfsTest::MakeData;

namespace {

// Little-endian: 0x12345678 is appended as 78 56 34 12.
void Put(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Gives the bare LZMA data without a header, since the stream's own header carries the properties
// and dictionary size. The 1 << 16 equals the default dictSize of Layout.
std::vector<uint8_t> Lzma(const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out;
    EXPECT_TRUE(PakPack::CompressRaw(data.data(), data.size(), PakPack::Options(), 1 << 16, out));
    return out;
}

// A stream from hand-picked parts: blocks given as (bytes, compressed?),
// the table stored raw (tableForm < 0), LZMA-compressed (> 0) or with an
// explicit table size field.
struct Layout {
    // Goes into the header as it stands and is not compared with the blocks, so a test can make
    // the two disagree.
    uint32_t blockSize = 4096;
    int tableForm = -1;
    // The packed form is (pb * 5 + lp) * 9 + lc, here (2 * 5 + 0) * 9 + 3 = 93.
    uint8_t props = 93; // lc 3, lp 0, pb 2
    uint32_t dictSize = 1 << 16;
    std::vector<std::pair<std::vector<uint8_t>, bool>> blocks;
};

// Writes a 17-byte header, the table and then the block data. The header holds the data base at
// offset 0, the block size at 4, the signed table size at 8, the properties byte at 12 and the
// dictionary size at 13; the table starts at 17. Tests patch bytes at these offsets, so they must
// change together with this function.
std::vector<uint8_t> Build(const Layout& layout)
{
    std::vector<uint8_t> table, data;
    for (const auto& block : layout.blocks) {
        data.insert(data.end(), block.first.begin(), block.first.end());
        // An entry is the block's end, counted from the data base, with the top bit set for a
        // compressed block. Three stored blocks of 4096 bytes give 4096, 8192 and 12288; a block
        // starts where the previous one ends.
        Put(table, static_cast<uint32_t>(data.size()) | (block.second ? 0x80000000u : 0));
    }
    std::vector<uint8_t> storedTable = layout.tableForm < 0 ? table : Lzma(table);
    int32_t tableSize = static_cast<int32_t>(table.size());
    std::vector<uint8_t> out;
    // The data base: with a raw table of three entries 17 + 12 = 29.
    Put(out, static_cast<uint32_t>(17 + storedTable.size()));
    Put(out, layout.blockSize);
    // The magnitude is the unpacked table size in both forms and the sign tells them apart: three
    // entries give -12 raw and 12 compressed.
    Put(out, static_cast<uint32_t>(layout.tableForm < 0 ? -tableSize : tableSize));
    out.push_back(layout.props);
    Put(out, layout.dictSize);
    out.insert(out.end(), storedTable.begin(), storedTable.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

struct Opened {
    SmartPtr<CachedFile> source;
    SmartPtr<CompressedFile> stream;
    bool ok;
};

// The stream comes back even when its Open fails, so that tests can look at what a failed open
// leaves behind.
Opened Open(const std::vector<uint8_t>& bytes)
{
    Opened o;
    o.source = new CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
    o.stream = new CompressedFile;
    o.ok = o.stream->Open(o.source.Get());
    return o;
}

class CompressedFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) m_plain.push_back(MakeData(4096, 10 + i));
        // Block 0 compressed, block 1 stored, block 2 compressed.
        m_layout.blocks = {{Lzma(m_plain[0]), true}, {m_plain[1], false}, {Lzma(m_plain[2]), true}};
        // The expected output is the plain blocks joined, so a stream position is also an index
        // here.
        for (const auto& p : m_plain) m_content.insert(m_content.end(), p.begin(), p.end());
    }
    std::vector<std::vector<uint8_t>> m_plain;
    std::vector<uint8_t> m_content;
    Layout m_layout;
};

TEST_F(CompressedFileTest, BothTableFormsDecodeTheSameContent)
{
    for (int form : {-1, 1}) {
        m_layout.tableForm = form;
        Opened o = Open(Build(m_layout));
        ASSERT_TRUE(o.ok) << form;
        EXPECT_EQ(o.stream->Length(), 3u * 4096u);
        // 1500 does not divide 4096, so pieces run over the block borders.
        EXPECT_EQ(VfsTest::ReadAll(o.stream.Get(), 1500), m_content) << form;
    }
}

TEST_F(CompressedFileTest, ReadsAcrossBlockBoundariesAndBackwardInsideABlock)
{
    Opened o = Open(Build(m_layout));
    ASSERT_TRUE(o.ok);
    struct Step { uint32_t position; uint32_t size; };
    // Across 0->1 (compressed to stored), 1->2; back inside block 0 after
    // reading far into it; forward skip inside block 2.
    const Step steps[] = {{4092, 10}, {8190, 10}, {0, 5000}, {100, 50}, {8192 + 3000, 20}, {8192 + 3500, 9}};
    // At 4092 the ten bytes are four from block 0 and six from block 1; at 8190 they are two and
    // eight.
    for (const Step& step : steps) {
        std::vector<uint8_t> buffer(step.size);
        o.stream->Seek(static_cast<int32_t>(step.position), SEEK_ORIGIN_SET);
        ASSERT_EQ(o.stream->Read(buffer.data(), step.size), static_cast<int32_t>(step.size));
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), m_content.begin() + step.position)) << step.position;
    }
}

TEST_F(CompressedFileTest, SeekClampsAndKeepsPositionOnUnknownOrigin)
{
    Opened o = Open(Build(m_layout));
    ASSERT_TRUE(o.ok);
    // Targets outside the stream are moved to the nearer end and still count as success.
    EXPECT_TRUE(o.stream->Seek(-1, SEEK_ORIGIN_SET));
    EXPECT_EQ(o.stream->Tell(), 0u);
    EXPECT_TRUE(o.stream->Seek(10, SEEK_ORIGIN_END));
    EXPECT_EQ(o.stream->Tell(), o.stream->Length());
    // 9 is none of the three origins: the call reports success and leaves the position alone.
    EXPECT_TRUE(o.stream->Seek(0, 9));
    EXPECT_EQ(o.stream->Tell(), o.stream->Length());
    uint8_t b;
    EXPECT_EQ(o.stream->Read(&b, 1), 0);
}

TEST_F(CompressedFileTest, LengthIsTheSourceLengthWhenNoBlockIsCompressed)
{
    // With no compressed block the length includes header and table, here 29 + 12288 = 12317
    // bytes.
    m_layout.blocks = {{m_plain[0], false}, {m_plain[1], false}, {m_plain[2], false}};
    std::vector<uint8_t> bytes = Build(m_layout);
    Opened o = Open(bytes);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.stream->Length(), bytes.size());
    // Reads stop at the last block even though the length runs further.
    std::vector<uint8_t> all = VfsTest::ReadAll(o.stream.Get());
    EXPECT_EQ(all, m_content);
}

TEST_F(CompressedFileTest, HeaderCases)
{
    // A props of -1 keeps the layout's own value, since 0 is a usable one.
    struct Case { const char* label; int32_t tableSizeField; int props; uint32_t dict; uint32_t blockSize; bool ok; };
    // Two blocks of 0x80000000 bytes make 4 GiB, one more than a 32-bit length can hold. The table
    // has two entries, so -8 is its right size field.
    const Case cases[] = {
        {"raw table of two entries", -8, -1, 1 << 16, 4096, true},
        {"table size 0", 0, -1, 1 << 16, 4096, false},
        {"table size 3", 3, -1, 1 << 16, 4096, false},
        {"table size -3", -3, -1, 1 << 16, 4096, false},
        {"properties 225", -8, 225, 1 << 16, 4096, false},
        {"properties 224", -8, 224, 1 << 16, 4096, false}, // lc 8 is beyond the decoder
        {"dictionary 0", -8, -1, 0, 4096, true},
        {"dictionary 4 GiB", -8, -1, 0xFFFFFFFFu, 4096, true},
        {"block size 0", -8, -1, 1 << 16, 0, false},
        {"length past 4 GiB", -8, -1, 1 << 16, 0x80000000u, false},
        {"compressed blocks of 128 MiB", -8, -1, 1 << 16, 128u << 20, false},
        {"compressed blocks of 64 MiB", -8, -1, 1 << 16, 64u << 20, true},
        {"table bigger than the source", -0x7FFFFFF0, -1, 1 << 16, 4096, false},
        {"smallest table size", static_cast<int32_t>(0x80000000u), -1, 1 << 16, 4096, false},
    };
    for (const Case& c : cases) {
        Layout layout = m_layout;
        layout.blocks.resize(2);
        layout.blockSize = c.blockSize;
        layout.dictSize = c.dict;
        if (c.props >= 0) layout.props = static_cast<uint8_t>(c.props);
        std::vector<uint8_t> bytes = Build(layout);
        // Patched after Build, which would otherwise derive a matching size from the table.
        VfsTest::SetLE32(bytes, 8, static_cast<uint32_t>(c.tableSizeField));
        Opened o = Open(bytes);
        EXPECT_EQ(o.ok, c.ok) << c.label;
        if (!c.ok) {
            EXPECT_EQ(o.stream->Length(), 0u) << c.label;
            uint8_t b;
            EXPECT_EQ(o.stream->Read(&b, 1), 0) << c.label;
        } else if (c.blockSize == 4096) {
            // Contents are compared only for 4096, because the blocks hold 4096 plain bytes
            // whatever the field says.
            std::vector<uint8_t> first(8192);
            EXPECT_EQ(o.stream->Read(first.data(), 8192), 8192) << c.label;
            EXPECT_TRUE(std::equal(first.begin(), first.end(), m_content.begin())) << c.label;
        }
    }
}

TEST_F(CompressedFileTest, CompressedTableMustDecodeToItsFullSize)
{
    m_layout.tableForm = 1;
    std::vector<uint8_t> bytes = Build(m_layout);
    // Claim a fourth entry the compressed table does not hold.
    VfsTest::SetLE32(bytes, 8, 16);
    bytes.resize(17 + 3); // and cut the stream inside the table
    EXPECT_FALSE(Open(bytes).ok);
}

// What the layout cannot hold fails to open: a table that runs into the data
// base, blocks that end past the source or out of order, stored blocks of
// another size than the block size, compressed ones that do not begin as an
// LZMA stream does. Bytes left between the table and the data base or after
// the last block are no error.
TEST_F(CompressedFileTest, OpenRefusesOnlyWhatTheLayoutCannotHold)
{
    struct Case {
        const char* label;
        int tableForm;
        // Damages the finished bytes in place, by the offsets that Build writes.
        std::function<void(std::vector<uint8_t>&)> apply;
        bool opens;
    };
    const Case cases[] = {
        {"intact raw", -1, [](std::vector<uint8_t>&) {}, true},
        {"intact compressed", 1, [](std::vector<uint8_t>&) {}, true},
        {"a byte appended", -1, [](std::vector<uint8_t>& b) { b.push_back(0); }, true},
        {"a byte appended, compressed table", 1, [](std::vector<uint8_t>& b) { b.push_back(0); }, true},
        // Two entries, the third's bytes left over before the data base and
        // its block after the second: a valid two-block stream.
        {"table one entry short", -1, [](std::vector<uint8_t>& b) { VfsTest::SetLE32(b, 8, static_cast<uint32_t>(-8)); }, true},
        {"data base one further", -1, [](std::vector<uint8_t>& b) { VfsTest::SetLE32(b, 0, VfsTest::GetLE32(b, 0) + 1); }, false},
        {"data base one further, compressed table", 1,
         [](std::vector<uint8_t>& b) { VfsTest::SetLE32(b, 0, VfsTest::GetLE32(b, 0) + 1); }, false},
        {"data base one earlier", -1, [](std::vector<uint8_t>& b) { VfsTest::SetLE32(b, 0, VfsTest::GetLE32(b, 0) - 1); }, false},
        {"data base one earlier, compressed table", 1,
         [](std::vector<uint8_t>& b) { VfsTest::SetLE32(b, 0, VfsTest::GetLE32(b, 0) - 1); }, false},
        {"compressed table one entry short", 1, [](std::vector<uint8_t>& b) { VfsTest::SetLE32(b, 8, 8); }, false},
        {"stored block one byte short", -1, [](std::vector<uint8_t>& b) {
             // Block 1 ends one byte earlier and block 2 starts there.
             VfsTest::SetLE32(b, 17 + 4, VfsTest::GetLE32(b, 17 + 4) - 1);
         }, false},
        {"blocks out of order", -1, [](std::vector<uint8_t>& b) {
             // Block 0 now ends where block 1 ends, which leaves no bytes for block 1.
             VfsTest::SetLE32(b, 17, VfsTest::GetLE32(b, 17 + 4) | 0x80000000u);
         }, false},
        {"compressed block not starting with zero", -1, [](std::vector<uint8_t>& b) { b[VfsTest::GetLE32(b, 0)] = 1; }, false},
        {"block size not the stored blocks' size", -1, [](std::vector<uint8_t>& b) { VfsTest::SetLE32(b, 4, 4095); }, false},
    };
    for (const Case& c : cases) {
        m_layout.tableForm = c.tableForm;
        std::vector<uint8_t> bytes = Build(m_layout);
        c.apply(bytes);
        Opened o = Open(bytes);
        EXPECT_EQ(o.ok, c.opens) << c.label;
        if (o.ok) {
            // Only the first two blocks are compared, because one case that opens has just two
            // table entries.
            std::vector<uint8_t> all(8192);
            ASSERT_EQ(o.stream->Read(all.data(), 8192), 8192) << c.label;
            EXPECT_TRUE(std::equal(all.begin(), all.end(), m_content.begin())) << c.label;
        }
    }
}

// Damage that only decoding shows: a block size or LZMA parameters that the
// blocks were not made with.
TEST_F(CompressedFileTest, CheckBlockFindsBlocksThatDoNotDecodeToTheBlockSize)
{
    // All blocks are compressed here: stored ones would already be refused by Open once the block
    // size differs.
    m_layout.blocks = {{Lzma(m_plain[0]), true}, {Lzma(m_plain[1]), true}, {Lzma(m_plain[2]), true}};
    struct Case {
        const char* label;
        uint32_t blockSize;
        uint8_t props;
        bool firstOk;
        bool lastOk;
    };
    // With 4097 a block decodes one byte short, which is allowed for the last block and not for
    // the first. With 4000 the data runs past the block size, which fails for both. Properties 0
    // mean lc, lp and pb of 0, so the decoder reads the same bits with the wrong model.
    const Case cases[] = {
        {"as made", 4096, 93, true, true},
        {"block size larger", 4097, 93, false, true},
        {"block size smaller", 4000, 93, false, false},
        {"other LZMA parameters", 4096, 0, false, false},
    };
    for (const Case& c : cases) {
        Layout layout = m_layout;
        layout.blockSize = c.blockSize;
        layout.props = c.props;
        Opened o = Open(Build(layout));
        ASSERT_TRUE(o.ok) << c.label;
        EXPECT_EQ(o.stream->CheckBlock(0), c.firstOk) << c.label;
        EXPECT_EQ(o.stream->CheckBlock(2), c.lastOk) << c.label;
        // There are blocks 0 to 2; an index past them is answered with false.
        EXPECT_FALSE(o.stream->CheckBlock(3)) << c.label;
        // A block found damaged gives no bytes.
        if (!c.firstOk) {
            uint8_t b[16];
            o.stream->Seek(0, SEEK_ORIGIN_SET);
            EXPECT_EQ(o.stream->Read(b, 16), 0) << c.label;
        }
    }
}

// A source whose bytes end before the length it reports, as a file cut short
// after it was opened.
class ShortSource : public SeekableStream {
public:
    ShortSource(std::vector<uint8_t> bytes, uint32_t claimed) : m_bytes(std::move(bytes)), m_claimed(claimed) {}
    // Delivers only the bytes that exist and then 0, while Length keeps reporting the claimed
    // size.
    int32_t Read(void* buffer, uint32_t size) override
    {
        // Also keeps the subtraction below from wrapping, since Seek can place the position past
        // the last byte.
        if (m_position >= m_bytes.size()) return 0;
        uint32_t n = std::min<uint32_t>(size, static_cast<uint32_t>(m_bytes.size()) - m_position);
        memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return static_cast<int32_t>(n);
    }
    int32_t Write(const void*, uint32_t) override { return 0; }
    // Succeeds for every target without clamping, and counts from the claimed end, so the caller
    // gets no sign of the cut until it reads.
    bool Seek(int32_t offset, int32_t origin) override
    {
        if (origin == SEEK_ORIGIN_SET) m_position = static_cast<uint32_t>(offset);
        else if (origin == SEEK_ORIGIN_CUR) m_position += static_cast<uint32_t>(offset);
        else m_position = m_claimed + static_cast<uint32_t>(offset);
        return true;
    }
    uint32_t Tell() override { return m_position; }
    uint32_t Length() override { return m_claimed; }

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_claimed;
    uint32_t m_position = 0;
};

TEST_F(CompressedFileTest, ReadReturnsOnlyTheBytesASourceCutShortProduced)
{
    for (bool lastCompressed : {true, false}) {
        m_layout.blocks[2].second = lastCompressed;
        if (!lastCompressed) m_layout.blocks[2].first = m_plain[2];
        else m_layout.blocks[2].first = Lzma(m_plain[2]);
        std::vector<uint8_t> bytes = Build(m_layout);
        uint32_t fullSize = static_cast<uint32_t>(bytes.size());
        // Half of the last block's bytes in the source are cut off. When it is stored, 2048
        // remain, so from position 10 in the block at most 2038 can come back.
        bytes.resize(bytes.size() - m_layout.blocks[2].first.size() / 2);
        // The full size is claimed, so Open finds the table's offsets in range and the shortage
        // shows only on reading. A source that reports its true length is refused at once, see
        // TableEndingPastTheSourceFailsToOpen.
        SmartPtr<ShortSource> source = new ShortSource(bytes, fullSize);
        SmartPtr<CompressedFile> stream = new CompressedFile;
        ASSERT_TRUE(stream->Open(source.Get()));
        stream->Seek(8192 + 10, SEEK_ORIGIN_SET);
        std::vector<uint8_t> buffer(4096);
        int32_t got = stream->Read(buffer.data(), 4096);
        // A stored block gives the bytes that are there; a compressed one
        // that ends before its stored bytes do is damaged and gives nothing.
        if (lastCompressed) EXPECT_EQ(got, 0);
        else EXPECT_GT(got, 0);
        EXPECT_LT(got, 4086) << lastCompressed;
        // The position moves by what was delivered, not by what was asked for.
        EXPECT_EQ(stream->Tell(), 8192u + 10u + static_cast<uint32_t>(got));
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + got, m_content.begin() + 8192 + 10));
        // The earlier blocks still read correctly afterwards.
        stream->Seek(4000, SEEK_ORIGIN_SET);
        // 96 bytes of block 0 and 104 of block 1, so both a compressed and a stored block are
        // tried after the failure.
        ASSERT_EQ(stream->Read(buffer.data(), 200), 200);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 200, m_content.begin() + 4000));
    }
}

TEST_F(CompressedFileTest, TableEndingPastTheSourceFailsToOpen)
{
    std::vector<uint8_t> bytes = Build(m_layout);
    bytes.resize(bytes.size() - 1);
    EXPECT_FALSE(Open(bytes).ok);
}

// Passes everything to an inner stream, counting the reads and seeks.
class CountingSource : public SeekableStream {
public:
    explicit CountingSource(const std::vector<uint8_t>& bytes)
        : m_inner(new CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true))
    {
    }
    int32_t Read(void* buffer, uint32_t size) override
    {
        // Counts calls and not bytes, so a test can tell one large read from several small ones.
        ++reads;
        return m_inner->Read(buffer, size);
    }
    int32_t Write(const void*, uint32_t) override { return 0; }
    bool Seek(int32_t offset, int32_t origin) override
    {
        ++seeks;
        return m_inner->Seek(offset, origin);
    }
    uint32_t Tell() override { return m_inner->Tell(); }
    uint32_t Length() override { return m_inner->Length(); }

    int reads = 0;
    int seeks = 0;

private:
    SmartPtr<CachedFile> m_inner;
};

TEST_F(CompressedFileTest, ReadersTakingTurnsDecodeEachBlockOnce)
{
    Opened o = Open(Build(m_layout));
    ASSERT_TRUE(o.ok);
    // Two readers in blocks 0 and 2 alternate in small pieces, then one goes
    // back to the start of its block.
    uint32_t cursor[2] = {100, 8192 + 50};
    for (int turn = 0; turn < 14; ++turn) {
        // A reference, so that each reader's place advances across turns. Seven turns of 256 bytes
        // take the first from 100 to 1892, still inside block 0.
        uint32_t& at = cursor[turn % 2];
        std::vector<uint8_t> piece(256);
        o.stream->Seek(static_cast<int32_t>(at), SEEK_ORIGIN_SET);
        ASSERT_EQ(o.stream->Read(piece.data(), 256), 256);
        ASSERT_TRUE(std::equal(piece.begin(), piece.end(), m_content.begin() + at)) << turn;
        at += 256;
    }
    std::vector<uint8_t> start(64);
    o.stream->Seek(0, SEEK_ORIGIN_SET);
    ASSERT_EQ(o.stream->Read(start.data(), 64), 64);
    EXPECT_TRUE(std::equal(start.begin(), start.end(), m_content.begin()));
    // One decode for block 0 and one for block 2: switching between them and going back to the
    // start used the bytes already decoded.
    EXPECT_EQ(o.stream->GetBlocksDecoded(), 2u);
}

TEST_F(CompressedFileTest, BlocksDecodedPartlyContinueAfterStoredReadsMovedTheSource)
{
    // Blocks larger than one decoding step, so a short read decodes a block
    // only partly.
    const uint32_t bs = 32768;
    m_layout.blockSize = bs;
    m_layout.blocks.clear();
    m_content.clear();
    for (uint32_t i = 0; i < 3; ++i) {
        std::vector<uint8_t> plain = MakeData(bs, 50 + i);
        m_content.insert(m_content.end(), plain.begin(), plain.end());
        // The middle block is stored, so reading it moves the source away from where block 0's
        // decoder stopped.
        m_layout.blocks.push_back({i == 1 ? plain : Lzma(plain), i != 1});
    }
    Opened o = Open(Build(m_layout));
    ASSERT_TRUE(o.ok);
    struct Step { uint32_t position; uint32_t size; };
    // Into block 0, the stored block, on in block 0, into block 2, back to
    // the end of block 0.
    const Step steps[] = {{0, 100}, {bs + 10, 5000}, {20000, 3000}, {2 * bs + 100, 100}, {bs - 2000, 2000}};
    for (const Step& step : steps) {
        std::vector<uint8_t> buffer(step.size);
        o.stream->Seek(static_cast<int32_t>(step.position), SEEK_ORIGIN_SET);
        ASSERT_EQ(o.stream->Read(buffer.data(), step.size), static_cast<int32_t>(step.size)) << step.position;
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), m_content.begin() + step.position)) << step.position;
    }
    // Block 0 was visited three times and counted once, so its decoding went on from where it had
    // paused, with the source moved back to its own input.
    EXPECT_EQ(o.stream->GetBlocksDecoded(), 2u);
}

TEST_F(CompressedFileTest, MoreBlocksThanTheCacheHoldsReadCorrectlyInAnyOrder)
{
    const uint32_t blocks = 40;
    m_layout.blocks.clear();
    m_content.clear();
    for (uint32_t i = 0; i < blocks; ++i) {
        std::vector<uint8_t> plain = MakeData(4096, 100 + i);
        m_content.insert(m_content.end(), plain.begin(), plain.end());
        // Every fifth block, starting with block 3, is stored: 8 of the 40.
        bool compressed = i % 5 != 3;
        m_layout.blocks.push_back({compressed ? Lzma(plain) : plain, compressed});
    }
    Opened o = Open(Build(m_layout));
    ASSERT_TRUE(o.ok);
    // Fewer slots than blocks is what forces the cache to drop blocks; without it the test would
    // prove nothing.
    ASSERT_LT(o.stream->GetCacheSlots(), blocks);
    uint32_t x = 17;
    for (int i = 0; i < 300; ++i) {
        // A fixed generator with 32-bit wrap-around, so each run reads the same places and a
        // failure can be repeated.
        x = x * 1103515245u + 12345u;
        // The start is at most 160839 and the size at most 3000, so a read ends within the 163840
        // bytes of content.
        uint32_t at = (x >> 8) % (blocks * 4096 - 3000);
        uint32_t size = 1 + (x >> 3) % 3000;
        std::vector<uint8_t> piece(size);
        o.stream->Seek(static_cast<int32_t>(at), SEEK_ORIGIN_SET);
        ASSERT_EQ(o.stream->Read(piece.data(), size), static_cast<int32_t>(size)) << at;
        ASSERT_TRUE(std::equal(piece.begin(), piece.end(), m_content.begin() + at)) << at << "+" << size;
    }
    // Blocks were dropped and decoded again, yet far less often than read.
    EXPECT_GT(o.stream->GetBlocksDecoded(), o.stream->GetCacheSlots());
    EXPECT_LT(o.stream->GetBlocksDecoded(), 300u);
}

TEST_F(CompressedFileTest, StoredBlocksInARowAreOneSourceReadWithoutSeeks)
{
    // The compressed block at the end keeps the length at four block sizes; with stored blocks
    // alone it would be the source length.
    m_layout.blocks = {{m_plain[0], false}, {m_plain[1], false}, {m_plain[2], false}, {Lzma(m_plain[0]), true}};
    m_content.insert(m_content.end(), m_plain[0].begin(), m_plain[0].end());
    std::vector<uint8_t> bytes = Build(m_layout);
    SmartPtr<CountingSource> source = new CountingSource(bytes);
    SmartPtr<CompressedFile> stream = new CompressedFile;
    ASSERT_TRUE(stream->Open(source.Get()));

    // Set to 0 after Open, whose header and table reads would count too.
    source->reads = source->seeks = 0;
    std::vector<uint8_t> all(3 * 4096);
    ASSERT_EQ(stream->Read(all.data(), 3 * 4096), 3 * 4096);
    EXPECT_TRUE(std::equal(all.begin(), all.end(), m_content.begin()));
    // The three stored blocks lie side by side in the source, so 12288 bytes come in one call and
    // not one per block.
    EXPECT_EQ(source->reads, 1);
    EXPECT_LE(source->seeks, 1);

    // Reading on in small pieces from where the source stands needs no seek.
    stream->Seek(100, SEEK_ORIGIN_SET);
    std::vector<uint8_t> piece(1000);
    ASSERT_EQ(stream->Read(piece.data(), 1000), 1000);
    // Cleared after the first piece, which may need a seek to get to position 100; from then on
    // the source stands where the next piece begins.
    source->seeks = 0;
    for (uint32_t at = 1100; at + 1000 <= 3 * 4096; at += 1000) {
        ASSERT_EQ(stream->Read(piece.data(), 1000), 1000);
        ASSERT_TRUE(std::equal(piece.begin(), piece.end(), m_content.begin() + at)) << at;
    }
    EXPECT_EQ(source->seeks, 0);

    // And on into the compressed block behind them.
    stream->Seek(3 * 4096 - 10, SEEK_ORIGIN_SET);
    // Ten bytes from the last stored block and 990 from the compressed one.
    ASSERT_EQ(stream->Read(piece.data(), 1000), 1000);
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), m_content.begin() + 3 * 4096 - 10));
}

TEST(CompressedFileUnopened, ReadsNothing)
{
    SmartPtr<CompressedFile> stream = new CompressedFile;
    uint8_t b;
    EXPECT_EQ(stream->Read(&b, 1), 0);
    EXPECT_EQ(stream->Length(), 0u);
    EXPECT_FALSE(stream->Open(static_cast<SeekableStream*>(nullptr)));
    // 16 bytes are one short of the 17-byte header.
    std::vector<uint8_t> shortHeader(16, 0);
    SmartPtr<CachedFile> source = new CachedFile(shortHeader.data(), 16, true);
    EXPECT_FALSE(stream->Open(source.Get()));
    EXPECT_EQ(stream->Read(&b, 1), 0);
}

} // namespace
