// Native, cached and virtual files: the stream operations and their edges.
#include <gtest/gtest.h>

#include <cstring>

#include "VfsTestSupport.h"
#include "support/TestSupport.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VirtualFile.h"
#include "zelk/vfs/posix/PosixFile.h"
#include "zelk/vfs/doruvori/DoruvoriFile.h"
#include "zelk/vfs/doruvori/DoruvoriGameSaveFile.h"

using namespace Zelk;

namespace {

// The length comes from strlen, so the terminator is no part of the stream: "abc" makes a stream
// of 3 bytes. The last argument is true, which gives the stream its own copy of the bytes.
SmartPtr<CachedFile> Text(const char* text)
{
    return new CachedFile(text, static_cast<uint32_t>(strlen(text)), true);
}

TEST(ReadLine, SplitsOnLineFeedDropsCarriageReturnAndAppends)
{
    SmartPtr<CachedFile> file = Text("ab\r\ncd");
    // The string starts as "x" to show that ReadLine adds to what is there instead of replacing
    // it. A caller that wants one line at a time has to clear the string between calls, as done
    // below.
    NarrowString line("x");
    EXPECT_TRUE(file->ReadLine(line));
    EXPECT_EQ(line, "xab");
    line.clear();
    // The last line has no terminator: false, but its characters are kept.
    EXPECT_FALSE(file->ReadLine(line));
    EXPECT_EQ(line, "cd");
    line.clear();
    // At the end the result is false again, as it was for the unterminated "cd". A loop that stops
    // at the first false must therefore still look at the string, or it loses the last line.
    EXPECT_FALSE(file->ReadLine(line));
    EXPECT_EQ(line, "");
}

TEST(WriteString, TrueOnlyWhenEveryByteIsTaken)
{
    TestSupport::ScopedTempDir dir;
    SmartPtr<PosixFile> file = new PosixFile;
    EXPECT_FALSE(file->WriteString("closed"));
    ASSERT_TRUE(file->OpenWrite("out.txt"));
    EXPECT_TRUE(file->WriteString("hello"));
    // The file is still open here, so its bytes may be waiting in the stream's buffer. Without the
    // flush, the read by name below could find an empty file.
    EXPECT_TRUE(file->Flush());
    EXPECT_EQ(TestSupport::ReadFileText("out.txt"), "hello");
    // A read-only stream accepts nothing.
    EXPECT_FALSE(Text("abc")->WriteString("x"));
}

TEST(PosixFile, ReadSeekTellLengthAndBadOrigin)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::WriteFileText("f.bin", "0123456789"));
    SmartPtr<PosixFile> file = new PosixFile;
    char buffer[8] = {};
    EXPECT_EQ(file->Read(buffer, 4), 0);
    EXPECT_FALSE(file->Seek(0, SEEK_ORIGIN_SET));
    EXPECT_EQ(file->Length(), 0u);
    ASSERT_TRUE(file->OpenRead("f.bin"));
    EXPECT_TRUE(file->Seek(3, SEEK_ORIGIN_SET));
    // Length is asked in the middle of the file, at position 3, because it must not disturb the
    // position: Tell still gives 3 afterwards.
    EXPECT_EQ(file->Length(), 10u);
    EXPECT_EQ(file->Tell(), 3u);
    EXPECT_FALSE(file->Seek(1, 3));
    EXPECT_EQ(file->Tell(), 3u);
    // From position 3 of 10 there are 7 bytes left, so asking for 8 gives a short count and not an
    // error.
    EXPECT_EQ(file->Read(buffer, 8), 7);
    EXPECT_EQ(std::string(buffer, 7), "3456789");
    EXPECT_TRUE(file->Seek(-2, SEEK_ORIGIN_END));
    EXPECT_EQ(file->Read(buffer, 8), 2);
    // A failed open does not keep the earlier file: f.bin was open until here, and afterwards the
    // stream is closed.
    EXPECT_FALSE(file->OpenRead("missing.bin"));
    EXPECT_FALSE(file->IsOpen());
}

TEST(PosixFile, ReopeningClosesTheOldHandleAndAppendAppends)
{
    TestSupport::ScopedTempDir dir;
    SmartPtr<PosixFile> file = new PosixFile;
    ASSERT_TRUE(file->OpenWrite("a.txt"));
    EXPECT_EQ(file->Write("abc", 3), 3);
    // The pending bytes of a.txt are written when the reopen closes it.
    ASSERT_TRUE(file->OpenAppend("a.txt"));
    EXPECT_EQ(file->Write("de", 2), 2);
    // Reopening for reading closes the appending handle first, so "de" is in the file before it is
    // read: 3 + 2 = 5 bytes.
    ASSERT_TRUE(file->OpenRead("a.txt"));
    char buffer[8] = {};
    EXPECT_EQ(file->Read(buffer, 8), 5);
    EXPECT_EQ(std::string(buffer, 5), "abcde");
}

TEST(PosixFile, FlushAndCloseReportBytesThatCouldNotBeWritten)
{
    // /dev/full takes buffered writes and refuses them when they reach it.
    Zelk::PosixFile file;
    ASSERT_TRUE(file.OpenWrite("/dev/full"));
    EXPECT_EQ(file.Write("abc", 3), 3);
    EXPECT_FALSE(file.Flush());
    // The failed flush came first, so new bytes are written here to give Close something pending.
    // Close is the last place where their loss can be reported, and it leaves the file closed even
    // though it returns false.
    EXPECT_EQ(file.Write("abc", 3), 3);
    EXPECT_FALSE(file.Close());
    EXPECT_TRUE(file.Close()); // closing a closed file is fine
}

TEST(DoruvoriFiles, ApplicationReadsAndFlatSaveStorage)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs("app/native/ui"));
    ASSERT_TRUE(TestSupport::WriteFileText("app/native/ui/a.txt", "app"));
    // The path is given without app/native, where the file was made: this class looks there for
    // relative names.
    SmartPtr<DoruvoriFile> app = new DoruvoriFile;
    EXPECT_TRUE(app->OpenRead("ui/a.txt"));

    // A save file flattens its path into the data folder (./data when no
    // save folder is set), made on the first write.
    SmartPtr<DoruvoriGameSaveFile> direct = new DoruvoriGameSaveFile;
    ASSERT_TRUE(direct->OpenWrite("save/gifts.xml"));
    EXPECT_EQ(direct->WriteString("<x/>"), true);
    // The assignment drops the last reference to the writing stream, which closes it and brings
    // its bytes to the disk before the file is read by name.
    direct = new DoruvoriGameSaveFile;
    EXPECT_EQ(TestSupport::ReadFileText("data/save_gifts.xml"), "<x/>");
    ASSERT_TRUE(direct->OpenRead("save/gifts.xml"));
    EXPECT_EQ(direct->Length(), 4u);
    EXPECT_FALSE(direct->OpenRead("save/none.xml"));
    EXPECT_FALSE(direct->IsOpen());
    direct = nullptr;

    Vfs::Init();
    Vfs::MountSaveFolder("data", "save/", 0);
    SmartPtr<File> save = Vfs::OpenWrite("save/gifts.xml");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->Write("<g/>", 4), 4);
    save = nullptr;
    EXPECT_EQ(TestSupport::ReadFileText("data/save_gifts.xml"), "<g/>");
    save = Vfs::OpenAppend("save/gifts.xml");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->Write("!", 1), 1);
    // Open runs while the appending stream is still held, and the assignment releases that stream
    // afterwards. Length is asked after both, so it has to count the "!" as well: 4 + 1 = 5.
    save = Vfs::Open("save/gifts.xml");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->Length(), 5u);
    save = nullptr;
    Vfs::Shutdown();
}

TEST(CachedFile, ReadsLimitToTheDataAndSeeksAreUnclamped)
{
    SmartPtr<CachedFile> file = Text("abcdef");
    char buffer[16] = {};
    EXPECT_EQ(file->Read(buffer, 4), 4);
    EXPECT_EQ(file->Read(buffer, 16), 2);
    // 10 past the end of 6 bytes is position 16. The seek succeeds and keeps it, where an archive
    // entry would clamp, so Read has to cope with a position beyond the data and return 0.
    EXPECT_TRUE(file->Seek(10, SEEK_ORIGIN_END));
    EXPECT_EQ(file->Tell(), 16u);
    EXPECT_EQ(file->Read(buffer, 16), 0);
    EXPECT_FALSE(file->Seek(0, 5));
    // The refused OpenWrite also ends the stream: the cached data can no longer be read or sought
    // in.
    EXPECT_FALSE(file->OpenWrite("x"));
    EXPECT_FALSE(file->IsOpen());
    EXPECT_EQ(file->Read(buffer, 4), 0);
    EXPECT_FALSE(file->Seek(0, SEEK_ORIGIN_SET));
}

TEST(CachedFile, BorrowedBufferIsNotCopied)
{
    char text[] = "abc";
    SmartPtr<CachedFile> file = new CachedFile(text, 3, false);
    // The change is made after construction and is still seen by the read. With false the stream
    // uses the caller's memory, which must outlive it.
    text[0] = 'z';
    char buffer[3];
    EXPECT_EQ(file->Read(buffer, 3), 3);
    EXPECT_EQ(buffer[0], 'z');
}

TEST(CachedFile, OpenCachedReadsTheWholeFileThroughTheMounts)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs("app/native/music"));
    std::vector<uint8_t> data = VfsTest::MakeData(10000, 9);
    ASSERT_TRUE(TestSupport::WriteFileBytes("app/native/music/a.ogg", data));
    Vfs::Init();
    Vfs::MountNative("", "", 0);
    SmartPtr<File> file = Vfs::OpenCached("music/a.ogg");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Length(), 10000u);
    EXPECT_EQ(VfsTest::ReadAll(file.Get()), data);
    EXPECT_FALSE(SmartPtr<File>(Vfs::OpenCached("music/b.ogg")));
    Vfs::Shutdown();
}

TEST(VirtualFile, SeeksClampToTheEntryAndCloseEndsIt)
{
    TestSupport::ScopedTempDir dir;
    std::vector<uint8_t> data = VfsTest::MakeData(3000, 5);
    SmartPtr<CachedFile> archive;
    {
        // The vector dies at the end of this block, so the archive must hold its own copy for the
        // reads that follow.
        std::vector<uint8_t> bytes = VfsTest::Pack({{"e.bin", data}}, PakPack::Options());
        archive = new CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
    }
    Vfs::Init();
    Vfs::MountPak(archive.Get(), "", 0);
    SmartPtr<File> file = Vfs::Open("e.bin");
    SmartPtr<File> other = Vfs::Open("e.bin");
    ASSERT_TRUE(file && other);
    // An open entry keeps its archive alive after the mount list is gone.
    Vfs::Shutdown();
    EXPECT_EQ(VfsTest::ReadAll(other.Get()), data);
    struct Case { int32_t offset; int32_t origin; uint32_t position; };
    // The cases share one stream and depend on their order. The third leaves the position at 100,
    // the unknown origin 7 succeeds without moving it, and -200 from there would be -100, which
    // becomes 0. At the other end 3000 + 50 becomes 3000.
    const Case cases[] = {
        {-5, SEEK_ORIGIN_SET, 0},   {3010, SEEK_ORIGIN_SET, 3000}, {100, SEEK_ORIGIN_SET, 100},
        {0, 7, 100},                {-200, SEEK_ORIGIN_CUR, 0},    {-10, SEEK_ORIGIN_END, 2990},
        {50, SEEK_ORIGIN_END, 3000}, {-4000, SEEK_ORIGIN_END, 0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(file->Seek(c.offset, c.origin));
        EXPECT_EQ(file->Tell(), c.position) << c.offset << "," << c.origin;
    }
    file->Seek(-10, SEEK_ORIGIN_END);
    uint8_t buffer[64];
    EXPECT_EQ(file->Read(buffer, 64), 10);
    EXPECT_TRUE(std::equal(buffer, buffer + 10, data.end() - 10));
    EXPECT_EQ(file->Read(buffer, 64), 0);
    EXPECT_EQ(file->Write("x", 1), 0);

    File* raw = file.Get();
    // The cast holds because e.bin was opened from an archive mount. After Close the length is
    // 0xFFFFFFFF and not 0, so it must not be taken for a size.
    static_cast<VirtualFile*>(raw)->Close();
    EXPECT_EQ(file->Length(), 0xFFFFFFFFu);
    EXPECT_EQ(file->Read(buffer, 4), 0);
    EXPECT_FALSE(file->Seek(0, SEEK_ORIGIN_SET));
}

} // namespace
