// Two things a new player meets, played by the real program: the troll's
// free coins, which sound as money in the village like every other gain;
// and the clock and the weather feed the tutorial's end hands back, which a
// game killed just after it (before any later save of the settings) keeps
// at its next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>

#include "GameRun.h"
#include "VillageRoutes.h"
#include "support/TestSupport.h"
#include "support/TutorialScript.h"

namespace {

using PlayThrough::Find;
using PlayThrough::FindExact;
using PlayThrough::Lines;

// From the village's spawn point along the road and down to the troll (the
// road the screen layout runs take), his attack button while he talks, and
// on his screen the Facebook offer; then back in the village, the daily
// quests, and the end.
std::string TrollScript()
{
    PlayThrough::Steps steps;
    PlayThrough::ToTheTroll(steps);
    steps.TapTraced("freecash button facebook", 40);
    steps.Then(30, "key back");
    // The daily quests cover the village, which saves the progress.
    steps.TapTraced("play hud button daily", 20);
    steps.After("game screen 21", 20, "exit");
    return steps.Text();
}

TEST(NewGameRun, TheTrollsFreeCoinsSoundAsMoneyInTheVillage)
{
    TestSupport::ScopedTempDir dir;
    // The tutorial done and the old hag announced: no notice on the way.
    const std::string saved = dir.Path() + "/saves/save_progress.xml";
    ASSERT_TRUE(TestSupport::WriteTutorialDoneProgress(dir.Path() + "/saves"));
    std::string start = TestSupport::ReadFileText(saved);
    ASSERT_TRUE(PlayThrough::SetSavedKey(start, "/progress", "oldhag", "true"));
    ASSERT_TRUE(TestSupport::WriteFileText(saved, start));
    const float coins = std::stof(PlayThrough::GetSavedKey(start, "collectible", "2"));
    const PlayThrough::RunResult run = PlayThrough::RunScripted(dir.Path(), TrollScript(), {});
    ASSERT_EQ(run.status, 0);
    const Lines& lines = run.trace;
    const int screen = Find(lines, "game screen 14");
    ASSERT_GE(screen, 0) << "the troll's screen opened";
    // The screen traces its buttons as it opens.
    const int button = Find(lines, "freecash button facebook");
    ASSERT_GE(button, 0);
    const int tap = Find(lines, "event screen touch", std::max(button, screen));
    ASSERT_GT(tap, screen);
    const int money = Find(lines, "sound effect SFX_COMMON_MONEY");
    EXPECT_GT(money, tap) << "the coins sound as money, and nothing sounded so before";
    EXPECT_LT(money, FindExact(lines, "game screen 1", tap)) << "before the screen closes";

    const std::string progress = PlayThrough::ReadSave(dir.Path(), "progress");
    EXPECT_EQ(std::stof(PlayThrough::GetSavedKey(progress, "collectible", "2")), coins + 100.0f) << "the offer's coins";
}

// The whole tutorial on a fresh save to the world map's GO; once the first
// adventure shows, the program is killed. The next start comes to the
// village and ends in order, saving the settings.
TEST(NewGameRun, AGameKilledJustAfterTheTutorialKeepsTheClockAndTheWeatherFeed)
{
    TestSupport::ScopedTempDir dir;
    TestSupport::RunScript tutorial;
    TestSupport::TutorialScript::Append(tutorial, false);
    ASSERT_TRUE(TestSupport::MakeDirs(dir.Path() + "/saves"));
    const pid_t pid = PlayThrough::StartScripted(dir.Path(), tutorial.Text(), {});
    ASSERT_GT(pid, 0);
    bool killed = false;
    TestSupport::WaitProgram(
        pid, 900000,
        [&]() {
            if (killed || Find(TestSupport::ReadFileLines(dir.Path() + "/trace.txt"), "play enter level") < 0) return;
            kill(pid, SIGKILL);
            killed = true;
        },
        50);
    ASSERT_TRUE(killed) << "the tutorial did not lead into the first adventure";
    const std::string progress = PlayThrough::ReadSave(dir.Path(), "progress");
    ASSERT_EQ(PlayThrough::GetSavedKey(progress, "tutorial", "complete"), "true") << "the tutorial's end was saved";

    const PlayThrough::RunResult next =
        PlayThrough::RunScripted(dir.Path(), "after \"play enter village\" 40 exit\n", {});
    ASSERT_EQ(next.status, 0);
    const std::string settings = PlayThrough::ReadSave(dir.Path(), "settings");
    EXPECT_EQ(PlayThrough::GetSavedKey(settings, "/settings", "daylightMode"), "0") << settings;
    EXPECT_EQ(PlayThrough::GetSavedKey(settings, "/settings", "weatherMode"), "0") << settings;
}

} // namespace
