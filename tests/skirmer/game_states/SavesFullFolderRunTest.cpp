// A level won by the real program while its save folder is full: a small
// tmpfs is the save folder, filled up at the level's first kill, so the
// saves from there to the level's end fail as on a full disk. The player
// is told once that his progress cannot be saved; once room is made and the
// game ends in order (SIGTERM, as a closed window or Ctrl-C), the saves it
// still owed are written, and the next start holds the level's reward.
#include <gtest/gtest.h>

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
// the nearest monster and three blows, to the level's summary, where the
// run waits to be ended.
std::string FightToTheSummary()
{
    PlayThrough::Steps steps;
    steps.IntoTheFirstLevel();
    steps.Whenever("play hunt stick").Then(0, "touch 130 515 0").Then(1, "move @ 0").Then(4, "release @ 0");
    for (int tap = 0; tap < 3; ++tap) steps.Tap(2, 866, 515, 0);
    return steps.Text();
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

} // namespace

TEST(SavesFullFolderRun, ALevelsRewardSavedWhileTheFolderIsFullIsOwedAndKeptAtAnOrderlyEnd)
{
    TestSupport::ScopedTempDir dir;
    const std::string saves = dir.Path() + "/saves";
    ASSERT_TRUE(TestSupport::MakeDirs(saves));
    const TestSupport::SmallFileSystem small(saves, "256k");
    if (!small.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here: " << small.Error();
    ASSERT_TRUE(PlayThrough::WritePinnedMapProgress(saves));
    const float coins = Saved(dir.Path(), "collectible", "2");
    const float kills = Saved(dir.Path(), "/progress", "total-kills");
    ASSERT_GE(coins, 0.0f);
    ASSERT_GE(kills, 0.0f);

    // The folder fills at the first kill and has room again once the
    // summary shows; then the run is ended as a player closes the game.
    const std::string filler = saves + "/filler";
    const std::string trace = dir.Path() + "/trace.txt";
    const pid_t pid = PlayThrough::StartGame(dir.Path(), FightToTheSummary(), FRAMES,
                                             {{"save_notice", 25, "saves failing"}});
    ASSERT_GT(pid, 0);
    bool filled = false, freed = false;
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(
        pid, 0,
        [&] {
            if (freed) return;
            const Lines lines = TestSupport::ReadFileLines(trace);
            if (!filled && Find(lines, "play enemy-killed") >= 0) {
                filled = true;
                EXPECT_TRUE(TestSupport::FillFileSystem(filler));
            }
            // The summary's buttons are traced as it opens, after the level's
            // end was saved; a moment later the folder has room again.
            const int summary = Find(lines, "summary button home");
            if (filled && summary >= 0 && static_cast<int>(lines.size()) > summary + 4) {
                freed = true;
                EXPECT_EQ(unlink(filler.c_str()), 0);
                kill(pid, SIGTERM);
            }
        },
        100);
    ASSERT_EQ(end.how, TestSupport::ProgramEnd::EXITED);
    EXPECT_EQ(end.code, 0);
    const Lines lines = TestSupport::ReadFileLines(trace);
    ASSERT_TRUE(freed) << "the run did not reach its summary";
    const int kill = Find(lines, "play enemy-killed");
    const int summary = Find(lines, "summary kills");
    ASSERT_GE(summary, 0);

    // Told once, between the kill and the summary; nothing was kept then.
    const int failing = Find(lines, "saves failing");
    EXPECT_GT(failing, kill);
    EXPECT_LT(failing, summary);
    EXPECT_LT(Find(lines, "saves failing", failing + 1), 0) << "one notice for the whole spell";
    // The moment of the fill varies with the machine, so the picture of the
    // notice is kept to be looked at (TARNWICK_SAVES_KEEP=DIR), not compared.
    PngTestIo::Image shot;
    EXPECT_TRUE(TestSupport::ReadShot(dir.Path() + "/save_notice.ppm", shot));
    if (const char* keep = std::getenv("TARNWICK_SAVES_KEEP")) {
        TestSupport::WriteFileText(std::string(keep) + "/save_notice.ppm",
                                   TestSupport::ReadFileText(dir.Path() + "/save_notice.ppm"));
        TestSupport::WriteFileText(std::string(keep) + "/full.trace", TestSupport::ReadFileText(trace));
    }
    EXPECT_GE(Find(lines, "signal"), 0);
    EXPECT_GE(Find(lines, "saves owed kept at the end"), 0);

    // The next start holds the level: its kills and its reward.
    const PlayThrough::RunResult again = PlayThrough::RunGame(dir.Path(), "after \"play enter village\" 40 exit\n", 0, {});
    EXPECT_EQ(again.status, 0);
    EXPECT_LT(Find(again.trace, "saves failing"), 0);
    int killed = 0;
    for (int at = kill; at >= 0 && at < summary; at = Find(lines, "play enemy-killed", at + 1)) ++killed;
    EXPECT_EQ(Saved(dir.Path(), "/progress", "total-kills"), kills + killed);
    const int reward = NumberAfter(lines[summary], " reward +");
    ASSERT_GT(reward, 0) << lines[summary];
    EXPECT_GE(Saved(dir.Path(), "collectible", "2"), coins + reward);
    EXPECT_NE(access((saves + "/save_progress.xml.bad").c_str(), F_OK), 0);
}
