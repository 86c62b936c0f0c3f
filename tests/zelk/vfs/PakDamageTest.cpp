// Damaged archives are outside input: every case must mount empty or fail
// cleanly, and reading whatever mounted must stay in bounds.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "VfsTestSupport.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/PakMount.h"

using namespace Zelk;
using VfsTest::MakeData;
using VfsTest::SetLE32;

namespace {

// Names are listed in the order the directory search needs, and the damage cases rely on their
// positions and lengths. The data adds up to 4200 bytes, so with SmallBlocks it spans at least
// nine blocks.
std::vector<PakPack::Entry> Entries()
{
    return {{"a/one.txt", MakeData(700, 1)}, {"b/two.bin", MakeData(1500, 2, true)}, {"c/three", MakeData(2000, 3)}};
}

PakPack::Options SmallBlocks()
{
    PakPack::Options options;
    options.blockSize = 512;
    // True for block 2 alone, so one archive mixes both kinds of block and reads have to cross
    // between them.
    options.storeBlock = [](uint32_t block) { return block == 2; };
    return options;
}

// Mounts the bytes and reads every entry through every name it lists.
SmartPtr<PakMount> MountAndReadAll(const std::vector<uint8_t>& bytes)
{
    SmartPtr<CachedFile> source = new CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
    SmartPtr<PakMount> mount = new PakMount(source.Get(), "", 0);
    for (uint32_t i = 0; i < mount->GetEntryCount(); ++i) {
        SmartPtr<File> file = mount->OpenRead(mount->GetName(mount->GetEntry(i)));
        // A damaged entry may refuse to open; that is an accepted outcome, and the caller judges
        // the entry count from the returned mount.
        if (!file) continue;
        // Pieces of 300 bytes do not divide the 512-byte block, so many reads straddle a block
        // boundary.
        std::vector<uint8_t> all = VfsTest::ReadAll(file.Get(), 300);
        EXPECT_LE(all.size(), file->Length());
        file->Seek(-7, SEEK_ORIGIN_END);
        uint8_t tail[16];
        // Asks for 16 bytes from at most 7 before the end, so a read that ignores the entry's size
        // would return too many.
        EXPECT_LE(file->Read(tail, 16), 7);
    }
    // Looks up the packed names as well, which runs the search even when the directory came out
    // empty. Each file is released at once, and whether it opened does not matter here.
    for (const PakPack::Entry& entry : Entries()) SmartPtr<File> file = mount->OpenRead(entry.name.c_str());
    return mount;
}

// An edit to a copy of the decompressed content. It works in place and may change the length; the
// label names the case when a check fails.
struct ContentDamage {
    const char* label;
    std::function<void(std::vector<uint8_t>&)> apply;
};

// Damage to the decompressed directory, re-encoded into a well-formed
// archive: the directory checks alone must catch it.
TEST(PakDamage, DirectoryDamageMountsEmpty)
{
    std::vector<uint8_t> good;
    // The content starts with a 32-bit entry count, then one 12-byte record per entry (name
    // offset, data offset, size), the size of the name blob, the blob itself and the data. Field f
    // of record i is therefore at 4 + i * 12 + f * 4, which is where the raw offsets below come
    // from.
    ASSERT_TRUE(PakPack::BuildContent(Entries(), good));
    const uint32_t count = VfsTest::GetLE32(good, 0);
    // With three entries this is 4 + 36 = 40, and the first name starts four bytes later, at 44.
    const size_t blobSizeAt = 4 + count * 12;
    // Each case breaks one rule of the directory. In "offset plus size wraps", 0xFFFFFFF0 + 0x20
    // comes to 0x10 in 32 bits, so a sum checked without care looks well inside the content.
    // Turning the first name's "a" into "z" puts it after "b/two.bin" and breaks the sorted order.
    const ContentDamage cases[] = {
        {"count 0", [](std::vector<uint8_t>& c) { SetLE32(c, 0, 0); }},
        {"count negative", [](std::vector<uint8_t>& c) { SetLE32(c, 0, 0xFFFFFFFFu); }},
        {"count huge", [](std::vector<uint8_t>& c) { SetLE32(c, 0, 0x7FFFFFFFu); }},
        {"count one too many", [count](std::vector<uint8_t>& c) { SetLE32(c, 0, count + 1); }},
        {"name offset past blob", [](std::vector<uint8_t>& c) { SetLE32(c, 4, 0xFFFFFF00u); }},
        {"data offset past end", [](std::vector<uint8_t>& c) { SetLE32(c, 8, 0x7FFFFFFFu); }},
        {"size past end", [](std::vector<uint8_t>& c) { SetLE32(c, 12 + 12, 0x10000u); }},
        {"offset plus size wraps", [](std::vector<uint8_t>& c) { SetLE32(c, 8, 0xFFFFFFF0u); SetLE32(c, 12, 0x20u); }},
        {"blob size huge", [blobSizeAt](std::vector<uint8_t>& c) { SetLE32(c, blobSizeAt, 0xFFFFFFFFu); }},
        {"blob size 0", [blobSizeAt](std::vector<uint8_t>& c) { SetLE32(c, blobSizeAt, 0); }},
        {"last name unterminated", [blobSizeAt](std::vector<uint8_t>& c) {
             uint32_t blob = VfsTest::GetLE32(c, blobSizeAt);
             // The last byte of the blob is the terminator of the last name; overwriting it lets
             // that name run on past the blob.
             c[blobSizeAt + 4 + blob - 1] = 'x';
         }},
        {"names out of order", [blobSizeAt](std::vector<uint8_t>& c) { c[blobSizeAt + 4] = 'z'; }},
    };
    for (const ContentDamage& damage : cases) {
        std::vector<uint8_t> content = good;
        damage.apply(content);
        std::vector<uint8_t> archive;
        // Encoding comes after the damage, so the blocks themselves decode without error.
        ASSERT_TRUE(PakPack::EncodeBlocks(content, SmallBlocks(), archive));
        SmartPtr<PakMount> mount = MountAndReadAll(archive);
        EXPECT_EQ(mount->GetEntryCount(), 0u) << damage.label;
    }
}

// Directories another writer may make, which the format holds though the
// packer never writes them: every entry mounts and reads from where its
// record points.
TEST(PakDamage, DirectoriesTheFormatHoldsMount)
{
    std::vector<uint8_t> good;
    ASSERT_TRUE(PakPack::BuildContent(Entries(), good));
    const uint32_t count = VfsTest::GetLE32(good, 0);
    const ContentDamage cases[] = {
        // a/one.txt and b/two.bin stored once
        {"two entries share their data", [](std::vector<uint8_t>& c) {
             // Offsets 20 and 24 are the data offset and size of the second record; they take the
             // values of the first, at 8 and 12.
             SetLE32(c, 4 + 12 + 4, VfsTest::GetLE32(c, 4 + 4));
             SetLE32(c, 4 + 12 + 8, VfsTest::GetLE32(c, 4 + 8));
         }},
        {"entries overlap", [](std::vector<uint8_t>& c) { SetLE32(c, 12, VfsTest::GetLE32(c, 12) + 1); }},
        {"an entry holds the directory's bytes", [](std::vector<uint8_t>& c) { SetLE32(c, 8, 0); }},
        {"unused bytes after the last name", [count](std::vector<uint8_t>& c) {
             const size_t blobSizeAt = 4 + count * 12;
             const uint32_t blob = VfsTest::GetLE32(c, blobSizeAt);
             const std::string unused = "padding, no terminator";
             // The 22 extra bytes leave the blob ending in a character that is not a terminator.
             // That is allowed because each listed name still ends inside the blob, unlike in
             // "last name unterminated".
             c.insert(c.begin() + static_cast<long>(blobSizeAt + 4 + blob), unused.begin(), unused.end());
             SetLE32(c, blobSizeAt, blob + static_cast<uint32_t>(unused.size()));
             // The insertion pushed all data 22 bytes on, so every data offset has to follow.
             for (uint32_t i = 0; i < count; ++i)
                 SetLE32(c, 4 + i * 12 + 4, VfsTest::GetLE32(c, 4 + i * 12 + 4) + static_cast<uint32_t>(unused.size()));
         }},
    };
    for (const ContentDamage& layout : cases) {
        std::vector<uint8_t> content = good;
        layout.apply(content);
        std::vector<uint8_t> archive;
        ASSERT_TRUE(PakPack::EncodeBlocks(content, SmallBlocks(), archive));
        SmartPtr<PakMount> mount = MountAndReadAll(archive);
        // Stops the test on a mismatch, since the loop below indexes entries up to count.
        ASSERT_EQ(mount->GetEntryCount(), count) << layout.label;
        for (uint32_t i = 0; i < count; ++i) {
            const PakEntry& entry = mount->GetEntry(i);
            SmartPtr<File> file = mount->OpenRead(mount->GetName(entry));
            ASSERT_TRUE(file) << layout.label;
            // The expected bytes are cut from the edited content at the entry's own offset, not
            // taken from Entries(), because these layouts deliberately point elsewhere.
            const std::vector<uint8_t> want(content.begin() + entry.dataOffset,
                                            content.begin() + entry.dataOffset + entry.size);
            EXPECT_EQ(VfsTest::ReadAll(file.Get(), 300), want) << layout.label << " " << mount->GetName(entry);
        }
    }

    // A name that is the tail of another ("two.bin" inside "b/two.bin"),
    // stored once, in a directory whose order still holds.
    std::vector<uint8_t> content;
    ASSERT_TRUE(PakPack::BuildContent({{"b/two.bin", MakeData(10, 1)}, {"two.bin", MakeData(20, 2)}}, content));
    // Points the second name two bytes into the first, past "b/", where the same "two.bin" and
    // terminator are found.
    SetLE32(content, 4 + 12, VfsTest::GetLE32(content, 4) + 2);
    std::vector<uint8_t> archive;
    ASSERT_TRUE(PakPack::EncodeBlocks(content, SmallBlocks(), archive));
    SmartPtr<PakMount> mount = MountAndReadAll(archive);
    ASSERT_EQ(mount->GetEntryCount(), 2u);
    SmartPtr<File> tail = mount->OpenRead("two.bin");
    ASSERT_TRUE(tail);
    // The 20 bytes prove that the search matched the whole name and not the entry whose name
    // merely ends the same way.
    EXPECT_EQ(VfsTest::ReadAll(tail.Get()), MakeData(20, 2));
}

// A name listed twice, or twice in different letter cases, keeps the order
// the search needs: the archive mounts, every other name is found, and the
// repeated name opens one of its entries.
TEST(PakDamage, RepeatedNamesMount)
{
    std::vector<uint8_t> good;
    ASSERT_TRUE(PakPack::BuildContent(Entries(), good));
    const uint32_t count = VfsTest::GetLE32(good, 0);
    // Start of the name blob, 44 with three entries. The second name follows 10 bytes on, after
    // the nine letters of "a/one.txt" and its terminator.
    const size_t blobAt = 4 + count * 12 + 4;
    const ContentDamage cases[] = {
        {"same name offset", [](std::vector<uint8_t>& c) { SetLE32(c, 4 + 12, VfsTest::GetLE32(c, 4)); }},
        {"same name in capitals", [blobAt](std::vector<uint8_t>& c) {
             const std::string upper = "A/ONE.TXT"; // over b/two.bin, as long
             // Nine letters replace nine, so the terminator and all later offsets stay valid.
             std::copy(upper.begin(), upper.end(), c.begin() + static_cast<long>(blobAt + 10));
         }},
    };
    for (const ContentDamage& repeat : cases) {
        std::vector<uint8_t> content = good;
        repeat.apply(content);
        std::vector<uint8_t> archive;
        ASSERT_TRUE(PakPack::EncodeBlocks(content, SmallBlocks(), archive));
        SmartPtr<PakMount> mount = MountAndReadAll(archive);
        ASSERT_EQ(mount->GetEntryCount(), count) << repeat.label;
        // Both cases take this name away from the second entry, so it must no longer be found.
        EXPECT_FALSE(mount->OpenRead("b/two.bin")) << repeat.label;
        // Asking in another letter case also shows that the lookup ignores case.
        SmartPtr<File> last = mount->OpenRead("C/Three");
        ASSERT_TRUE(last) << repeat.label;
        EXPECT_EQ(VfsTest::ReadAll(last.Get()), MakeData(2000, 3)) << repeat.label;
        const PakEntry* found = mount->Find("a/one.txt");
        ASSERT_TRUE(found) << repeat.label;
        // A search over equal names may land on either one, so the test accepts both and does not
        // fix which.
        EXPECT_TRUE(found == &mount->GetEntry(0) || found == &mount->GetEntry(1)) << repeat.label;
        SmartPtr<File> file = mount->OpenRead("a/one.txt");
        ASSERT_TRUE(file) << repeat.label;
        // The two candidates differ in size, 700 against 1500 bytes, so this shows that OpenRead
        // and Find settle on the same entry.
        EXPECT_EQ(VfsTest::ReadAll(file.Get()).size(), found->size) << repeat.label;
    }
}

struct FileDamage {
    const char* label;
    std::function<void(std::vector<uint8_t>&)> apply;
    // Otherwise the damage changes nothing the reads use: every entry mounts
    // and reads back as packed.
    bool mountsEmpty;
};

// Damage to the stored file: header, table, truncation, block bytes.
TEST(PakDamage, StoredFileDamageFailsCleanly)
{
    // Runs every case against both ways of storing the block table.
    for (bool rawTable : {false, true}) {
        PakPack::Options options = SmallBlocks();
        options.rawTable = rawTable;
        const std::vector<uint8_t> good = VfsTest::Pack(Entries(), options);
        // The header takes 17 bytes: data base at 0, block size at 4, table size at 8, properties
        // at 12 and dictionary size at 13. The table fills the space from 17 up to the data base.
        const uint32_t dataBase = VfsTest::GetLE32(good, 0);
        // Losing a single byte at the end empties the mount although the directory at the front is
        // intact, so the blocks must fit the file as a whole. Two cases leave the mount usable: a
        // byte after the last block, and a dictionary size larger than needed.
        const FileDamage cases[] = {
            {"empty file", [](std::vector<uint8_t>& b) { b.clear(); }, true},
            {"cut in header", [](std::vector<uint8_t>& b) { b.resize(16); }, true},
            {"cut after header", [](std::vector<uint8_t>& b) { b.resize(17); }, true},
            {"cut in table", [dataBase](std::vector<uint8_t>& b) { b.resize(17 + (dataBase - 17) / 2); }, true},
            {"cut at data base", [dataBase](std::vector<uint8_t>& b) { b.resize(dataBase); }, true},
            {"cut in first block", [dataBase](std::vector<uint8_t>& b) { b.resize(dataBase + 10); }, true},
            {"cut by one byte", [](std::vector<uint8_t>& b) { b.pop_back(); }, true},
            {"cut in half", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, true},
            {"data base past end", [](std::vector<uint8_t>& b) { SetLE32(b, 0, 0xFFFFFFFFu); }, true},
            {"data base 0", [](std::vector<uint8_t>& b) { SetLE32(b, 0, 0); }, true},
            {"data base one further", [](std::vector<uint8_t>& b) { SetLE32(b, 0, VfsTest::GetLE32(b, 0) + 1); }, true},
            {"a byte appended", [](std::vector<uint8_t>& b) { b.push_back(0); }, false},
            {"block size 0", [](std::vector<uint8_t>& b) { SetLE32(b, 4, 0); }, true},
            {"block size 1", [](std::vector<uint8_t>& b) { SetLE32(b, 4, 1); }, true},
            {"block size low byte flipped", [](std::vector<uint8_t>& b) { b[4] ^= 0xFF; }, true},
            {"block size doubled", [](std::vector<uint8_t>& b) { SetLE32(b, 4, 1024); }, true},
            {"block size halved", [](std::vector<uint8_t>& b) { SetLE32(b, 4, 256); }, true},
            {"block size huge", [](std::vector<uint8_t>& b) { SetLE32(b, 4, 0xFFFFFFFFu); }, true},
            {"table size minimum", [](std::vector<uint8_t>& b) { SetLE32(b, 8, 0x80000000u); }, true},
            {"table size flipped sign", [](std::vector<uint8_t>& b) {
                 // 0x80000000 has no positive counterpart in 32 bits and therefore gets its own
                 // case above.
                 SetLE32(b, 8, static_cast<uint32_t>(-static_cast<int32_t>(VfsTest::GetLE32(b, 8))));
             }, true},
            {"table size low byte flipped", [](std::vector<uint8_t>& b) { b[8] ^= 0xFF; }, true},
            {"properties 255", [](std::vector<uint8_t>& b) { b[12] = 255; }, true},
            {"properties changed", [](std::vector<uint8_t>& b) { b[12] = 0; }, true},
            {"properties flipped", [](std::vector<uint8_t>& b) { b[12] ^= 0xFF; }, true},
            {"dictionary 4 GiB", [](std::vector<uint8_t>& b) { SetLE32(b, 13, 0xFFFFFFFFu); }, false},
            {"table entry scrambled", [](std::vector<uint8_t>& b) { b[20] ^= 0x5A; }, true},
            {"block bytes scrambled", [dataBase](std::vector<uint8_t>& b) {
                 // The first byte changed is the ninth of the first block, which holds the start
                 // of the directory, so the mount comes out empty and not merely with unreadable
                 // entries.
                 for (size_t i = dataBase + 8; i < b.size(); i += 13) b[i] ^= 0xA5;
             }, true},
        };
        for (const FileDamage& damage : cases) {
            std::vector<uint8_t> bytes = good;
            damage.apply(bytes);
            SmartPtr<PakMount> mount = MountAndReadAll(bytes);
            if (damage.mountsEmpty) {
                EXPECT_EQ(mount->GetEntryCount(), 0u) << damage.label << " raw=" << rawTable;
                continue;
            }
            for (const PakPack::Entry& entry : Entries()) {
                SmartPtr<File> file = mount->OpenRead(entry.name.c_str());
                ASSERT_TRUE(file) << damage.label << " raw=" << rawTable;
                EXPECT_EQ(VfsTest::ReadAll(file.Get(), 300), entry.data) << damage.label << " raw=" << rawTable;
            }
        }
    }
}

// Random byte changes anywhere in the file, a fixed seed for repeatability.
TEST(PakDamage, RandomMutationsNeverReadOutOfBounds)
{
    const std::vector<uint8_t> good = VfsTest::Pack(Entries(), SmallBlocks());
    uint32_t x = 2024;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = good;
        int changes = 1 + round % 4;
        for (int i = 0; i < changes; ++i) {
            // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on
            // every platform. The low bits of such a generator repeat quickly, which is why the
            // position and value are taken from higher ones.
            x = x * 1103515245u + 12345u;
            size_t at = (x >> 8) % bytes.size();
            x = x * 1103515245u + 12345u;
            bytes[at] = static_cast<uint8_t>(x >> 16);
        }
        // Every seventh round, starting with the first, also cuts the file to anywhere from 0 to
        // one byte less than its full length.
        if (round % 7 == 0) bytes.resize((x >> 4) % bytes.size());
        // No particular result is expected of the mount; the bounds checks inside the helper are
        // the test.
        MountAndReadAll(bytes);
    }
}

// Entries of one archive read from several threads at once come back intact.
TEST(PakConcurrency, ThreadsShareTheArchiveStream)
{
    std::vector<PakPack::Entry> entries;
    for (int i = 0; i < 4; ++i) entries.push_back({"e" + std::to_string(i), MakeData(20000, 40 + i)});
    PakPack::Options options;
    // An entry of 20000 bytes spans several 4096-byte blocks and is no multiple of them, so
    // neighbouring entries can need the same block at the same time.
    options.blockSize = 4096;
    std::vector<uint8_t> bytes = VfsTest::Pack(entries, options);
    SmartPtr<CachedFile> source = new CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
    SmartPtr<PakMount> mount = new PakMount(source.Get(), "", 0);
    // Int and not bool: vector<bool> packs flags together, and threads writing neighbouring flags
    // would race on the same memory.
    std::vector<int> ok(entries.size(), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < entries.size(); ++t) {
        // The index is captured by value because the loop goes on changing it; the rest is shared
        // by reference and must outlive the joins below.
        threads.emplace_back([&, t] {
            // Each thread opens a file of its own, so what they share is the mount and the stream
            // beneath it.
            SmartPtr<File> file = mount->OpenRead(entries[t].name.c_str());
            bool same = true;
            for (int pass = 0; pass < 5 && file; ++pass) {
                file->Seek(0, SEEK_ORIGIN_SET);
                // Piece sizes of 333 to 336 differ per thread, so the reads drift against each
                // other. After one mismatch the remaining passes skip the reading.
                same = same && VfsTest::ReadAll(file.Get(), 333 + static_cast<uint32_t>(t)) == entries[t].data;
            }
            ok[t] = file && same;
        });
    }
    // Joining first makes the results visible here and ends every use of the captured locals.
    for (std::thread& thread : threads) thread.join();
    for (size_t t = 0; t < entries.size(); ++t) EXPECT_TRUE(ok[t]) << t;
}

} // namespace
