// Archives in every shape the stored format allows, written here with
// liblzma's encoder directly rather than by the game's packer: end markers
// after the streams, bytes between the table and the data base and after the
// last block, a dictionary size of 0, block sizes from 1 byte to 1 MiB,
// stored and compressed blocks mixed, both table forms. Each mounts and
// reads back its content; each, damaged in what the format cannot hold,
// mounts empty.
#include <gtest/gtest.h>
#include <lzma.h>

#include <algorithm>
#include <functional>

#include "VfsTestSupport.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/PakMount.h"

using namespace Zelk;
using VfsTest::GetLE32;
using VfsTest::MakeData;
using VfsTest::SetLE32;

namespace {

struct Variant {
    const char* label;
    uint32_t blockSize;
    bool rawTable;
    bool endMarker;    // every stream, table and blocks, ends with an end marker
    uint32_t gap;      // bytes between the table and the data base
    uint32_t trailing; // bytes after the last block
    bool dictZero;     // the header's dictionary size is 0
    uint32_t storeEvery; // every storeEvery-th block stored as is (0: none)
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.label; }

void Put(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// One raw LZMA1 stream (lc 3, lp 0, pb 2): with an end marker and no size
// (as lzma_alone and streaming encoders write it), or ending at its size.
std::vector<uint8_t> Compress(const uint8_t* data, size_t size, uint32_t dictSize, bool endMarker)
{
    lzma_options_lzma options;
    EXPECT_FALSE(lzma_lzma_preset(&options, 1));
    options.dict_size = dictSize;
    options.ext_flags = 0;
    options.ext_size_low = static_cast<uint32_t>(size);
    options.ext_size_high = 0;
    lzma_filter filters[2] = {{endMarker ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA1EXT, &options},
                              {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    EXPECT_EQ(lzma_raw_encoder(&stream, filters), LZMA_OK);
    std::vector<uint8_t> out(size + size / 2 + 64);
    stream.next_in = data;
    stream.avail_in = size;
    stream.next_out = out.data();
    stream.avail_out = out.size();
    EXPECT_EQ(lzma_code(&stream, LZMA_FINISH), LZMA_STREAM_END);
    out.resize(out.size() - stream.avail_out);
    lzma_end(&stream);
    return out;
}

std::vector<uint8_t> Write(const Variant& v, const std::vector<uint8_t>& content)
{
    const uint32_t dictSize = std::max<uint32_t>(4096, v.dictZero ? 0 : v.blockSize);
    std::vector<uint8_t> table, blocks;
    const size_t count = (content.size() + v.blockSize - 1) / v.blockSize;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* start = content.data() + i * v.blockSize;
        const size_t size = std::min<size_t>(v.blockSize, content.size() - i * v.blockSize);
        const bool stored = v.storeEvery > 0 && i % v.storeEvery == v.storeEvery - 1;
        if (stored) blocks.insert(blocks.end(), start, start + size);
        else {
            const std::vector<uint8_t> packed = Compress(start, size, dictSize, v.endMarker);
            blocks.insert(blocks.end(), packed.begin(), packed.end());
        }
        Put(table, static_cast<uint32_t>(blocks.size()) | (stored ? 0 : 0x80000000u));
    }
    const std::vector<uint8_t> storedTable =
        v.rawTable ? table : Compress(table.data(), table.size(), dictSize, v.endMarker);
    std::vector<uint8_t> out;
    Put(out, static_cast<uint32_t>(17 + storedTable.size() + v.gap));
    Put(out, v.blockSize);
    const int32_t tableSize = static_cast<int32_t>(table.size());
    Put(out, static_cast<uint32_t>(v.rawTable ? -tableSize : tableSize));
    out.push_back(93);
    Put(out, v.dictZero ? 0 : dictSize);
    out.insert(out.end(), storedTable.begin(), storedTable.end());
    out.insert(out.end(), v.gap, 0xCC);
    out.insert(out.end(), blocks.begin(), blocks.end());
    out.insert(out.end(), v.trailing, 0xEE);
    return out;
}

class PakVariant : public ::testing::TestWithParam<Variant> {
protected:
    void SetUp() override
    {
        // Small blocks get little data, so that there are dozens of blocks
        // whatever their size, not tens of thousands.
        const size_t size = std::min<size_t>(3000, GetParam().blockSize * 24);
        m_entries = {{"a/one.txt", MakeData(size, 1)}, {"b/two.bin", MakeData(size / 2, 2, true)}, {"empty", {}}};
        ASSERT_TRUE(PakPack::BuildContent(m_entries, m_content));
        m_archive = Write(GetParam(), m_content);
    }

    SmartPtr<PakMount> Mount(const std::vector<uint8_t>& bytes)
    {
        SmartPtr<CachedFile> source = new CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
        return new PakMount(source.Get(), "", 0);
    }

    uint32_t BlockCount() const { return static_cast<uint32_t>((m_content.size() + GetParam().blockSize - 1) / GetParam().blockSize); }

    std::vector<PakPack::Entry> m_entries;
    std::vector<uint8_t> m_content;
    std::vector<uint8_t> m_archive;
};

TEST_P(PakVariant, MountsAndReadsBackItsContent)
{
    SmartPtr<PakMount> mount = Mount(m_archive);
    ASSERT_EQ(mount->GetEntryCount(), m_entries.size());
    for (const PakPack::Entry& entry : m_entries) {
        SmartPtr<File> file = mount->OpenRead(entry.name.c_str());
        ASSERT_TRUE(file) << entry.name;
        EXPECT_EQ(VfsTest::ReadAll(file.Get(), 333), entry.data) << entry.name;
        // Backward into the middle of the entry, across block boundaries.
        if (entry.data.size() > 100) {
            file->Seek(static_cast<int32_t>(entry.data.size() / 3), SEEK_ORIGIN_SET);
            std::vector<uint8_t> piece(50);
            ASSERT_EQ(file->Read(piece.data(), 50), 50);
            EXPECT_TRUE(std::equal(piece.begin(), piece.end(), entry.data.begin() + entry.data.size() / 3));
        }
    }
}

struct Damage {
    const char* label;
    std::function<void(std::vector<uint8_t>&)> apply;
    bool needsTwoBlocks; // a single block of any smaller size is a valid archive
};

// What the damage breaks: a block that decodes short or to more than its
// size, a table that does not decode, a block that ends outside the file.
TEST_P(PakVariant, DamageToWhatTheFormatCannotHoldMountsEmpty)
{
    const Variant& v = GetParam();
    const uint32_t dataBase = GetLE32(m_archive, 0);
    const size_t blocksEnd = m_archive.size() - v.trailing;
    const Damage damages[] = {
        {"block size one larger", [](std::vector<uint8_t>& b) { SetLE32(b, 4, GetLE32(b, 4) + 1); }, true},
        {"block size one smaller", [](std::vector<uint8_t>& b) { SetLE32(b, 4, GetLE32(b, 4) - 1); }, true},
        {"table size one entry more", [](std::vector<uint8_t>& b) {
             const int32_t size = static_cast<int32_t>(GetLE32(b, 8));
             SetLE32(b, 8, static_cast<uint32_t>(size < 0 ? size - 4 : size + 4));
         }, false},
        {"table stream or entry scrambled", [](std::vector<uint8_t>& b) { b[17 + 2] ^= 0xA5; b[17 + 3] ^= 0x5A; }, false},
        {"data base inside the table", [dataBase, v](std::vector<uint8_t>& b) { SetLE32(b, 0, dataBase - v.gap - 2); }, false},
        {"data base further than the gap", [dataBase, v](std::vector<uint8_t>& b) {
             SetLE32(b, 0, dataBase + v.trailing + 1);
         }, false},
        {"cut inside the last block", [blocksEnd](std::vector<uint8_t>& b) { b.resize(blocksEnd - 1); }, false},
    };
    for (const Damage& damage : damages) {
        if (damage.needsTwoBlocks && BlockCount() < 2) continue;
        if (v.blockSize == 1 && std::string(damage.label) == "block size one smaller") continue; // size 0
        std::vector<uint8_t> bytes = m_archive;
        damage.apply(bytes);
        EXPECT_EQ(Mount(bytes)->GetEntryCount(), 0u) << damage.label;
    }
}

const Variant VARIANTS[] = {
    // label, block size, raw table, end marker, gap, trailing, dictionary 0, store every
    {"AsThePackerWrites", 4096, false, false, 0, 0, false, 0},
    {"EndMarkers", 4096, false, true, 0, 0, false, 0},
    {"EndMarkersRawTable", 512, true, true, 0, 0, false, 3},
    {"GapBeforeDataBase", 4096, false, false, 37, 0, false, 0},
    {"GapAfterRawTable", 512, true, false, 8, 0, false, 2},
    {"TrailingBytes", 4096, false, true, 0, 100, false, 0},
    {"TrailingBytesLastBlockStored", 512, true, false, 0, 3, false, 1},
    {"DictionarySizeZero", 65536, false, false, 0, 0, true, 0},
    {"MixedEveryOtherStored", 512, false, true, 5, 7, false, 2},
    {"BlockSize1", 1, false, true, 3, 2, false, 4},
    {"BlockSize7RawTable", 7, true, false, 0, 1, false, 5},
    {"BlockSize1MiB", 1u << 20, false, true, 11, 13, false, 0},
    {"BlockSize1MiBDictionaryZero", 1u << 20, true, false, 0, 0, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Forms, PakVariant, ::testing::ValuesIn(VARIANTS),
                         [](const ::testing::TestParamInfo<Variant>& info) { return info.param.label; });

} // namespace
