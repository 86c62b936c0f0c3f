// Archives written by the packer read back byte-identical through the file
// system, by exact and differently-cased names, sequentially and with seeks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "VfsTestSupport.h"
#include "support/TestSupport.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/Vfs.h"

using namespace Zelk;
using VfsTest::MakeData;
using VfsTest::ReadAll;

namespace {

struct PackForm {
    const char* label;
    uint32_t blockSize;
    bool rawTable;
    bool allStored;
    bool mixed;
};

void PrintTo(const PackForm& form, std::ostream* os) { *os << form.label; }

class PakRoundTrip : public ::testing::TestWithParam<PackForm> {
protected:
    void SetUp() override
    {
        const PackForm& form = GetParam();
        m_entries = {
            {"ui/game/hud/chest_time.png", MakeData(5000, 1)},
            {"Data/Lua/EntityDB.lua", MakeData(20000, 2)},
            {"sound/noise.ogg", MakeData(9000, 3, true)},
            {"empty.txt", {}},
            {"a", MakeData(1, 4)},
        };
        PakPack::Options options;
        options.blockSize = form.blockSize;
        options.rawTable = form.rawTable;
        options.allStored = form.allStored;
        if (form.mixed) options.storeBlock = [](uint32_t block) { return block % 3 == 1; };
        std::vector<uint8_t> archive = VfsTest::Pack(m_entries, options);
        std::vector<uint8_t> content;
        ASSERT_TRUE(PakPack::BuildContent(m_entries, content));
        // Unless told to store everything, the packer really compresses.
        if (!form.allStored) {
            EXPECT_LT(archive.size(), content.size() * 3 / 4);
        }
        VfsTest::InstallArchive("res.pak", archive);
        Vfs::Init();
        m_pak = Vfs::MountPak("res.pak", "", 0);
        ASSERT_NE(m_pak, nullptr);
    }
    void TearDown() override { Vfs::Shutdown(); }

    // Threads that each read entry (thread % 3) whole, over and over; the
    // number of reads that came back wrong.
    int ReadFromThreads(int threads)
    {
        std::atomic<int> wrong{0};
        std::vector<std::thread> readers;
        for (int t = 0; t < threads; ++t) {
            readers.emplace_back([this, t, &wrong] {
                const PakPack::Entry& entry = m_entries[static_cast<size_t>(t % 3)];
                for (int round = 0; round < 20; ++round) {
                    SmartPtr<File> file = Vfs::Open(entry.name.c_str());
                    if (!file || ReadAll(file.Get(), static_cast<uint32_t>(333 + t)) != entry.data) ++wrong;
                }
            });
        }
        for (std::thread& reader : readers) reader.join();
        return wrong.load();
    }

    TestSupport::ScopedTempDir m_dir;
    std::vector<PakPack::Entry> m_entries;
    PakMount* m_pak = nullptr;
};

std::string Upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST_P(PakRoundTrip, EveryEntryReadsBackByExactAndFoldedName)
{
    for (const PakPack::Entry& entry : m_entries) {
        for (const std::string& name : {entry.name, Upper(entry.name)}) {
            SmartPtr<File> file = Vfs::Open(name.c_str());
            ASSERT_TRUE(file) << name;
            EXPECT_EQ(file->Length(), entry.data.size()) << name;
            EXPECT_EQ(ReadAll(file.Get(), 777), entry.data) << name;
        }
    }
    EXPECT_FALSE(SmartPtr<File>(Vfs::Open("ui/game/hud/chest_time.pn")));
    EXPECT_FALSE(SmartPtr<File>(Vfs::Open("zzz")));
}

TEST_P(PakRoundTrip, SeeksLandInsideBlocksForwardAndBackward)
{
    const std::vector<uint8_t>& data = m_entries[1].data;
    SmartPtr<File> file = Vfs::Open("data/lua/entitydb.lua");
    ASSERT_TRUE(file);
    uint32_t bs = GetParam().blockSize;
    // Forward within a block, backward within it, across a boundary, and back
    // to an earlier block.
    const uint32_t positions[] = {100, 5000, 100, bs - 4, 3 * bs + 7, 2, 19990, bs + 1};
    for (uint32_t pos : positions) {
        if (pos >= data.size()) continue;
        ASSERT_TRUE(file->Seek(static_cast<int32_t>(pos), SEEK_ORIGIN_SET));
        uint8_t buffer[10] = {};
        uint32_t want = std::min<uint32_t>(10, static_cast<uint32_t>(data.size()) - pos);
        ASSERT_EQ(file->Read(buffer, 10), static_cast<int32_t>(want)) << pos;
        EXPECT_TRUE(std::equal(buffer, buffer + want, data.begin() + pos)) << pos;
        EXPECT_EQ(file->Tell(), pos + want);
    }
}

TEST_P(PakRoundTrip, ThreadsReadingAtOnceEachGetTheirOwnBytes)
{
    EXPECT_EQ(ReadFromThreads(6), 0);
    EXPECT_GE(m_pak->GetReaderCount(), 1u);
    EXPECT_LE(m_pak->GetReaderCount(), static_cast<uint32_t>(PakMount::MAX_READERS));
}

// An update that puts a new archive in the old one's place while the game
// runs: the mount goes on reading the file it opened, never the new one.
TEST_P(PakRoundTrip, AnArchiveReplacedOnDiskIsNotOpenedAgain)
{
    std::vector<PakPack::Entry> other = m_entries;
    for (PakPack::Entry& entry : other)
        for (uint8_t& byte : entry.data) byte = static_cast<uint8_t>(byte ^ 0x5a);
    VfsTest::InstallArchive("next.pak", VfsTest::Pack(other, PakPack::Options()));
    ASSERT_EQ(std::rename("app/native/next.pak", "app/native/res.pak"), 0);
    EXPECT_EQ(ReadFromThreads(4), 0);
    EXPECT_EQ(m_pak->GetReaderCount(), 1u);
}

// Which blocks of an encoded archive (raw table) are stored compressed.
std::vector<bool> CompressedFlags(const std::vector<uint8_t>& archive)
{
    uint32_t count = static_cast<uint32_t>(-static_cast<int32_t>(VfsTest::GetLE32(archive, 8))) / 4;
    std::vector<bool> flags;
    for (uint32_t i = 0; i < count; ++i) flags.push_back((VfsTest::GetLE32(archive, 17 + 4 * i) & 0x80000000u) != 0);
    return flags;
}

TEST(PakPacker, StoresBlocksThatLzmaBarelyShrinks)
{
    const size_t bs = 4096;
    PakPack::Options options;
    options.blockSize = bs;
    options.rawTable = true;
    // Noise whose leading zeros make LZMA save a little, but under 3 %.
    std::vector<uint8_t> barely;
    std::vector<uint8_t> packed;
    for (size_t zeros = 0; zeros < bs / 4; zeros += 8) {
        barely = MakeData(bs, 9, true);
        std::fill(barely.begin(), barely.begin() + zeros, 0);
        ASSERT_TRUE(PakPack::CompressRaw(barely.data(), bs, options, bs, packed));
        if (packed.size() < bs) break;
    }
    ASSERT_LT(packed.size(), bs);
    ASSERT_GT(packed.size() * 100, bs * 97);

    std::vector<uint8_t> content = MakeData(bs, 1);
    std::vector<uint8_t> noise = MakeData(bs, 2, true);
    content.insert(content.end(), noise.begin(), noise.end());
    content.insert(content.end(), barely.begin(), barely.end());
    std::vector<uint8_t> archive;
    ASSERT_TRUE(PakPack::EncodeBlocks(content, options, archive));
    EXPECT_EQ(CompressedFlags(archive), (std::vector<bool>{true, false, false}));
    options.minSavingPercent = 0;
    ASSERT_TRUE(PakPack::EncodeBlocks(content, options, archive));
    EXPECT_EQ(CompressedFlags(archive), (std::vector<bool>{true, false, true}));
}

// Entries of the kinds named as compressed already are laid out after all
// the others from a block boundary on, in blocks stored as they are, and
// still read back by name; the rest is compressed as before.
TEST(PakPacker, StoresCompressedKindsLastInBlocksOfTheirOwn)
{
    TestSupport::ScopedTempDir dir;
    const uint32_t bs = 4096;
    PakPack::Options options;
    options.blockSize = bs;
    options.rawTable = true;
    options.storedKinds = {".png", ".ogg"};
    // Text-like data that LZMA would shrink well, under stored names too.
    const std::vector<PakPack::Entry> entries = {
        {"ui/atlas.PNG", MakeData(9000, 1)}, {"data/a.xml", MakeData(6000, 2)}, {"sound/x.ogg", MakeData(700, 3)},
        {"data/b.lua", MakeData(3000, 4)},   {"ui/empty.png", {}},
    };
    std::vector<uint8_t> content;
    uint64_t storedFrom = 0;
    ASSERT_TRUE(PakPack::BuildContent(entries, options, content, storedFrom));
    EXPECT_EQ(storedFrom % bs, 0u);
    // Directory (5 entries, names) plus the two compressible entries fit in
    // three blocks; the stored data starts with the fourth.
    EXPECT_EQ(storedFrom, 3u * bs);
    EXPECT_EQ(content.size(), storedFrom + 9000 + 700);

    std::vector<uint8_t> archive = VfsTest::Pack(entries, options);
    EXPECT_EQ(CompressedFlags(archive), (std::vector<bool>{true, true, true, false, false, false}));
    VfsTest::InstallArchive("res.pak", archive);
    Vfs::Init();
    ASSERT_NE(Vfs::MountPak("res.pak", "", 0), nullptr);
    for (const PakPack::Entry& entry : entries) {
        SmartPtr<File> file = Vfs::Open(entry.name.c_str());
        ASSERT_TRUE(file) << entry.name;
        EXPECT_EQ(ReadAll(file.Get(), 777), entry.data) << entry.name;
    }
    Vfs::Shutdown();

    // Without stored kinds the same entries pack as one compressed run.
    std::vector<uint8_t> plain;
    ASSERT_TRUE(PakPack::BuildContent(entries, plain));
    EXPECT_LT(plain.size(), content.size());
    PakPack::Options compressAll;
    compressAll.blockSize = bs;
    compressAll.rawTable = true;
    EXPECT_EQ(CompressedFlags(VfsTest::Pack(entries, compressAll)),
              std::vector<bool>((plain.size() + bs - 1) / bs, true));
}

TEST(PakPacker, StoredKindsMatchTheNameEndIgnoringCase)
{
    const std::vector<std::string> kinds = {".png", ".ogg"};
    EXPECT_TRUE(PakPack::IsStoredKind("ui/a.png", kinds));
    EXPECT_TRUE(PakPack::IsStoredKind("UI/A.PNG", kinds));
    EXPECT_TRUE(PakPack::IsStoredKind(".ogg", kinds));
    EXPECT_FALSE(PakPack::IsStoredKind("png", kinds));
    EXPECT_FALSE(PakPack::IsStoredKind("ui/a.png.xml", kinds));
    EXPECT_FALSE(PakPack::IsStoredKind("ui/a.png", {}));
}

const PackForm FORMS[] = {
    {"CompressedTable", 4096, false, false, false},
    {"RawTable", 4096, true, false, false},
    {"AllStored", 4096, true, true, false},
    {"MixedStoredBlocks", 4096, false, false, true},
    {"TinyBlocks", 512, false, false, true},
    {"OneBlock", 1 << 20, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Forms, PakRoundTrip, ::testing::ValuesIn(FORMS),
                         [](const ::testing::TestParamInfo<PackForm>& info) { return info.param.label; });

} // namespace
