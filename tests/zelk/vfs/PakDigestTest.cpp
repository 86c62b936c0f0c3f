// An archive with the packer's digest file beside it: the parts outside the
// blocks are checked at the mount, a block each time it is read from the
// file; an archive without a digest mounts as before, and a digest that is
// there but cannot be read refuses the archive.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "VfsTestSupport.h"
#include "support/TestSupport.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/Vfs.h"

using namespace Zelk;
using VfsTest::MakeData;

namespace {

class PakDigest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory fills the first block; the stored entry (.png) gets
        // blocks of its own at the end.
        m_entries = {{"a/text.xml", MakeData(9000, 1)},
                     {"b/noise.bin", MakeData(3000, 2, true)},
                     {"c/picture.png", MakeData(5000, 3)}};
        PakPack::Options options;
        options.blockSize = 1024;
        options.storedKinds = {".png"};
        ASSERT_TRUE(PakPack::BuildArchive(m_entries, options, m_archive, &m_layout));
        m_digest = PakPack::DigestText(m_archive, m_layout);
    }
    void TearDown() override { Vfs::Shutdown(); }

    PakMount* Mount(const std::vector<uint8_t>& archive, const std::string* digest)
    {
        VfsTest::InstallArchive("res.pak", archive);
        std::remove("app/native/res.pak.sha256");
        if (digest) {
            EXPECT_TRUE(TestSupport::WriteFileText("app/native/res.pak.sha256", *digest));
        }
        Vfs::Init();
        return Vfs::MountPak("res.pak", "", 0);
    }

    // The bytes of entry read back whole, by name.
    std::vector<uint8_t> Read(const PakPack::Entry& entry)
    {
        SmartPtr<File> file = Vfs::Open(entry.name.c_str());
        return file ? VfsTest::ReadAll(file.Get(), 700) : std::vector<uint8_t>();
    }

    // Reads every entry again: no changed byte is handed out (a failed read
    // stops short instead). Whether any read came back short.
    bool ReadsComeBackUnchangedOrShort()
    {
        bool anyShort = false;
        for (const PakPack::Entry& entry : m_entries) {
            const std::vector<uint8_t> got = Read(entry);
            EXPECT_TRUE(std::equal(got.begin(), got.end(), entry.data.begin())) << entry.name;
            anyShort = anyShort || got.size() < entry.data.size();
        }
        return anyShort;
    }

    // The block that holds byte offset of the stored file.
    uint32_t BlockAt(size_t offset) const
    {
        uint32_t block = 0;
        while (m_layout.dataBase + static_cast<size_t>(m_layout.blockEnds[block]) <= offset) ++block;
        return block;
    }

    TestSupport::ScopedTempDir m_dir;
    std::vector<PakPack::Entry> m_entries;
    std::vector<uint8_t> m_archive;
    PakPack::Layout m_layout;
    std::string m_digest;
};

TEST_F(PakDigest, AnArchiveMatchingItsDigestOrWithoutOneReadsWhole)
{
    // The fixture's archive, and one with every block stored, whose blocks
    // a digest puts in the cache as well.
    PakPack::Options allStored;
    allStored.blockSize = 1024;
    allStored.allStored = true;
    PakPack::Layout storedLayout;
    std::vector<uint8_t> stored;
    ASSERT_TRUE(PakPack::BuildArchive(m_entries, allStored, stored, &storedLayout));
    const std::string storedDigest = PakPack::DigestText(stored, storedLayout);
    const std::pair<const std::vector<uint8_t>*, const std::string*> archives[] = {
        {&m_archive, &m_digest}, {&m_archive, nullptr}, {&stored, &storedDigest}, {&stored, nullptr}};
    for (const auto& a : archives) {
        SCOPED_TRACE(std::string(a.first == &stored ? "all stored" : "mixed") + (a.second ? ", digest" : ""));
        PakMount* pak = Mount(*a.first, a.second);
        ASSERT_TRUE(pak);
        EXPECT_EQ(pak->GetDigestCheck(), a.second ? PakMount::DIGEST_MATCHED : PakMount::DIGEST_NONE);
        ASSERT_EQ(pak->GetEntryCount(), m_entries.size());
        for (const PakPack::Entry& entry : m_entries) EXPECT_EQ(Read(entry), entry.data) << entry.name;
        EXPECT_FALSE(pak->IsDamaged());
        Vfs::Shutdown();
    }
}

// What the mount checks: the digest's own form, the archive's size, the
// bytes before the first block and after the last. Each case mounts the
// archive with no entries, so the game says the pack is damaged.
TEST_F(PakDigest, AMismatchOutsideTheBlocksMountsEmpty)
{
    struct Case {
        const char* label;
        std::function<void(std::vector<uint8_t>& archive, std::string& digest)> apply;
    };
    auto replaceLine = [](std::string& digest, const std::string& prefix, const std::string& line) {
        const size_t at = digest.find(prefix);
        digest.replace(at, digest.find('\n', at) - at, line);
    };
    const Case cases[] = {
        {"empty digest", [](std::vector<uint8_t>&, std::string& d) { d.clear(); }},
        {"another form", [](std::vector<uint8_t>&, std::string& d) { d[21] = '2'; }},
        {"a block line missing", [](std::vector<uint8_t>&, std::string& d) {
             const size_t at = d.find("\nblock ");
             d.erase(at, d.find('\n', at + 1) - at);
         }},
        {"a digest cut short", [](std::vector<uint8_t>&, std::string& d) { d.erase(d.find("tail ") + 10); }},
        {"a byte appended to the archive",
         [](std::vector<uint8_t>& a, std::string&) { a.push_back(0); }},
        // The size matches; the byte after the last block does not.
        {"a byte after the last block", [&replaceLine](std::vector<uint8_t>& a, std::string& d) {
             a.push_back(0);
             replaceLine(d, "size ", "size " + std::to_string(a.size()));
         }},
        // The reader takes any dictionary size; only the digest sees this.
        {"dictionary size changed", [](std::vector<uint8_t>& a, std::string&) { a[16] ^= 0x40; }},
        {"a block digest for another block", [](std::vector<uint8_t>&, std::string& d) {
             const size_t first = d.find("\nblock ");
             const size_t second = d.find("\nblock ", first + 1);
             d.replace(first + 7, 64, d.substr(second + 7, 64));
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> archive = m_archive;
        std::string digest = m_digest;
        c.apply(archive, digest);
        PakMount* pak = Mount(archive, &digest);
        ASSERT_TRUE(pak) << c.label;
        EXPECT_EQ(pak->GetEntryCount(), 0u) << c.label;
        EXPECT_EQ(pak->GetDigestCheck(), PakMount::DIGEST_MISMATCH) << c.label;
        Vfs::Shutdown();
    }
}

// Something in the digest's place that is not a regular file is no missing
// digest: the archive is refused, and the mount does not wait on a FIFO
// that nobody writes.
TEST_F(PakDigest, ADigestThatIsThereButCannotBeReadRefusesTheArchive)
{
    struct Case {
        const char* label;
        std::function<bool(const std::string& path)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }},
        {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; }},
        {"a link to /dev/null", [](const std::string& p) { return symlink("/dev/null", p.c_str()) == 0; }},
        {"a link to /dev/zero", [](const std::string& p) { return symlink("/dev/zero", p.c_str()) == 0; }},
    };
    VfsTest::InstallArchive("res.pak", m_archive);
    for (const Case& c : cases) {
        std::remove("app/native/res.pak.sha256");
        ASSERT_TRUE(c.make("app/native/res.pak.sha256")) << c.label;
        Vfs::Init();
        PakMount* pak = Vfs::MountPak("res.pak", "", 0);
        ASSERT_TRUE(pak) << c.label;
        EXPECT_EQ(pak->GetDigestCheck(), PakMount::DIGEST_UNREADABLE) << c.label;
        EXPECT_EQ(pak->GetEntryCount(), 0u) << c.label;
        Vfs::Shutdown();
    }
    // A link to nothing is a missing digest, as is no file at all.
    std::remove("app/native/res.pak.sha256");
    ASSERT_EQ(symlink("nowhere", "app/native/res.pak.sha256"), 0);
    Vfs::Init();
    PakMount* pak = Vfs::MountPak("res.pak", "", 0);
    ASSERT_TRUE(pak);
    EXPECT_EQ(pak->GetDigestCheck(), PakMount::DIGEST_NONE);
    EXPECT_EQ(pak->GetEntryCount(), m_entries.size());
}

// A changed byte in a block the mount does not read shows when the block is
// first read: that read fails, whichever reader makes it, and the archive
// says it is damaged; entries in other blocks still read.
TEST_F(PakDigest, AChangedBlockFailsItsFirstReadAndMarksTheArchiveDamaged)
{
    const PakPack::Entry& picture = m_entries[2];
    for (bool stored : {false, true}) {
        // A block in the middle of the file, or the picture's last, stored.
        const uint32_t block =
            stored ? static_cast<uint32_t>(m_layout.blockEnds.size() - 1) : BlockAt(m_archive.size() / 3);
        ASSERT_GT(block, 0u);
        const size_t start = m_layout.dataBase + (block == 0 ? 0 : m_layout.blockEnds[block - 1]);
        std::vector<uint8_t> archive = m_archive;
        archive[start + 2] ^= 0x01;
        PakMount* pak = Mount(archive, &m_digest);
        ASSERT_TRUE(pak) << stored;
        ASSERT_EQ(pak->GetEntryCount(), m_entries.size()) << stored;
        EXPECT_FALSE(pak->IsDamaged());
        bool anyShort = false;
        std::vector<std::thread> readers;
        std::vector<std::vector<uint8_t>> got(m_entries.size());
        for (size_t i = 0; i < m_entries.size(); ++i)
            readers.emplace_back([&, i] { got[i] = Read(m_entries[i]); });
        for (std::thread& reader : readers) reader.join();
        for (size_t i = 0; i < m_entries.size(); ++i) {
            // No changed byte is ever handed out.
            EXPECT_TRUE(std::equal(got[i].begin(), got[i].end(), m_entries[i].data.begin())) << i;
            anyShort = anyShort || got[i].size() < m_entries[i].data.size();
        }
        EXPECT_TRUE(anyShort) << stored;
        if (stored) {
            EXPECT_LT(got[2].size(), picture.data.size());
        }
        EXPECT_TRUE(pak->IsDamaged()) << stored;
        EXPECT_EQ(pak->GetFault(), PackDigest::FAULT_MISMATCH) << stored;
        Vfs::Shutdown();
    }
}

// The archive cut short in place after the mount (an update stopped
// halfway, a full disk): the blocks past the cut cannot be read to be
// checked. Their reads fail, and the archive says it could not be read,
// not that it was changed, which removing the digest could not mend.
TEST_F(PakDigest, AnArchiveCutShortAfterTheMountIsUnreadableNotChanged)
{
    PakMount* pak = Mount(m_archive, &m_digest);
    ASSERT_TRUE(pak);
    ASSERT_EQ(pak->GetEntryCount(), m_entries.size());
    ASSERT_EQ(truncate("app/native/res.pak", static_cast<off_t>(m_layout.dataBase + m_layout.blockEnds[0])), 0);
    EXPECT_TRUE(ReadsComeBackUnchangedOrShort());
    EXPECT_TRUE(pak->IsDamaged());
    EXPECT_EQ(pak->GetFault(), PackDigest::FAULT_UNREADABLE);
}

// The archive overwritten in place (same file, every block changed) after
// everything was read once: the blocks read again from the file, whether
// the cache let them go or a new reader takes them, are checked again, so
// no changed byte is handed out and the archive reports damage.
TEST_F(PakDigest, BlocksReadAgainAfterTheFileChangedInPlaceAreCheckedAgain)
{
    // More blocks than every reader's cache together holds, so a second
    // pass reads from the file.
    m_entries = {{"a/text.xml", MakeData(60000, 4)},
                 {"b/noise.bin", MakeData(20000, 5, true)},
                 {"c/picture.png", MakeData(20000, 6)}};
    PakPack::Options options;
    options.blockSize = 1024;
    options.storedKinds = {".png"};
    ASSERT_TRUE(PakPack::BuildArchive(m_entries, options, m_archive, &m_layout));
    ASSERT_GT(m_layout.blockEnds.size(),
              static_cast<size_t>(PakMount::MAX_READERS * CompressedFile::MAX_CACHED_BLOCKS));
    const std::string digest = PakPack::DigestText(m_archive, m_layout);
    PakMount* pak = Mount(m_archive, &digest);
    ASSERT_TRUE(pak);
    for (const PakPack::Entry& entry : m_entries) ASSERT_EQ(Read(entry), entry.data) << entry.name;

    std::vector<uint8_t> changed = m_archive;
    uint64_t start = m_layout.dataBase;
    for (uint32_t end : m_layout.blockEnds) {
        changed[static_cast<size_t>((start + m_layout.dataBase + end) / 2)] ^= 0x20;
        start = m_layout.dataBase + static_cast<uint64_t>(end);
    }
    {
        std::fstream file("app/native/res.pak", std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(file.is_open());
        file.write(reinterpret_cast<const char*>(changed.data()), static_cast<std::streamsize>(changed.size()));
    }
    EXPECT_TRUE(ReadsComeBackUnchangedOrShort());
    EXPECT_TRUE(pak->IsDamaged());
}

} // namespace
