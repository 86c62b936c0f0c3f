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

std::string ReadText(const char* path)
{
    SmartPtr<File> file = Vfs::Open(path);
    if (!file) return "<null>";
    std::vector<uint8_t> bytes = VfsTest::ReadAll(file.Get());
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The game's start-up: the archive at the root, the save directory in front.
class GameMounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        VfsTest::InstallArchive("res.pak", VfsTest::Pack({{"save/settings.xml", Bytes("archived")},
                                                          {"ui/game/hud/chest_time.png", Bytes("png")},
                                                          {"save_ui.txt", Bytes("pak")}},
                                                         PakPack::Options()));
        Vfs::Init();
        ASSERT_NE(Vfs::MountPak("res.pak", "", 0), nullptr);
        Vfs::MountSaveFolder("data", "save/", VfsMount::FLAG_FALL_THROUGH);
    }
    void TearDown() override { Vfs::Shutdown(); }
    TestSupport::ScopedTempDir m_dir;
};

TEST_F(GameMounts, MissingSaveFileFallsThroughToTheArchive)
{
    EXPECT_EQ(ReadText("save/settings.xml"), "archived");
    EXPECT_EQ(ReadText("UI/Game/Hud/Chest_Time.png"), "png");
}

TEST_F(GameMounts, WrittenSaveFileShadowsTheArchiveAndLandsFlatInData)
{
    {
        SmartPtr<File> file = Vfs::OpenWrite("save/settings.xml");
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->WriteString("mine"));
    }
    EXPECT_EQ(TestSupport::ReadFileText("data/save_settings.xml"), "mine");
    EXPECT_EQ(ReadText("save/settings.xml"), "mine");
    // The prefix is matched without case; the rest keeps the caller's case.
    EXPECT_EQ(ReadText("SAVE/settings.xml"), "mine");
    EXPECT_EQ(ReadText("SAVE/Settings.xml"), "archived");

    EXPECT_TRUE(Vfs::Remove("save/settings.xml"));
    EXPECT_FALSE(TestSupport::ReadFileText("data/save_settings.xml").size());
    EXPECT_EQ(ReadText("save/settings.xml"), "archived");
    EXPECT_FALSE(Vfs::Remove("save/settings.xml"));
}

TEST_F(GameMounts, NonSavePathsNeverReachTheSaveDirectory)
{
    ASSERT_TRUE(TestSupport::MakeDirs("data"));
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
    VfsMount* high = Vfs::MountNative("high/", "x/", 0);
    // The mount in front answers x/... and, without fall-through, stops.
    EXPECT_EQ(ReadText("x/a.txt"), "<null>");
    EXPECT_EQ(Vfs::FindMount("x/a.txt"), high);
    EXPECT_NE(Vfs::FindMount("x/a.txt", high->GetNext()), nullptr);
    EXPECT_EQ(Vfs::FindMount("y", high), high->GetNext());

    SmartPtr<VfsMount> removed = Vfs::Unmount(high);
    EXPECT_EQ(removed.Get(), high);
    EXPECT_EQ(ReadText("x/a.txt"), "low");
    // Not listed any more: nothing to unlink.
    EXPECT_TRUE(Vfs::Unmount(high).IsNull());

    Vfs::MountNative("high/", "x/", VfsMount::FLAG_FALL_THROUGH);
    EXPECT_EQ(ReadText("x/a.txt"), "low");
    EXPECT_FALSE(Vfs::Unmount("x/zzz").IsNull());
    EXPECT_FALSE(Vfs::Unmount("anything").IsNull());
    EXPECT_TRUE(Vfs::Unmount("anything").IsNull());
    EXPECT_EQ(ReadText("x/a.txt"), "<null>");
    Vfs::Shutdown();
    EXPECT_EQ(ReadText("x/a.txt"), "<null>");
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
    ASSERT_TRUE(TestSupport::WriteFileText("app/native/secret.txt", "s"));
    ASSERT_TRUE(TestSupport::WriteFileText("app/native/r/..x", "dots"));
    NativeMount mount("r/", "", 0);
    NarrowString out;
    struct Case { std::string path; bool ok; };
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
    Vfs::MountNative("out/", "o/", 0);
    {
        SmartPtr<File> file = Vfs::OpenWrite("o/a.txt");
        ASSERT_TRUE(file);
        file->WriteString("x");
    }
    {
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
