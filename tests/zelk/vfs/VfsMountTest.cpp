// The mount list: order, fall-through, the game's save-over-archive setup,
// prefix matching and paths a native mount must refuse.
#include <gtest/gtest.h>

#include "VfsTestSupport.h"
#include "support/TestSupport.h"
#include "zelk/vfs/NativeMount.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/Vfs.h"

using namespace Zelk;

namespace {

// A path that does not open gives "<null>", which keeps it apart from an empty file, whose text is
// "".
std::string ReadText(const char* path)
{
    SmartPtr<File> file = Vfs::Open(path);
    if (!file) return "<null>";
    std::vector<uint8_t> bytes = VfsTest::ReadAll(file.Get());
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The game's start-up: the archive at the root, and in front the save
// storage, whose files lie flat in the application's data folder (./data
// when no save folder is set).
class GameMounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        VfsTest::InstallArchive("res.pak", VfsTest::Pack({{"save/settings.xml", Bytes("archived")},
                                                          {"ui/game/hud/chest_time.png", Bytes("png")},
                                                          {"save_ui.txt", Bytes("pak")}},
                                                         PakPack::Options()));
        // The mount list is shared by the whole process, so it is set up here and torn down after
        // each test. The archive has to be on disk before MountPak, which returns null for a
        // missing one.
        Vfs::Init();
        ASSERT_NE(Vfs::MountPak("res.pak", "", 0), nullptr);
        // The mount added last is asked first, so the save storage has to come after the archive.
        // Fall through is what lets a save that does not exist yet be read from the archive.
        ASSERT_NE(Vfs::MountNative("save/", "save/", VfsMount::FLAG_FALL_THROUGH | VfsMount::FLAG_SAVE_STORAGE),
                  nullptr);
    }
    // This runs before m_dir is destroyed, so the mount list is gone before the directory its
    // files lie in.
    void TearDown() override { Vfs::Shutdown(); }
    TestSupport::ScopedTempDir m_dir;
};

TEST_F(GameMounts, MissingSaveFileFallsThroughToTheArchive)
{
    EXPECT_EQ(ReadText("save/settings.xml"), "archived");
    // The archive holds this name in lower case, so the lookup there must ignore case.
    EXPECT_EQ(ReadText("UI/Game/Hud/Chest_Time.png"), "png");
}

TEST_F(GameMounts, WrittenSaveFileShadowsTheArchiveAndLandsFlatInData)
{
    {
        // The block ends the stream's life, so its bytes are in the file before the checks below
        // read it.
        SmartPtr<File> file = Vfs::OpenWrite("save/settings.xml");
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->WriteString("mine"));
    }
    EXPECT_EQ(TestSupport::ReadFileText("data/save_settings.xml"), "mine");
    EXPECT_EQ(ReadText("save/settings.xml"), "mine");
    // The prefix is matched without case; the rest keeps the caller's case.
    EXPECT_EQ(ReadText("SAVE/settings.xml"), "mine");
    // The storage looks for save_Settings.xml, which is a different name from the file written
    // above. The path then falls through to the archive, which ignores case and answers with its
    // own copy.
    EXPECT_EQ(ReadText("SAVE/Settings.xml"), "archived");

    // Remove deletes the file in data, and the archived copy shows through again. The second
    // Remove finds no file in the storage, and the archive behind it cannot remove, so the result
    // is false.
    EXPECT_TRUE(Vfs::Remove("save/settings.xml"));
    EXPECT_FALSE(TestSupport::ReadFileText("data/save_settings.xml").size());
    EXPECT_EQ(ReadText("save/settings.xml"), "archived");
    EXPECT_FALSE(Vfs::Remove("save/settings.xml"));
}

// Saves keep the names and the place they had when the save folder was a
// mount of its own: files written then are read now, and a folder mount
// and the save storage write the same file.
TEST_F(GameMounts, SavesWrittenBeforeLoadAndBothMountsWriteTheSameFile)
{
    ASSERT_TRUE(TestSupport::MakeDirs("data"));
    ASSERT_TRUE(TestSupport::WriteFileText("data/save_progress.xml", "old progress"));
    ASSERT_TRUE(TestSupport::WriteFileText("data/save_a_b.xml", "nested"));
    EXPECT_EQ(ReadText("save/progress.xml"), "old progress");
    EXPECT_EQ(ReadText("save/a/b.xml"), "nested");

    Vfs::MountSaveFolder("data", "save/", VfsMount::FLAG_FALL_THROUGH);
    // The folder mounted last is at the front, so this finds it and not the storage from SetUp.
    NativeMount* folder = static_cast<NativeMount*>(Vfs::FindMount("save/x"));
    ASSERT_TRUE(folder->IsSaveStorage());
    NarrowString viaFolder, viaStorage;
    ASSERT_TRUE(folder->MakePath("a/b.xml", viaFolder));
    // Starting the search at the next mount skips the folder and reaches the storage from SetUp.
    // MakePath takes the path without the mount's prefix, so "a/b.xml" stands for save/a/b.xml.
    // The two results differ in "./" but name the same file.
    ASSERT_TRUE(static_cast<NativeMount*>(Vfs::FindMount("save/x", folder->GetNext()))->MakePath("a/b.xml", viaStorage));
    EXPECT_EQ(viaFolder, "data/save_a_b.xml");
    EXPECT_EQ(viaStorage, "./data/save_a_b.xml");
    EXPECT_EQ(ReadText("save/a/b.xml"), "nested");
}

TEST_F(GameMounts, NonSavePathsNeverReachTheSaveDirectory)
{
    ASSERT_TRUE(TestSupport::MakeDirs("data"));
    // This is the file that save/ui.txt would flatten to. The path save_ui.txt lacks the save/
    // prefix, so the archive's entry of that name must answer instead.
    ASSERT_TRUE(TestSupport::WriteFileText("data/save_ui.txt", "native"));
    EXPECT_EQ(ReadText("save_ui.txt"), "pak");
    // Writes reaching only the archive fail.
    EXPECT_FALSE(SmartPtr<File>(Vfs::OpenWrite("ui/new.txt")));
    EXPECT_FALSE(SmartPtr<File>(Vfs::OpenAppend("ui/new.txt")));
    EXPECT_FALSE(Vfs::Remove("save_ui.txt"));
}

TEST(VfsMounts, FallThroughOnlyWithTheFlag)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs("app/native/low/x"));
    ASSERT_TRUE(TestSupport::WriteFileText("app/native/low/x/a.txt", "low"));
    Vfs::Init();
    Vfs::MountNative("low/", "", 0);
    // The folder high is not created, so opening through this mount fails. The file in low can
    // then be reached just when the search goes on past it.
    VfsMount* high = Vfs::MountNative("high/", "x/", 0);
    // The mount in front answers x/... and, without fall-through, stops.
    EXPECT_EQ(ReadText("x/a.txt"), "<null>");
    EXPECT_EQ(Vfs::FindMount("x/a.txt"), high);
    EXPECT_NE(Vfs::FindMount("x/a.txt", high->GetNext()), nullptr);
    // The second argument is where the search starts, and that mount is itself considered: y does
    // not match x/, so the result is the one after high.
    EXPECT_EQ(Vfs::FindMount("y", high), high->GetNext());

    // The returned reference keeps the mount alive once it is off the list, so the raw pointer
    // high can still be compared and passed to Unmount again.
    SmartPtr<VfsMount> removed = Vfs::Unmount(high);
    EXPECT_EQ(removed.Get(), high);
    EXPECT_EQ(ReadText("x/a.txt"), "low");
    // Not listed any more: nothing to unlink.
    EXPECT_TRUE(Vfs::Unmount(high).IsNull());

    Vfs::MountNative("high/", "x/", VfsMount::FLAG_FALL_THROUGH);
    EXPECT_EQ(ReadText("x/a.txt"), "low");
    // Given a path, Unmount takes off the first mount whose prefix matches. x/zzz removes the one
    // at x/, "anything" then removes the root one, and the next call finds the list empty.
    EXPECT_FALSE(Vfs::Unmount("x/zzz").IsNull());
    EXPECT_FALSE(Vfs::Unmount("anything").IsNull());
    EXPECT_TRUE(Vfs::Unmount("anything").IsNull());
    EXPECT_EQ(ReadText("x/a.txt"), "<null>");
    Vfs::Shutdown();
    // Opening after Shutdown gives null, just as with an empty list.
    EXPECT_EQ(ReadText("x/a.txt"), "<null>");
}

// Flags 1 (fall through) and 2 (save storage) and both together are all
// there is: any other bit refuses the mount instead of being ignored, and an
// archive takes fall through only.
TEST(VfsMounts, OnlyTheDefinedFlagsMount)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs("app/native/r"));
    ASSERT_TRUE(TestSupport::WriteFileText("app/native/r/a.txt", "app"));
    ASSERT_TRUE(TestSupport::MakeDirs("data"));
    // Both files answer to x/a.txt, and their text tells which way the mount looked. Without flag
    // 2 it reads r/a.txt of the application, with it the flat r_a.txt in data.
    ASSERT_TRUE(TestSupport::WriteFileText("data/r_a.txt", "save"));
    VfsTest::InstallArchive("res.pak", VfsTest::Pack({{"a.txt", Bytes("pak")}}, PakPack::Options()));
    struct Case {
        uint32_t flags;
        const char* reads; // null: refused
    };
    // Bit 4 is enough to refuse a mount even beside defined ones: 5 is 1 + 4 and 7 is 1 + 2 + 4,
    // and both give null.
    const Case cases[] = {
        {0, "app"}, {1, "app"}, {2, "save"}, {3, "save"}, {4, nullptr}, {5, nullptr}, {7, nullptr}, {0x80000000u, nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty list, so that a mount left from the case before cannot
        // answer for a refused one.
        Vfs::Init();
        VfsMount* mount = Vfs::MountNative("r/", "x/", c.flags);
        EXPECT_EQ(mount != nullptr, c.reads != nullptr) << c.flags;
        // For a refused mount both sides are null, which shows that nothing was added to the list.
        EXPECT_EQ(Vfs::FindMount("x/a.txt"), mount) << c.flags;
        EXPECT_EQ(ReadText("x/a.txt"), c.reads ? c.reads : "<null>") << c.flags;
        EXPECT_EQ(Vfs::MountSaveFolder("data", "y/", c.flags) != nullptr, c.reads != nullptr) << c.flags;
        Vfs::Shutdown();
    }
    Vfs::Init();
    EXPECT_NE(Vfs::MountPak("res.pak", "", VfsMount::FLAG_FALL_THROUGH), nullptr);
    for (uint32_t flags : {2u, 3u, 4u}) EXPECT_EQ(Vfs::MountPak("res.pak", "", flags), nullptr) << flags;
    // Three refused calls came after the one that worked. The archive found here has no mount
    // behind it, and the search would have met one in front first.
    EXPECT_EQ(Vfs::FindMount("a.txt")->GetNext(), nullptr);
    Vfs::Shutdown();
}

TEST(VfsMounts, MissingArchiveLeavesTheListUnchanged)
{
    TestSupport::ScopedTempDir dir;
    Vfs::Init();
    EXPECT_EQ(Vfs::MountPak("res.pak", "", 0), nullptr);
    EXPECT_EQ(Vfs::FindMount("anything"), nullptr);
    Vfs::Shutdown();
}

TEST(NativeMount, RefusesPathsThatLeaveTheMountOrDoNotFit)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs("app/native/r"));
    // The file really exists beside r, so a null result below means the path was refused and not
    // that the file was missing.
    ASSERT_TRUE(TestSupport::WriteFileText("app/native/secret.txt", "s"));
    ASSERT_TRUE(TestSupport::WriteFileText("app/native/r/..x", "dots"));
    NativeMount mount("r/", "", 0);
    NarrowString out;
    struct Case { std::string path; bool ok; };
    // What counts is a whole component "..", so names such as "..x" and "a.." pass, while "a/.."
    // is refused although it would not leave the root. For the length, the root "r/" has 2
    // characters: 2 + 125 = 127 fit, 2 + 126 = 128 do not.
    const Case cases[] = {
        {"a/b.txt", true},
        {"..x", true},
        {"a..", true},
        {"../secret.txt", false},
        {"a/../../secret.txt", false},
        {"a/..", false},
        {"..", false},
        {"/etc/passwd", false},
        {"", false},
        {std::string(125, 'a'), true},
        {std::string(126, 'a'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(mount.MakePath(c.path.c_str(), out), c.ok) << c.path;
    EXPECT_EQ(SmartPtr<File>(mount.OpenRead("../secret.txt")).Get(), nullptr);
    EXPECT_NE(SmartPtr<File>(mount.OpenRead("..x")).Get(), nullptr);
    EXPECT_EQ(SmartPtr<File>(mount.OpenWrite("../escape.txt")).Get(), nullptr);
    EXPECT_FALSE(mount.Remove("../secret.txt"));
    EXPECT_EQ(TestSupport::ReadFileText("app/native/secret.txt"), "s");

    // A root longer than the path buffer allows makes the mount answer nothing.
    NativeMount longRoot(std::string(70, 'r').c_str(), "", 0);
    EXPECT_FALSE(longRoot.MakePath("a", out));
    NativeMount fitting(std::string(63, 'r').c_str(), "", 0);
    EXPECT_TRUE(fitting.MakePath("a", out));
}

TEST(NativeMount, PlainMountWritesAndRemovesTheSameFile)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs("out"));
    Vfs::Init();
    // A relative root is written to below the working directory, not in app/native where the other
    // tests put the application's files, so out is made at the top of the temporary directory.
    Vfs::MountNative("out/", "o/", 0);
    {
        SmartPtr<File> file = Vfs::OpenWrite("o/a.txt");
        ASSERT_TRUE(file);
        file->WriteString("x");
    }
    {
        // The first stream was closed at the end of its block, so "x" is in the file before "y" is
        // appended.
        SmartPtr<File> file = Vfs::OpenAppend("o/a.txt");
        ASSERT_TRUE(file);
        file->WriteString("y");
    }
    EXPECT_EQ(TestSupport::ReadFileText("out/a.txt"), "xy");
    EXPECT_TRUE(Vfs::Remove("o/a.txt"));
    EXPECT_FALSE(Vfs::Remove("o/a.txt"));
    Vfs::Shutdown();
}

} // namespace
