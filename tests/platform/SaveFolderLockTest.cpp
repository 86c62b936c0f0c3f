// The save folder's lock, held in this process and tried from a child
// process (flock locks of one process never conflict with each other).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <string>
#include <vector>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/PlatformPaths.h"
#include "platform/SaveFolderLock.h"
#include "support/SaveFolderHeld.h"
#include "support/TestSupport.h"

namespace {

// The result another process gets when it tries to lock folder.
Platform::LockResult LockFromAnotherProcess(const std::string& folder)
{
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        _exit(static_cast<int>(Platform::LockSaveFolder(folder, error)));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return Platform::LOCK_FAILED;
    return static_cast<Platform::LockResult>(WEXITSTATUS(status));
}

bool RemoveTree(const std::string& path)
{
    std::error_code error;
    return std::filesystem::remove_all(path, error) > 0 && !error;
}

using TestSupport::HoldsSaveFolder;

// A folder made at path; its place, by which the game names it.
std::string MadePlace(const std::string& path)
{
    return TestSupport::MakeDirs(path) ? Platform::PlaceOf(path) : std::string();
}

// Whether files may be written in folder: it opens for writes, made when
// missing (and locked again when it is the held one's place).
bool OpensForWrites(const std::string& folder) { return Platform::SaveFolderHandle(folder, true).fd >= 0; }

int NoLocks(int, int)
{
    errno = EOPNOTSUPP;
    return -1;
}

} // namespace

// The lock is on the folder itself: files inside it (one named like the
// lock file of earlier builds, another user's, read-only) neither block it
// nor undo it when they go; a folder removed under it is made again and
// locked before the next write.
TEST(SaveFolderLock, TheFolderItselfIsHeldAndARemovedOneIsLockedAgainBeforeAWrite)
{
    TestSupport::ScopedTempDir dir;
    const std::string folder = MadePlace(dir.Path() + "/saves");
    ASSERT_FALSE(folder.empty());
    const std::string old = folder + "/tarnwick.lock";
    ASSERT_TRUE(TestSupport::WriteFileText(old, ""));
    ASSERT_EQ(chmod(old.c_str(), 0444), 0);

    std::string error;
    ASSERT_EQ(Platform::LockSaveFolder(folder, error), Platform::LOCK_TAKEN) << error;
    EXPECT_TRUE(HoldsSaveFolder(folder));
    EXPECT_TRUE(HoldsSaveFolder(dir.Path() + "/./saves/")) << "the same folder, spelt otherwise";
    EXPECT_EQ(LockFromAnotherProcess(folder), Platform::LOCK_IN_USE);
    ASSERT_EQ(unlink(old.c_str()), 0);
    EXPECT_EQ(LockFromAnotherProcess(folder), Platform::LOCK_IN_USE) << "no file inside undoes it";

    ASSERT_TRUE(RemoveTree(folder));
    EXPECT_FALSE(HoldsSaveFolder(folder));
    ASSERT_TRUE(OpensForWrites(folder));
    EXPECT_TRUE(HoldsSaveFolder(folder));
    EXPECT_EQ(LockFromAnotherProcess(folder), Platform::LOCK_IN_USE) << "the folder made again is held";
    EXPECT_TRUE(OpensForWrites(dir.Path() + "/other")) << "any other folder is only made";
    EXPECT_FALSE(HoldsSaveFolder(dir.Path() + "/other"));
}

// Another game that takes the folder made again before this one wrote
// there keeps it: this game's writes there are refused.
TEST(SaveFolderLock, AFolderRemovedAndTakenByAnotherGameIsNotWritten)
{
    TestSupport::ScopedTempDir dir;
    const std::string folder = MadePlace(dir.Path() + "/saves");
    ASSERT_FALSE(folder.empty());
    std::string error;
    ASSERT_EQ(Platform::LockSaveFolder(folder, error), Platform::LOCK_TAKEN) << error;
    ASSERT_TRUE(RemoveTree(folder));
    ASSERT_TRUE(TestSupport::MakeDirs(folder));

    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t other = fork();
    if (other == 0) {
        close(done[1]);
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        char byte = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
        if (write(ready[1], &byte, 1) != 1 || read(done[0], &byte, 1) < 0) _exit(1);
        _exit(0);
    }
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    ASSERT_EQ(taken, 1);
    EXPECT_FALSE(OpensForWrites(folder));
    EXPECT_FALSE(HoldsSaveFolder(folder));
    // Once that game has ended, the folder is this game's again.
    close(done[1]);
    int status = 0;
    waitpid(other, &status, 0);
    EXPECT_TRUE(OpensForWrites(folder));
    EXPECT_TRUE(HoldsSaveFolder(folder));
    for (int fd : {ready[0], ready[1], done[0]}) close(fd);
}

// A file system without locks: the lock is not taken and says why, and the
// folder is still made for writes; a folder another game holds is still
// refused.
TEST(SaveFolderLock, AFileSystemWithoutLocksPlaysOnUnlocked)
{
    TestSupport::ScopedTempDir dir;
    const std::string folder = MadePlace(dir.Path() + "/saves");
    ASSERT_FALSE(folder.empty());
    std::string error;
    EXPECT_EQ(Platform::LockSaveFolder(folder, error, NoLocks), Platform::LOCK_UNSUPPORTED);
    EXPECT_NE(error.find("playing on without the lock"), std::string::npos) << error;
    EXPECT_FALSE(HoldsSaveFolder(folder));
    EXPECT_EQ(LockFromAnotherProcess(folder), Platform::LOCK_TAKEN) << "nothing held";
    ASSERT_TRUE(RemoveTree(folder));
    EXPECT_TRUE(OpensForWrites(folder));

    const std::string missing = dir.Path() + "/missing";
    EXPECT_EQ(Platform::LockSaveFolder(missing, error), Platform::LOCK_FAILED);
    EXPECT_NE(error.find(missing), std::string::npos) << error;
}

// Writes go through the descriptor of the folder held, never its path: a
// folder removed or moved away is made again at the path and locked, every
// time counted; anything else found at the path is refused, left as it is,
// and said in the message's words.
TEST(SaveFolderLock, OnlyTheFolderHeldOrOneMadeAgainInItsPlaceIsWritten)
{
    struct Case {
        const char* what;
        std::function<bool(const std::string& folder, const std::string& other)> replace;
        int error; // 0: the folder is made again
        const char* says; // what the error means, for a message
    } cases[] = {
        {"removed", [](const std::string& folder, const std::string&) { return RemoveTree(folder); }, 0, ""},
        {"moved away",
         [](const std::string& folder, const std::string&) { return rename(folder.c_str(), (folder + ".moved").c_str()) == 0; },
         0, ""},
        {"an empty folder in its place",
         [](const std::string& folder, const std::string&) { return RemoveTree(folder) && TestSupport::MakeDirs(folder); },
         0, ""},
        {"a file in its place",
         [](const std::string& folder, const std::string&) {
             return RemoveTree(folder) && TestSupport::WriteFileText(folder, "a file");
         },
         ENOTDIR, "something that is not a folder stands in the save folder's path"},
        {"a link to another game's folder",
         [](const std::string& folder, const std::string& other) {
             return rename(folder.c_str(), (folder + ".moved").c_str()) == 0 && symlink(other.c_str(), folder.c_str()) == 0;
         },
         EEXIST, "another folder, holding files, has taken the save folder's place"},
        {"another folder holding files",
         [](const std::string& folder, const std::string& other) {
             return RemoveTree(folder) && rename(other.c_str(), folder.c_str()) == 0 &&
                    TestSupport::MakeDirs(other) && TestSupport::WriteFileText(other + "/save_settings.xml", "theirs");
         },
         EEXIST, "another folder, holding files, has taken the save folder's place"},
    };
    for (const Case& c : cases) {
        TestSupport::ScopedTempDir dir;
        const std::string folder = MadePlace(dir.Path() + "/saves");
        const std::string other = dir.Path() + "/other";
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(TestSupport::MakeDirs(other));
        ASSERT_TRUE(TestSupport::WriteFileText(other + "/save_settings.xml", "theirs"));
        std::string error;
        ASSERT_EQ(Platform::LockSaveFolder(folder, error), Platform::LOCK_TAKEN) << error;
        const unsigned generation = Platform::SaveFolderGeneration();

        ASSERT_TRUE(c.replace(folder, other)) << c.what;

        const int fd = Platform::OpenSaveFolder(folder, true);
        const int why = errno;
        if (c.error == 0) {
            ASSERT_GE(fd, 0) << c.what << ": " << std::strerror(why);
            EXPECT_EQ(Platform::SaveFolderGeneration(), generation + 1) << c.what;
            EXPECT_TRUE(HoldsSaveFolder(folder)) << c.what;
            EXPECT_TRUE(Platform::HoldsSaveFolderLock(fd)) << c.what;
            EXPECT_EQ(LockFromAnotherProcess(folder), Platform::LOCK_IN_USE) << c.what;
            EXPECT_TRUE(TestSupport::ListDir(folder).empty()) << c.what;
            close(fd);
            EXPECT_EQ(Platform::SaveFolderGeneration(), generation + 1) << c.what << ": made again once";
        } else {
            EXPECT_LT(fd, 0) << c.what;
            EXPECT_EQ(why, c.error) << c.what << ": " << std::strerror(why);
            EXPECT_EQ(Platform::SaveFolderGeneration(), generation) << c.what;
            EXPECT_FALSE(HoldsSaveFolder(folder)) << c.what;
            EXPECT_FALSE(OpensForWrites(folder)) << c.what;
            EXPECT_EQ(TestSupport::ListDir(other), std::vector<std::string>{"save_settings.xml"}) << c.what;
            EXPECT_EQ(TestSupport::ReadFileText(other + "/save_settings.xml"), "theirs") << c.what;
            EXPECT_EQ(Platform::SaveFolderErrorText(why), c.says) << c.what;
        }
        EXPECT_FALSE(HoldsSaveFolder(other)) << c.what;
    }
}

// The folder held is named by its place alone, fixed when it was locked:
// any other name of it is refused then. The working directory renamed and a
// link to another game's folder put where the relative name leads now: the
// place names no folder, so one is made there and locked, and the other
// game's folder is never opened.
TEST(SaveFolderLock, TheFolderHeldIsNamedByItsPlaceFixedWhenItWasLocked)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs(dir.Path() + "/run/saves"));
    ASSERT_EQ(symlink((dir.Path() + "/run").c_str(), (dir.Path() + "/link").c_str()), 0);
    ASSERT_EQ(chdir((dir.Path() + "/run").c_str()), 0);
    const std::string place = Platform::PlaceOf("saves");
    ASSERT_FALSE(place.empty());
    std::string error;
    for (const std::string& name : {std::string("saves"), std::string("./saves/"), dir.Path() + "/link/saves",
                                    place + "/", place + "/../saves"}) {
        EXPECT_EQ(Platform::LockSaveFolder(name, error), Platform::LOCK_FAILED) << name;
        EXPECT_NE(error.find("is not named by its place " + place), std::string::npos) << name << ": " << error;
        EXPECT_FALSE(HoldsSaveFolder(place)) << name;
    }
    ASSERT_EQ(Platform::LockSaveFolder(place, error), Platform::LOCK_TAKEN) << error;
    const unsigned generation = Platform::SaveFolderGeneration();

    const std::string other = dir.Path() + "/other";
    ASSERT_TRUE(TestSupport::MakeDirs(other));
    ASSERT_TRUE(TestSupport::WriteFileText(other + "/save_settings.xml", "theirs"));
    ASSERT_EQ(rename((dir.Path() + "/run").c_str(), (dir.Path() + "/moved").c_str()), 0);
    ASSERT_EQ(rename("saves", "saves.moved"), 0);
    ASSERT_EQ(symlink(other.c_str(), "saves"), 0);

    const int fd = Platform::OpenSaveFolder(place, true);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_TRUE(Platform::HoldsSaveFolderLock(fd));
    close(fd);
    EXPECT_EQ(Platform::SaveFolderGeneration(), generation + 1);
    EXPECT_TRUE(HoldsSaveFolder(place));
    EXPECT_EQ(LockFromAnotherProcess(place), Platform::LOCK_IN_USE);
    EXPECT_TRUE(TestSupport::ListDir(place).empty());
    EXPECT_EQ(TestSupport::ListDir(other), std::vector<std::string>{"save_settings.xml"});
    EXPECT_EQ(TestSupport::ReadFileText(other + "/save_settings.xml"), "theirs");
}
