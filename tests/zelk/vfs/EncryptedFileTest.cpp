/*
 * Exercises the enciphered save file from both sides: through the file system calls that open,
 * write and close it, and through the raw bytes it leaves on disk. A stored file is a marker byte
 * 0x01 followed by the enciphered body, which is the content plus one to eight padding bytes that
 * each hold the padding length. The fixture mounts the save folder before a test runs;
 * WriteEncrypted and ReadEncrypted take the public route, while StoreBody and Native step round it
 * to plant or inspect stored bytes. Later tests turn to failing writes and to the cipher alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "support/TestSupport.h"
#include "zelk/base/RawCrypto.h"
#include "zelk/vfs/EncryptedFile.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"

using Zelk::EncryptedFile;
using Zelk::File;
using Zelk::RawCrypto;
using Zelk::SmartPtr;
using Zelk::Vfs;
using Bytes = std::vector<unsigned char>;

namespace {

const char KEY[] = "k3yText0fF1ftyLettersAndDigitsForTheSaveFilesXy12";

// The game's layout: "save/" paths stored flat in ./data/ inside a fresh
// temporary working directory.
class EncryptedFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is relative, so it lands in the temporary directory that m_dir has already set
        // up by the time SetUp runs.
        ASSERT_TRUE(TestSupport::MakeDirs("data"));
        Vfs::Init();
        Vfs::MountSaveFolder("data", "save/", Zelk::VfsMount::FLAG_FALL_THROUGH);
    }
    void TearDown() override { Vfs::Shutdown(); }

    // Mirrors the flat naming of the mount: "save/pad.dat" is found on disk as
    // "data/save_pad.dat".
    static std::string Native(const std::string& name) { return "data/save_" + name; }

    static bool WriteEncrypted(const std::string& name, const Bytes& content, const char* key = KEY)
    {
        SmartPtr<File> file = Vfs::CreateEncrypted(("save/" + name).c_str(), key);
        if (!file) return false;
        // Empty content skips the write, since data() of an empty vector may be null; Close alone
        // then stores a file that holds just padding.
        if (!content.empty() &&
            file->Write(content.data(), static_cast<uint32_t>(content.size())) !=
                static_cast<int32_t>(content.size())) {
            return false;
        }
        // Close hands back whether the store succeeded. Merely releasing the file would lose that
        // result.
        return static_cast<EncryptedFile*>(file.Get())->Close();
    }

    // The content, or nothing when the file does not open.
    static bool ReadEncrypted(const std::string& name, Bytes& content, const char* key = KEY)
    {
        SmartPtr<File> file = Vfs::OpenEncrypted(("save/" + name).c_str(), key);
        if (!file) return false;
        content.assign(file->Length(), 0);
        // A zero-length read that returns 0 counts as success, which keeps a valid empty file
        // apart from one that does not open.
        if (content.empty()) return file->Read(nullptr, 0) == 0;
        return file->Read(content.data(), file->Length()) == static_cast<int32_t>(content.size());
    }

    // Stores an enciphered body (any bytes, a multiple of 8) behind a marker.
    static void StoreBody(const std::string& name, const Bytes& plainBody, unsigned char marker = 1)
    {
        Bytes stored(1 + plainBody.size());
        stored[0] = marker;
        // The caller supplies the padding as part of the body. The length must be whole blocks,
        // because Encrypt copies any other length unchanged (see WholeBlocksOnly).
        RawCrypto(KEY).Encrypt(plainBody.data(), static_cast<uint32_t>(plainBody.size()), &stored[1]);
        ASSERT_TRUE(TestSupport::WriteFileBytes(Native(name), stored));
    }

    // Built before SetUp and destroyed after TearDown, so the file system shuts down while its
    // folder still exists.
    TestSupport::ScopedTempDir m_dir;
};

// Bytes run 1, 8, 15, 22 and so on modulo 256. As 7 is odd, the pattern repeats only after 256
// bytes, so misplaced or swapped blocks show up in a comparison.
Bytes Sequence(size_t n)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    return bytes;
}

} // namespace

TEST_F(EncryptedFileTest, FileSizesAndPadding)
{
    for (size_t n : {0, 1, 5, 7, 8, 9, 15, 16, 300}) {
        SCOPED_TRACE(n);
        const Bytes content = Sequence(n);
        ASSERT_TRUE(WriteEncrypted("pad.dat", content));
        Bytes stored = TestSupport::ReadFileBytes(Native("pad.dat"));
        // Padding is added even when the content fills its blocks: 7 bytes get 1 and store as 9,
        // while 8 bytes get 8 and store as 17.
        const size_t padding = 8 - n % 8;
        ASSERT_EQ(stored.size(), 1 + n + padding);
        EXPECT_EQ(stored[0], 0x01);

        Bytes body(stored.begin() + 1, stored.end());
        // Deciphers in place, with the same buffer as source and destination.
        RawCrypto(KEY).Decrypt(body.data(), static_cast<uint32_t>(body.size()), body.data());
        Bytes expected = content;
        expected.insert(expected.end(), padding, static_cast<unsigned char>(padding));
        EXPECT_EQ(body, expected);
    }
}

TEST_F(EncryptedFileTest, RoundTrips)
{
    for (size_t n : {0, 1, 7, 8, 9, 129, 1000}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(WriteEncrypted("trip.dat", Sequence(n)));
        Bytes back;
        ASSERT_TRUE(ReadEncrypted("trip.dat", back));
        EXPECT_EQ(back, Sequence(n));
    }
}

TEST_F(EncryptedFileTest, WrongKeyAndDamageFailTheRead)
{
    ASSERT_TRUE(WriteEncrypted("good.dat", Sequence(21)));
    const Bytes good = TestSupport::ReadFileBytes(Native("good.dat"));
    Bytes back;
    // The layout holds marker, content and padding but no checksum, so a wrong key shows in the
    // padding bytes. Other keys or content could decipher to valid padding by chance; recheck this
    // line if either changes.
    EXPECT_FALSE(ReadEncrypted("good.dat", back, "another key"));
    EXPECT_FALSE(ReadEncrypted("good.dat", back, ""));
    EXPECT_FALSE(ReadEncrypted("missing.dat", back));

    struct Damage {
        const char* what;
        Bytes bytes;
    };
    // The slices below need 17 bytes. Here there are 25: the marker, 21 bytes of content and 3 of
    // padding.
    ASSERT_GE(good.size(), 17u);
    Bytes flippedLast = good;
    if (!flippedLast.empty()) flippedLast.back() ^= 0x40;
    Bytes wrongMarker = good;
    wrongMarker[0] = 0x02;
    // Lengths 10 and 16 leave bodies of 9 and 15 bytes, which are not whole blocks. One block
    // short leaves 17 bytes, a length that is allowed, so the refusal has to come from what its
    // last block deciphers to.
    const Damage DAMAGE[] = {
        {"empty", {}},
        {"marker only", {0x01}},
        {"length 10", Bytes(good.begin(), good.begin() + 10)},
        {"length 16", Bytes(good.begin(), good.begin() + 16)},
        {"one block short", Bytes(good.begin(), good.end() - 8)},
        {"wrong marker", wrongMarker},
        {"last block damaged", flippedLast},
    };
    for (const Damage& d : DAMAGE) {
        ASSERT_TRUE(TestSupport::WriteFileBytes(Native("bad.dat"), d.bytes));
        EXPECT_FALSE(ReadEncrypted("bad.dat", back)) << d.what;
    }
}

TEST_F(EncryptedFileTest, PaddingChecks)
{
    struct Case {
        const char* what;
        Bytes body;
        int length; // -1: the read fails
    };
    // The bodies are enciphered with the right key, so the padding rule alone decides: the last
    // byte n must be 1 to 8 and the last n bytes must all equal n. In "run broken" n is 5, but a 4
    // sits among the last five bytes. 0x80 would be negative as a signed char and could slip under
    // an upper limit.
    const Case CASES[] = {
        {"whole padding block", Bytes(8, 0x08), 0},
        {"one padding byte", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 0x01}, 7},
        {"three padding bytes", {'a', 'b', 'c', 'd', 'e', 3, 3, 3}, 5},
        {"run broken", {'a', 'b', 'c', 0x05, 0x05, 0x05, 0x04, 0x05}, -1},
        {"zero", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 0x00}, -1},
        {"longer than a block", Bytes(16, 0x10), -1},
        {"longer than the body", {9, 9, 9, 9, 9, 9, 9, 9}, -1},
        {"high byte", Bytes(8, 0x80), -1},
    };
    for (const Case& c : CASES) {
        StoreBody("crafted.dat", c.body);
        Bytes back;
        bool ok = ReadEncrypted("crafted.dat", back);
        EXPECT_EQ(ok, c.length >= 0) << c.what;
        // Both tests are needed: if a bad case were accepted, its length of -1 would put the end
        // of the range before the start of the body.
        if (ok && c.length >= 0) {
            EXPECT_EQ(back, Bytes(c.body.begin(), c.body.begin() + c.length)) << c.what;
        }
    }
}

TEST_F(EncryptedFileTest, WriteModeSemantics)
{
    SmartPtr<File> file = Vfs::CreateEncrypted("save/w.dat", KEY);
    ASSERT_TRUE(file);
    EncryptedFile* enc = static_cast<EncryptedFile*>(file.Get());
    EXPECT_TRUE(file->IsOpen());
    EXPECT_EQ(enc->GetMode(), EncryptedFile::MODE_WRITE);
    struct stat info;
    EXPECT_NE(stat(Native("w.dat").c_str(), &info), 0) << "nothing is written before a flush";

    EXPECT_EQ(file->Write("first content", 13), 13);
    EXPECT_TRUE(file->Flush());
    // A flush stores the content but keeps it in memory and the file open, so writing can go on
    // over the first five bytes.
    EXPECT_TRUE(file->Seek(0, Zelk::SEEK_ORIGIN_SET));
    EXPECT_EQ(file->Write("FIRST", 5), 5);
    // Seeking past the end is allowed: 13 + 2 gives position 15, and the next write fills the gap
    // with two zero bytes.
    EXPECT_TRUE(file->Seek(2, Zelk::SEEK_ORIGIN_END));
    EXPECT_EQ(file->Tell(), 15u);
    EXPECT_EQ(file->Write("!", 1), 1);
    EXPECT_FALSE(file->Seek(0, 3));
    EXPECT_TRUE(file->Flush());
    file = nullptr; // the release writes once more

    Bytes back;
    ASSERT_TRUE(ReadEncrypted("w.dat", back));
    // The explicit length 16 (13 + 2 + 1) is needed because a string built from the literal alone
    // would stop at the first zero byte.
    EXPECT_EQ(std::string(back.begin(), back.end()), std::string("FIRST content\0\0!", 16));
}

TEST_F(EncryptedFileTest, ReadModeSemantics)
{
    ASSERT_TRUE(WriteEncrypted("r.dat", {'h', 'e', 'l', 'l', 'o'}));
    SmartPtr<File> file = Vfs::OpenEncrypted("save/r.dat", KEY);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Length(), 5u);
    EXPECT_EQ(file->Write("x", 1), 0);
    char buffer[8] = {};
    EXPECT_TRUE(file->Seek(3, Zelk::SEEK_ORIGIN_SET));
    EXPECT_EQ(file->Read(buffer, 8), 2);
    EXPECT_EQ(std::string(buffer, 2), "lo");
    // The position may move beyond the content in read mode too; a read from there returns 0
    // instead of failing.
    EXPECT_TRUE(file->Seek(10, Zelk::SEEK_ORIGIN_CUR));
    EXPECT_EQ(file->Read(buffer, 8), 0);
    EXPECT_TRUE(file->Seek(-5, Zelk::SEEK_ORIGIN_END));
    Zelk::NarrowString line;
    // The content has no line end, so ReadLine returns false on reaching the end, yet still hands
    // over the text it gathered.
    EXPECT_FALSE(file->ReadLine(line));
    EXPECT_EQ(line, "hello");

    EncryptedFile* enc = static_cast<EncryptedFile*>(file.Get());
    // The object outlives its Close while the pointer holds it; from then on it reports length 0
    // and refuses seeks and reads.
    EXPECT_TRUE(enc->Close());
    EXPECT_FALSE(file->IsOpen());
    EXPECT_EQ(file->Length(), 0u);
    EXPECT_FALSE(file->Seek(0, Zelk::SEEK_ORIGIN_SET));
    EXPECT_EQ(file->Read(buffer, 8), 0);
}

TEST_F(EncryptedFileTest, UnwritablePathFailsTheFlushAndKeepsTheContent)
{
    // The path lies outside "save/", yet creating the file succeeds because nothing is stored
    // until the flush. The flush fails, the three bytes stay readable, and Close tries again and
    // reports the failure too.
    SmartPtr<File> file = Vfs::CreateEncrypted("elsewhere/x.dat", KEY);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Write("abc", 3), 3);
    EXPECT_FALSE(file->Flush());
    EXPECT_EQ(file->Length(), 3u);
    EXPECT_TRUE(file->Seek(0, Zelk::SEEK_ORIGIN_SET));
    char buffer[4] = {};
    EXPECT_EQ(file->Read(buffer, 4), 3);
    EXPECT_EQ(std::string(buffer), "abc");
    EXPECT_FALSE(static_cast<EncryptedFile*>(file.Get())->Close());
}

TEST_F(EncryptedFileTest, FailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(WriteEncrypted("keep.dat", Sequence(40)));
    const Bytes before = TestSupport::ReadFileBytes(Native("keep.dat"));

    // The disk fills up part-way through the write.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // Only the soft limit drops, so the old value can be restored later without privileges. The
    // new file would need 1 + 3000 + 8 = 3009 bytes and hits the limit on the way.
    small.rlim_cur = 1000;
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return an error instead.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    bool written = WriteEncrypted("keep.dat", Sequence(3000));
    std::string message = testing::internal::GetCapturedStderr();
    // The limit holds for the whole process, so it is lifted before any check can leave the test
    // early.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(message.find("save_keep.dat"), std::string::npos) << message;
    EXPECT_EQ(TestSupport::ReadFileBytes(Native("keep.dat")), before);
    EXPECT_EQ(TestSupport::ListDir("data"), std::vector<std::string>{"save_keep.dat"}) << "no temporary left";
    Bytes back;
    ASSERT_TRUE(ReadEncrypted("keep.dat", back));
    EXPECT_EQ(back, Sequence(40));
}

// A file whose writes stop part-way, as when its buffer cannot grow.
class ShortWrites : public EncryptedFile {
public:
    explicit ShortWrites(uint32_t room) : EncryptedFile(KEY), m_room(room) {}
    int32_t Write(const void* data, uint32_t size) override
    {
        // The room is a total over the life of the object, not per call: with 150 left, a write of
        // 300 takes 150 and later writes take nothing.
        const uint32_t taken = std::min(size, m_room);
        m_room -= taken;
        return taken ? EncryptedFile::Write(data, taken) : 0;
    }

private:
    uint32_t m_room;
};

// A document whose write falls short is dropped whole: neither the store
// nor the release of the file puts the part written over the good file.
TEST_F(EncryptedFileTest, AWriteThatFallsShortLeavesTheStoredFileWhole)
{
    ASSERT_TRUE(WriteEncrypted("keep.dat", Sequence(40)));
    const Bytes before = TestSupport::ReadFileBytes(Native("keep.dat"));
    const Bytes document = Sequence(300);
    for (uint32_t room : {0u, 150u}) {
        SmartPtr<ShortWrites> file(new ShortWrites(room));
        ASSERT_TRUE(file->OpenWrite("save/keep.dat"));
        EXPECT_FALSE(Zelk::StoreWhole(*file, document.data(), document.size())) << room;
        // Releasing a file open for writing normally stores it once more, so the comparison has to
        // come after the release.
        file = nullptr;
        EXPECT_EQ(TestSupport::ReadFileBytes(Native("keep.dat")), before) << room;
    }
    SmartPtr<EncryptedFile> whole(new EncryptedFile(KEY));
    ASSERT_TRUE(whole->OpenWrite("save/keep.dat"));
    EXPECT_TRUE(Zelk::StoreWhole(*whole, document.data(), document.size()));
    Bytes back;
    // The file is still held open here, so the content read back was stored by StoreWhole and not
    // by a release.
    ASSERT_TRUE(ReadEncrypted("keep.dat", back));
    EXPECT_EQ(back, document);
}

TEST(RawCrypto, WholeBlocksOnly)
{
    RawCrypto keyed("key");
    const Bytes plain = Sequence(16);
    Bytes twelve(12);
    // Twelve bytes are not a multiple of the 8-byte block, so the whole input is copied through,
    // including its first full block.
    keyed.Encrypt(plain.data(), 12, twelve.data());
    EXPECT_EQ(twelve, Bytes(plain.begin(), plain.begin() + 12));

    Bytes out(16);
    keyed.Encrypt(plain.data(), 16, out.data());
    EXPECT_NE(out, plain);
    keyed.Decrypt(out.data(), 16, out.data());
    EXPECT_EQ(out, plain);

    RawCrypto unkeyed;
    RawCrypto emptyKey("");
    Bytes a(16);
    Bytes b(16);
    unkeyed.Encrypt(plain.data(), 16, a.data());
    emptyKey.Encrypt(plain.data(), 16, b.data());
    EXPECT_NE(a, plain);
    EXPECT_EQ(a, b);
    emptyKey.Decrypt(b.data(), 16, b.data());
    EXPECT_EQ(b, plain);
}
