// Replacing save files: failures keep the old file, leave no temporary behind
// and say which file failed and why; leftovers of earlier runs never block.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/TestSupport.h"
#include "zelk/vfs/SafeWrite.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"

using Zelk::SafeWriteFile;
using Zelk::Vfs;

namespace {

class SafeWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestSupport::MakeDirs("data"));
        Vfs::Init();
        Vfs::MountSaveFolder("data", "save/", Zelk::VfsMount::FLAG_FALL_THROUGH);
    }
    void TearDown() override { Vfs::Shutdown(); }

    static bool Save(const std::string& text) { return SafeWriteFile("save/x.dat", text.data(), static_cast<uint32_t>(text.size())); }

    // Names in data/ other than the target itself.
    static std::vector<std::string> Others()
    {
        std::vector<std::string> names = TestSupport::ListDir("data");
        names.erase(std::remove(names.begin(), names.end(), "save_x.dat"), names.end());
        return names;
    }

    TestSupport::ScopedTempDir m_dir;
};

// Runs save with the file size limited to limit bytes, as on a full disk (the
// limit holds for captured output too, so it must leave room for a message).
bool SaveWithSizeLimit(rlim_t limit, bool (*save)())
{
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = limit;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    bool saved = save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return saved;
}

} // namespace

TEST_F(SafeWriteTest, ReplacesTheContentAndLeavesNothingElse)
{
    ASSERT_TRUE(Save("first version"));
    ASSERT_TRUE(Save("second"));
    EXPECT_EQ(TestSupport::ReadFileText("data/save_x.dat"), "second");
    EXPECT_TRUE(Others().empty());
    ASSERT_TRUE(Save(""));
    EXPECT_EQ(TestSupport::ReadFileText("data/save_x.dat"), "");
}

TEST_F(SafeWriteTest, FailedWriteKeepsTheOldFileRemovesTheTemporaryAndSaysWhy)
{
    ASSERT_TRUE(Save("old content"));
    testing::internal::CaptureStderr();
    bool saved = SaveWithSizeLimit(1000, [] { return Save(std::string(5000, 'n')); });
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_EQ(TestSupport::ReadFileText("data/save_x.dat"), "old content");
    EXPECT_EQ(Others(), std::vector<std::string>());
    EXPECT_NE(message.find("data/save_x.dat: cannot write"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
}

TEST_F(SafeWriteTest, PathsNoMountWritesFailWithAMessage)
{
    struct Case {
        const char* path;
        const char* says;
    } cases[] = {
        {"elsewhere/x.dat", "elsewhere/x.dat: no writable mount holds the path"},
        {"plain/x.dat", "nowhere/x.dat: cannot create a temporary file beside it: No such file"},
        {"save/../x.dat", "save/../x.dat: no writable mount holds the path"},
    };
    Vfs::MountNative("nowhere/", "plain/", 0);
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SafeWriteFile(c.path, "abc", 3)) << c.path;
        std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    EXPECT_FALSE(SafeWriteFile(nullptr, "abc", 3));
}

// Over several folders for one prefix, a write falls through a mount where
// not even a temporary can be made (its folder is missing), but never past
// one where writing failed: there the old file stays, and no folder further
// down gets the new content in its place.
TEST_F(SafeWriteTest, WritesFallThroughOnlyMountsWhereNothingWasStarted)
{
    ASSERT_TRUE(TestSupport::MakeDirs("lower"));
    ASSERT_TRUE(TestSupport::MakeDirs("upper"));
    Vfs::MountNative("lower/", "two/", 0);
    Vfs::MountNative("missing/", "two/", Zelk::VfsMount::FLAG_FALL_THROUGH);
    ASSERT_TRUE(SafeWriteFile("two/x.dat", "abc", 3));
    EXPECT_EQ(TestSupport::ReadFileText("lower/x.dat"), "abc");

    Vfs::MountNative("upper/", "two/", Zelk::VfsMount::FLAG_FALL_THROUGH);
    ASSERT_TRUE(SafeWriteFile("two/x.dat", "old", 3));
    testing::internal::CaptureStderr();
    bool saved = SaveWithSizeLimit(1000, [] {
        const std::string big(5000, 'n');
        return SafeWriteFile("two/x.dat", big.data(), static_cast<uint32_t>(big.size()));
    });
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_EQ(TestSupport::ReadFileText("upper/x.dat"), "old");
    EXPECT_EQ(TestSupport::ReadFileText("lower/x.dat"), "abc");
    EXPECT_NE(message.find("upper/x.dat: cannot write"), std::string::npos) << message;
}

TEST_F(SafeWriteTest, LeftoversDoNotBlockAndAbandonedTemporariesGo)
{
    // A directory where older builds put their one temporary name.
    ASSERT_TRUE(TestSupport::MakeDirs("data/save_x.dat.tmp"));
    // A temporary of a writer that was killed, and one of a writer still at work.
    pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string abandoned = "save_x.dat.tmp." + std::to_string(dead) + "-0";
    const std::string working = "save_x.dat.tmp." + std::to_string(getppid()) + "-0";
    ASSERT_TRUE(TestSupport::WriteFileText("data/" + abandoned, "half"));
    ASSERT_TRUE(TestSupport::WriteFileText("data/" + working, "in progress"));

    ASSERT_TRUE(Save("new"));
    EXPECT_EQ(TestSupport::ReadFileText("data/save_x.dat"), "new");
    struct stat info;
    EXPECT_EQ(stat("data/save_x.dat.tmp", &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_NE(stat(("data/" + abandoned).c_str(), &info), 0) << "its writer is gone";
    EXPECT_EQ(stat(("data/" + working).c_str(), &info), 0) << "its writer may still finish";
}
