// The save folder taken from under a running game, by the real program: the
// folder removed, moved away or replaced by a file while the hero stands in
// the village with 2500 coins, then a save of the settings alone (the pause
// menu closed) and the game killed outright. The folder made again holds
// every branch, so the next start loads what the game showed. A link to
// another game's folder put in the folder's place gets nothing, not even
// the saves of the game's orderly end.
#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "GameRun.h"
#include "support/TestSupport.h"

namespace {

using PlayThrough::Find;
using PlayThrough::Lines;

const int FRAMES = 6000; // stops a run whose script waits in vain
const float COINS = 2500;

bool RemoveTree(const std::string& path) { return TestSupport::RunProgram({"/bin/rm", "-rf", path}) == 0; }

// The played progress in saveDir, with COINS coins.
bool WriteProgressWithCoins(const std::string& saveDir)
{
    if (!PlayThrough::WritePinnedMapProgress(saveDir)) return false;
    std::string progress = TestSupport::ReadFileText(saveDir + "/save_progress.xml");
    return PlayThrough::SetSavedKey(progress, "collectible", "2", "2500.000000") &&
           TestSupport::WriteFileText(saveDir + "/save_progress.xml", progress);
}

// In the village, the pause menu opened and closed again: the settings are
// saved, nothing else. A notice the village may open is closed first.
std::string PauseAndClose()
{
    PlayThrough::Steps steps;
    steps.On("game screen 18", 10, "key back");
    steps.TapTraced("play hud button pause", 300);
    steps.After("pause tab", 20, "key back");
    return steps.Text();
}

// The game started in the working directory dir/run on the relative save
// folder "saves", with its script and trace in dir, as PlayThrough::StartGame
// starts it.
pid_t StartInRun(const std::string& dir)
{
    const std::string script = dir + "/script.txt";
    if (!TestSupport::WriteFileText(script, PauseAndClose())) return -1;
    TestSupport::ProgramLaunch launch;
    launch.args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", std::to_string(FRAMES),
                   "--frame-ms", "25", "--script", script, "--trace", dir + "/trace.txt", "--save-dir", "saves",
                   "--seed", "7"};
    launch.env = {"TZ=" + PlayThrough::AfternoonZone()};
    launch.directory = dir + "/run";
    return TestSupport::StartProgram(launch);
}

// Whether another process holds the lock of the folder at path.
bool LockedByAnother(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd); // a lock taken here goes with it
    return locked;
}

// Starts the game (on dir/saves with the pause menu's script, unless start
// is given); once the village shows, calls taken (the folder is taken from
// under the game), and once the pause menu has closed, saved; when saved
// returns true the game is killed outright (with `orderly`, ended by
// SIGTERM). The trace's lines.
Lines PlayWhileTheFolderIsTaken(const std::string& dir, const std::function<bool()>& taken,
                                const std::function<bool(const Lines&)>& saved, bool orderly,
                                const std::function<pid_t()>& start = {})
{
    const std::string trace = dir + "/trace.txt";
    const pid_t pid = start ? start() : PlayThrough::StartGame(dir, PauseAndClose(), FRAMES, {});
    if (pid <= 0) return Lines();
    bool done = false, ended = false;
    TestSupport::WaitProgram(
        pid, 0,
        [&] {
            if (ended) return;
            const Lines lines = TestSupport::ReadFileLines(trace);
            if (!done && Find(lines, "play enter village") >= 0) {
                EXPECT_TRUE(taken());
                done = true;
            }
            const int pause = Find(lines, "pause tab");
            if (pause < 0 || Find(lines, "game screen 1", pause) < 0 || !saved(lines)) return;
            kill(pid, orderly ? SIGTERM : SIGKILL);
            ended = true;
        },
        100);
    EXPECT_TRUE(ended) << "the pause menu did not close";
    return TestSupport::ReadFileLines(trace);
}

// The coins of the progress saved in dir/saves; -1 without them.
float SavedCoins(const std::string& dir)
{
    std::string progress = PlayThrough::ReadSave(dir, "progress");
    if (progress.empty()) progress = TestSupport::ReadFileText(dir + "/saves/save_progress.xml");
    const std::string coins = PlayThrough::GetSavedKey(progress, "collectible", "2");
    return coins.empty() ? -1.0f : std::strtof(coins.c_str(), nullptr);
}

} // namespace

// Removed, moved away or replaced by a file (then taken away again): the
// folder the game makes at the path holds every branch after one save of
// the settings, and the next start is the game the player left.
TEST(SaveFolderSwapRun, AFolderRemovedMovedOrReplacedByAFileIsMadeAgainWithEveryBranch)
{
    struct Case {
        const char* what;
        std::function<bool(const std::string& saves)> take;
        bool replacedByAFile;
    } cases[] = {
        {"removed", [](const std::string& saves) { return RemoveTree(saves); }, false},
        {"moved away", [](const std::string& saves) { return rename(saves.c_str(), (saves + ".moved").c_str()) == 0; },
         false},
        {"replaced by a file",
         [](const std::string& saves) { return RemoveTree(saves) && TestSupport::WriteFileText(saves, "a file"); },
         true},
    };
    for (const Case& c : cases) {
        TestSupport::ScopedTempDir dir;
        const std::string saves = dir.Path() + "/saves";
        ASSERT_TRUE(WriteProgressWithCoins(saves)) << c.what;
        std::chrono::steady_clock::time_point freed;
        bool fileRemoved = false;
        const Lines trace = PlayWhileTheFolderIsTaken(
            dir.Path(), [&] { return c.take(saves); },
            [&](const Lines& lines) {
                if (!c.replacedByAFile) return true;
                // The settings' save failed; the file goes, and the game's
                // own retry writes what is owed (or 10 s pass).
                if (!fileRemoved) {
                    EXPECT_GE(Find(lines, "saves failing IDS_SAVE_FAILED_FOLDER_TAKEN"), 0) << c.what;
                    fileRemoved = unlink(saves.c_str()) == 0;
                    freed = std::chrono::steady_clock::now();
                    return false;
                }
                return Find(lines, "saves kept again") >= 0 ||
                       std::chrono::steady_clock::now() - freed > std::chrono::seconds(10);
            },
            false);
        ASSERT_GE(Find(trace, "play enter village"), 0) << c.what;
        EXPECT_EQ(TestSupport::ListDir(saves),
                  (std::vector<std::string>{"save_gifts.xml", "save_missions.xml", "save_progress.xml",
                                            "save_settings.xml"}))
            << c.what;
        EXPECT_EQ(SavedCoins(dir.Path()), COINS) << c.what;

        const PlayThrough::RunResult again =
            PlayThrough::RunGame(dir.Path(), "after \"play enter village\" 40 exit\n", 0, {});
        EXPECT_EQ(again.status, 0) << c.what;
        EXPECT_GE(Find(again.trace, "play enter village"), 0) << c.what;
        EXPECT_LT(Find(again.trace, "tutorial enter"), 0) << c.what << ": a new game";
        EXPECT_EQ(SavedCoins(dir.Path()), COINS) << c.what;
    }
}

// The folder's path swapped for a link to another game's folder (this
// game's own moved aside): nothing of this game goes there, neither the
// settings of the pause menu nor the last saves of its orderly end, which
// says why they were not kept.
TEST(SaveFolderSwapRun, APathSwappedForALinkToAnotherGamesFolderLeavesThatFolderAlone)
{
    TestSupport::ScopedTempDir dir;
    const std::string saves = dir.Path() + "/saves";
    const std::string other = dir.Path() + "/other";
    ASSERT_TRUE(WriteProgressWithCoins(saves));
    ASSERT_TRUE(PlayThrough::WritePinnedMapProgress(other));
    ASSERT_TRUE(TestSupport::WriteFileText(other + "/save_settings.xml", "another game's settings"));
    const std::vector<std::string> names = TestSupport::ListDir(other);
    std::vector<std::string> contents;
    for (const std::string& name : names) contents.push_back(TestSupport::ReadFileText(other + "/" + name));

    const Lines trace = PlayWhileTheFolderIsTaken(
        dir.Path(),
        [&] {
            return rename(saves.c_str(), (saves + ".moved").c_str()) == 0 && symlink(other.c_str(), saves.c_str()) == 0;
        },
        [](const Lines&) { return true; }, true);
    ASSERT_GE(Find(trace, "play enter village"), 0);
    EXPECT_GE(Find(trace, "saves failing IDS_SAVE_FAILED_FOLDER_TAKEN"), 0);
    EXPECT_GE(Find(trace, "saves owed lost at the end"), 0);
    EXPECT_GE(Find(trace, "notice progress could not be saved: another folder, holding files, has taken the save "
                          "folder's place"),
              0);
    EXPECT_EQ(TestSupport::ListDir(other), names);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(TestSupport::ReadFileText(other + "/" + names[i]), contents[i]) << names[i];
}

// The game started on a relative save folder, and the working directory
// renamed under it: the folder is where the game started, however the name
// reads now. A link to another game's folder put where the relative name
// leads now gets nothing; the folder made again where the game started is
// locked and holds every branch after one save of the settings.
TEST(SaveFolderSwapRun, ARenamedWorkingDirectoryLeavesTheSaveFolderWhereTheGameStarted)
{
    TestSupport::ScopedTempDir dir;
    const std::string run = dir.Path() + "/run";
    const std::string moved = dir.Path() + "/moved";
    const std::string other = dir.Path() + "/other";
    ASSERT_TRUE(WriteProgressWithCoins(run + "/saves"));
    const std::string place = std::filesystem::canonical(run).string() + "/saves";
    ASSERT_TRUE(PlayThrough::WritePinnedMapProgress(other));
    ASSERT_TRUE(TestSupport::WriteFileText(other + "/save_settings.xml", "another game's settings"));
    const std::vector<std::string> names = TestSupport::ListDir(other);
    std::vector<std::string> contents;
    for (const std::string& name : names) contents.push_back(TestSupport::ReadFileText(other + "/" + name));

    bool locked = false;
    const Lines trace = PlayWhileTheFolderIsTaken(
        dir.Path(),
        [&] {
            return rename(run.c_str(), moved.c_str()) == 0 &&
                   rename((moved + "/saves").c_str(), (moved + "/saves.moved").c_str()) == 0 &&
                   symlink(other.c_str(), (moved + "/saves").c_str()) == 0;
        },
        [&](const Lines&) {
            if (TestSupport::ListDir(place).size() < 4) return false;
            locked = LockedByAnother(place);
            return true;
        },
        false, [&] { return StartInRun(dir.Path()); });
    ASSERT_GE(Find(trace, "play enter village"), 0);
    EXPECT_TRUE(locked) << "the folder made again is the game's";
    EXPECT_EQ(TestSupport::ListDir(place), (std::vector<std::string>{"save_gifts.xml", "save_missions.xml",
                                                                     "save_progress.xml", "save_settings.xml"}));
    EXPECT_EQ(SavedCoins(run), COINS);
    EXPECT_EQ(TestSupport::ListDir(other), names);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(TestSupport::ReadFileText(other + "/" + names[i]), contents[i]) << names[i];
}
