// A level won by the real program while its save folder is full: a small
// tmpfs is the save folder, filled up at the level's first kill, so the
// saves from there to the level's end fail as on a full disk. The player
// is told once that his progress cannot be saved, and that the disk is
// full; once room is made the saves it still owed are written, by their own
// retry within seconds (a game killed then keeps them) or when the game
// ends in order (SIGTERM, as a closed window or Ctrl-C; or the quit
// dialog), and the next start holds the level's reward. A save that first
// fails as the game ends is tried again there and said.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "GameRun.h"
#include "support/FullFolder.h"
#include "support/ProgramShots.h"
#include "support/TestSupport.h"

namespace {

using PlayThrough::Find;
using PlayThrough::Lines;

const int FRAMES = 6000; // stops a run whose script waits in vain

// Into the first level; there every half second a nudge of the stick at
// the nearest monster and three blows, to the level's summary.
PlayThrough::Steps FightToTheSummary()
{
    PlayThrough::Steps steps;
    steps.IntoTheFirstLevel();
    steps.Whenever("play hunt stick").Then(0, "touch 130 515 0").Then(1, "move @ 0").Then(4, "release @ 0");
    for (int tap = 0; tap < 3; ++tap) steps.Tap(2, 866, 515, 0);
    return steps;
}

// A value of the saved progress, enciphered or plain as the test wrote it:
// `key` among the keys of the node `node`; -1 without one.
float Saved(const std::string& dir, const std::string& node, const std::string& key)
{
    std::string progress = PlayThrough::ReadSave(dir, "progress");
    if (progress.empty()) progress = TestSupport::ReadFileText(dir + "/saves/save_progress.xml");
    const std::string value = PlayThrough::GetSavedKey(progress, node, key);
    return value.empty() ? -1.0f : std::strtof(value.c_str(), nullptr);
}

// The number after `word` in a line; -1 without one.
int NumberAfter(const std::string& line, const std::string& word)
{
    const size_t at = line.find(word);
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + word.size());
}

struct Played {
    float coins = -1;   // the saved progress before the run
    float kills = -1;
    int status = -1;
    bool freed = false; // room was made
    Lines trace;
    Lines again;        // the next start's trace
};

// How the run ends once room is made.
enum RunEnd {
    BY_ITS_SCRIPT,
    BY_SIGTERM, // at once, in order
    BY_SIGKILL, // outright, once the retry wrote what was owed or 10 s passed
};

// Plays the script in dir on its save folder (a small file system), full
// from the level's first kill until the trace holds a line starting with
// freeAt and `linesAfter` lines after it; then room is made, and the run
// ends as `end` says. Then the game is started again, up to the village.
Played PlayOnAFullFolder(const std::string& dir, const std::string& script, const std::string& freeAt, int linesAfter,
                         RunEnd end)
{
    Played played;
    const std::string saves = dir + "/saves";
    if (!PlayThrough::WritePinnedMapProgress(saves)) return played;
    played.coins = Saved(dir, "collectible", "2");
    played.kills = Saved(dir, "/progress", "total-kills");

    const std::string filler = saves + "/filler";
    const std::string trace = dir + "/trace.txt";
    const pid_t pid = PlayThrough::StartGame(dir, script, FRAMES, {{"save_notice", 25, "saves failing"}});
    if (pid <= 0) return played;
    bool filled = false;
    bool killed = false;
    int freedAt = -1; // the trace's length when room was made
    std::chrono::steady_clock::time_point freedTime;
    const TestSupport::ProgramEnd ended = TestSupport::WaitProgram(
        pid, 0,
        [&] {
            if (killed) return;
            const Lines lines = TestSupport::ReadFileLines(trace);
            if (played.freed) {
                if (end == BY_SIGKILL && (Find(lines, "saves kept again", freedAt) >= 0 ||
                                          std::chrono::steady_clock::now() - freedTime > std::chrono::seconds(10))) {
                    kill(pid, SIGKILL);
                    killed = true;
                }
                return;
            }
            if (!filled && Find(lines, "play enemy-killed") >= 0) filled = TestSupport::FillFileSystem(filler);
            const int at = Find(lines, freeAt);
            if (filled && at >= 0 && static_cast<int>(lines.size()) > at + linesAfter) {
                played.freed = unlink(filler.c_str()) == 0;
                freedAt = static_cast<int>(lines.size());
                freedTime = std::chrono::steady_clock::now();
                if (end == BY_SIGTERM) {
                    kill(pid, SIGTERM);
                    killed = true;
                }
            }
        },
        100);
    played.status = ended.how == TestSupport::ProgramEnd::EXITED ? ended.code : -1;
    played.trace = TestSupport::ReadFileLines(trace);
    // The moment of the fill varies with the machine, so the picture of the
    // notice is kept to be looked at (TARNWICK_SAVES_KEEP=DIR), not compared.
    if (const char* keep = std::getenv("TARNWICK_SAVES_KEEP")) {
        TestSupport::WriteFileText(std::string(keep) + "/save_notice.ppm",
                                   TestSupport::ReadFileText(dir + "/save_notice.ppm"));
        TestSupport::WriteFileText(std::string(keep) + "/full.trace", TestSupport::ReadFileText(trace));
    }
    played.again = PlayThrough::RunGame(dir, "after \"play enter village\" 40 exit\n", 0, {}).trace;
    return played;
}

// What the player was told while the folder was full, and what the next
// start holds: the level's kills and at least its reward in coins.
void ExpectTheLevelKept(const std::string& dir, const Played& played)
{
    const Lines& lines = played.trace;
    const int kill = Find(lines, "play enemy-killed");
    const int summary = Find(lines, "summary kills");
    ASSERT_GE(summary, 0) << "the level was not won";
    // Told once, between the kill and the summary, while nothing was kept,
    // and why.
    const int failing = Find(lines, "saves failing");
    EXPECT_GT(failing, kill);
    EXPECT_LT(failing, summary);
    ASSERT_GE(failing, 0);
    EXPECT_EQ(lines[failing], "saves failing IDS_SAVE_FAILED_NO_ROOM");
    EXPECT_LT(Find(lines, "saves failing", failing + 1), 0) << "one notice for the whole spell";
    PngTestIo::Image shot;
    EXPECT_TRUE(TestSupport::ReadShot(dir + "/save_notice.ppm", shot));

    EXPECT_GE(Find(played.again, "play enter village"), 0);
    EXPECT_LT(Find(played.again, "saves failing"), 0);
    int killed = 0;
    for (int at = kill; at >= 0 && at < summary; at = Find(lines, "play enemy-killed", at + 1)) ++killed;
    EXPECT_EQ(Saved(dir, "/progress", "total-kills"), played.kills + killed);
    const int reward = NumberAfter(lines[summary], " reward +");
    ASSERT_GT(reward, 0) << lines[summary];
    EXPECT_GE(Saved(dir, "collectible", "2"), played.coins + reward);
    EXPECT_NE(access((dir + "/saves/save_progress.xml.bad").c_str(), F_OK), 0);
}

} // namespace

// Room made on the summary, then the game ended by SIGTERM: what the
// level's end could not save is written at the orderly end.
TEST(SavesFullFolderRun, ALevelsRewardOwedWhileTheFolderIsFullIsKeptWhenASignalEndsTheGame)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs(dir.Path() + "/saves"));
    const TestSupport::SmallFileSystem small(dir.Path() + "/saves", "256k");
    if (!small.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here: " << small.Error();
    // The summary's buttons are traced as it opens, after the level's end
    // was saved.
    const Played played =
        PlayOnAFullFolder(dir.Path(), FightToTheSummary().Text(), "summary button home", 4, BY_SIGTERM);
    ASSERT_TRUE(played.freed) << "the run did not reach its summary";
    EXPECT_EQ(played.status, 0);
    EXPECT_GE(Find(played.trace, "signal"), 0);
    // The retry may have come first.
    EXPECT_TRUE(Find(played.trace, "saves owed kept at the end") >= 0 || Find(played.trace, "saves kept again") >= 0);
    EXPECT_LT(Find(played.trace, "saves owed lost at the end"), 0);
    ExpectTheLevelKept(dir.Path(), played);
}

// Room made on the summary, then nothing more from the player, and the
// game killed outright a few seconds later (as the system, a crash or a
// power cut would): what was owed was written by its own retry meanwhile.
TEST(SavesFullFolderRun, ALevelsRewardOwedWhileTheFolderIsFullIsKeptWhenTheGameIsKilledSoonAfterRoomIsMade)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs(dir.Path() + "/saves"));
    const TestSupport::SmallFileSystem small(dir.Path() + "/saves", "256k");
    if (!small.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here: " << small.Error();
    const Played played =
        PlayOnAFullFolder(dir.Path(), FightToTheSummary().Text(), "summary button home", 4, BY_SIGKILL);
    ASSERT_TRUE(played.freed) << "the run did not reach its summary";
    EXPECT_GE(Find(played.trace, "saves kept again"), 0);
    EXPECT_LT(Find(played.trace, "signal"), 0) << "killed, not ended in order";
    ExpectTheLevelKept(dir.Path(), played);
}

// The folder fills up in the village just before the game is ended in
// order: the screens' last saves fail there, nothing having been owed
// before. They are tried once more, and the end says they were lost, and
// why.
TEST(SavesFullFolderRun, ASaveThatFirstFailsAsTheGameEndsIsTriedAgainAndSaid)
{
    TestSupport::ScopedTempDir dir;
    const std::string saves = dir.Path() + "/saves";
    ASSERT_TRUE(TestSupport::MakeDirs(saves));
    const TestSupport::SmallFileSystem small(saves, "256k");
    if (!small.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here: " << small.Error();
    ASSERT_TRUE(PlayThrough::WritePinnedMapProgress(saves));
    const std::string trace = dir.Path() + "/trace.txt";
    const pid_t pid = PlayThrough::StartGame(dir.Path(), "# waits in the village\n", FRAMES, {});
    ASSERT_GT(pid, 0);
    bool ended = false;
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(
        pid, 0,
        [&] {
            if (ended) return;
            const Lines lines = TestSupport::ReadFileLines(trace);
            const int village = Find(lines, "play enter village");
            if (village < 0 || static_cast<int>(lines.size()) < village + 40) return;
            EXPECT_LT(Find(lines, "saves failing"), 0) << "nothing failed before the end";
            ASSERT_TRUE(TestSupport::FillFileSystem(saves + "/filler"));
            kill(pid, SIGTERM);
            ended = true;
        },
        100);
    ASSERT_TRUE(ended) << "the run did not reach the village";
    EXPECT_EQ(end.how, TestSupport::ProgramEnd::EXITED);
    EXPECT_EQ(end.code, 0);
    const Lines lines = TestSupport::ReadFileLines(trace);
    EXPECT_GE(Find(lines, "saves owed lost at the end"), 0);
    EXPECT_GE(Find(lines, "notice progress could not be saved: the disk is full"), 0);
}

// Home from the summary while the folder is still full, room made while
// the quit dialog is open, and its Yes: the quit's saves write what the
// level's end and the way home could not.
TEST(SavesFullFolderRun, ALevelsRewardOwedWhileTheFolderIsFullIsKeptByTheQuitDialog)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs(dir.Path() + "/saves"));
    const TestSupport::SmallFileSystem small(dir.Path() + "/saves", "256k");
    if (!small.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here: " << small.Error();
    PlayThrough::Steps steps = FightToTheSummary();
    steps.TapTraced("summary button home", 40);
    // A notice the village may open (a new townsperson) is closed first.
    steps.On("game screen 18", 10, "key back");
    steps.After("play enter village", 120, "key back");
    steps.TapTraced("quit open yes", 200);
    const Played played = PlayOnAFullFolder(dir.Path(), steps.Text(), "quit open yes", 0, BY_ITS_SCRIPT);
    ASSERT_TRUE(played.freed) << "the run did not reach the quit dialog";
    EXPECT_EQ(played.status, 0);
    const int quit = Find(played.trace, "quit saved");
    ASSERT_GE(quit, 0);
    EXPECT_GT(quit, Find(played.trace, "play enter village"));
    ExpectTheLevelKept(dir.Path(), played);
}
