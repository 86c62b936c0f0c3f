// The level summary played by the real program: a hero of level 3 fights
// the forest's first level to its end; a star still flying to him as the
// summary opens is gathered behind it and raises him to level 4, whose
// screen (no new gear at that level, so its Back lies at its foot, over the
// summary's buttons) comes over the summary. Its Back is tapped where the
// summary's home button lies under it, then the summary's home button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "GameRun.h"
#include "support/TestSupport.h"

namespace {

using PlayThrough::Find;
using PlayThrough::Lines;

const int FRAME_LIMIT = 4000; // stops a run whose script waits in vain

// Where the level-up screen's Back and the summary's home button both lie
// (both buttons are 136 x 64 about the centres they trace).
const char* const LEVEL_UP_BACK = "levelup button back 512 471";
const char* const SUMMARY_HOME = "summary button home 580 493";
const char* const OVER_BOTH = "546 500";

struct Played {
    TestSupport::ScopedTempDir dir;
    PlayThrough::RunResult result;
    std::string progress; // the saved progress at the end
    std::string before;   // and at the start
};

Played* s_run = nullptr;

// The number `index` words after the prefix of a line ("summary counts 5
// 108 22": index 0 is 5); -1 when the line is not there.
int Word(const Lines& lines, int at, size_t prefixLength, int index)
{
    if (at < 0) return -1;
    const char* text = lines[at].c_str() + prefixLength;
    for (int i = 0; i < index; ++i) {
        text = std::strchr(text, ' ');
        if (!text) return -1;
        ++text;
    }
    return std::atoi(text);
}

// The first line from `from` on that starts with prefix and holds `part`;
// -1 when there is none.
int FindWith(const Lines& lines, const std::string& prefix, const std::string& part, int from)
{
    for (int i = Find(lines, prefix, from); i >= 0; i = Find(lines, prefix, i + 1))
        if (lines[i].find(part) != std::string::npos) return i;
    return -1;
}

// A figure of the hero's saved collection (0 experience, 2 coins, 4 level).
float Saved(const std::string& progress, const char* key)
{
    return std::strtof(PlayThrough::GetSavedKey(progress, "collectible", key).c_str(), nullptr);
}

class SummaryRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_run = new Played();
        const std::string dir = s_run->dir.Path();
        if (!PlayThrough::WritePlayedProgress(dir, "", "")) return;
        std::string progress = TestSupport::ReadFileText(dir + "/saves/save_progress.xml");
        if (!PlayThrough::SetSavedKey(progress, "collectible", "4", "3.0")) return;
        TestSupport::WriteFileText(dir + "/saves/save_progress.xml", progress);
        s_run->before = progress;

        // Out of the village to the forest; there the stick held at the
        // nearest monster whenever the game traces it, and three blows. This
        // stroke and these blows (with the spawned snots too) win the level
        // with 102 experience gathered, short of the 142 level 4 needs, and
        // the last stars still flying to the hero.
        PlayThrough::Steps steps;
        steps.FollowHuntLines(16).OutOfTheVillage();
        for (int at : {3, 7, 14})
            steps.On("play hunt stick", at, "touch 866 515 1").On("play hunt stick", at + 2, "release 866 515 1");
        // The level-up over the summary: its Back, where the summary's home
        // button lies under it.
        const std::string overBoth = OVER_BOTH;
        steps.After("level-up row level 4", 10, "touch " + overBoth + " 2").Then(2, "release " + overBoth + " 2");
        // The summary on top again: its home button, where it traces it.
        steps.TapTraced("summary button home", 40);
        steps.After("play enter village", 20, "exit");
        s_run->result = PlayThrough::RunGame(dir, steps.Text(), FRAME_LIMIT, {});
        s_run->progress = PlayThrough::ReadSave(dir, "progress");
        // TARNWICK_SUMMARY_KEEP=DIR keeps the trace there.
        if (const char* keep = std::getenv("TARNWICK_SUMMARY_KEEP"))
            TestSupport::WriteFileText(std::string(keep) + "/summary.trace",
                                       TestSupport::ReadFileText(dir + "/trace.txt"));
    }
    static void TearDownTestSuite()
    {
        delete s_run;
        s_run = nullptr;
    }

    // The summary's first line; the test stops without one.
    static int Summary()
    {
        const int at = Find(s_run->result.trace, "summary kills ");
        EXPECT_GE(at, 0) << "the level was not won";
        return at;
    }
};

// The summary sums up the win: its counts and its bar are those of the
// moment it opened, and stay so while a star (and the coins) still flying
// to the hero are gathered behind it, even when that star raises a level.
// What he gathered is his all the same: the save holds the new level and
// every coin.
TEST_F(SummaryRun, TheCountsAndTheBarStayAsOfTheWinWhileAStarIsGatheredBehind)
{
    ASSERT_EQ(s_run->result.status, 0);
    const Lines& lines = s_run->result.trace;
    const int summary = Summary();
    ASSERT_GE(summary, 0);
    const int shown = Find(lines, "game screen 5", summary);
    const int late = Find(lines, "play picked xp ", shown);
    ASSERT_GE(late, 0) << "no star was gathered behind the summary";
    EXPECT_GE(Find(lines, "play level-up", late), 0) << "the late star raised a level";

    // What the level gave until the win.
    int kills = 0, stars = 0, allCoins = 0;
    for (int i = Find(lines, "play enter level"); i >= 0 && i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[i];
        if (line.compare(0, 18, "play picked coins ") == 0) allCoins += std::atoi(line.c_str() + 18);
        if (i >= summary) continue;
        if (line.compare(0, 18, "play enemy-killed ") == 0) ++kills;
        if (line.compare(0, 15, "play picked xp ") == 0) stars += std::atoi(line.c_str() + 15);
    }
    EXPECT_GT(Find(lines, "play picked coins ", shown), 0) << "coins gathered behind the summary too";

    // One replay and one set of counts, both as of the win: from the level
    // the hero entered with to where he stood as the summary opened.
    int bars = 0, counts = 0;
    for (int i = summary; i >= 0; i = Find(lines, "summary bar ", i + 1)) bars += i > summary;
    for (int i = summary; i >= 0; i = Find(lines, "summary counts ", i + 1)) counts += i > summary;
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(counts, 1);
    EXPECT_EQ(lines[Find(lines, "summary bar ", summary)], "summary bar 3 0 to 3 " + std::to_string(stars));
    const int shownCounts = Find(lines, "summary counts ", summary);
    EXPECT_EQ(Word(lines, shownCounts, 15, 0), kills) << lines[shownCounts];
    EXPECT_EQ(Word(lines, shownCounts, 15, 1), stars) << lines[shownCounts];

    // Kept: the level the late star brought, and every coin of the level
    // with the place's reward.
    ASSERT_FALSE(s_run->progress.empty());
    EXPECT_FLOAT_EQ(Saved(s_run->progress, "4"), 4.0f);
    const int reward = std::atoi(lines[summary].c_str() + lines[summary].find(" +") + 2);
    EXPECT_FLOAT_EQ(Saved(s_run->progress, "2"), Saved(s_run->before, "2") + allCoins + reward);
}

// The level-up screen over the summary takes the touches alone: a tap on its
// Back where the summary's home button lies closes the level-up and leaves
// the hero in the level, under the summary again; its home button then
// takes him home.
TEST_F(SummaryRun, ALevelUpsBackOverTheSummaryKeepsTheHeroInTheLevel)
{
    ASSERT_EQ(s_run->result.status, 0);
    const Lines& lines = s_run->result.trace;
    const int summary = Summary();
    ASSERT_GE(summary, 0);
    EXPECT_EQ(Find(lines, SUMMARY_HOME, summary), Find(lines, "summary button home", summary))
        << "the home button lies where the script taps";
    const int levelUp = Find(lines, "levelup button back ", summary);
    ASSERT_GE(levelUp, 0) << "no level-up came over the summary";
    EXPECT_EQ(lines[levelUp], LEVEL_UP_BACK) << "the level-up's Back lies over the summary's home button";
    EXPECT_EQ(Find(lines, "level-up item", summary), -1) << "a level-up without gear";
    const int covered = Find(lines, "game screen 7", levelUp);
    ASSERT_GE(covered, 0);
    const int shown = Find(lines, "game screen 5", summary);
    EXPECT_GE(shown, 0);
    EXPECT_LT(shown, covered) << "the summary was up before the level-up came";

    const int tap = FindWith(lines, "event screen release ", std::string(" ") + OVER_BOTH + " ", covered);
    ASSERT_GE(tap, 0) << "the level-up's Back was not tapped";
    const int again = Find(lines, "game screen ", tap);
    ASSERT_GE(again, 0);
    EXPECT_EQ(lines[again], "game screen 5") << "the level-up closed over the summary, which stays";
    const int home = Find(lines, "play enter village", tap);
    ASSERT_GE(home, 0) << "the summary's home button took the hero home";
    const int secondTap = FindWith(lines, "event screen release ", " 580 493 ", again);
    ASSERT_GE(secondTap, 0);
    EXPECT_LT(secondTap, home) << "home only by the summary's own button";
    EXPECT_EQ(Find(lines, "play leave", tap), Find(lines, "play leave", secondTap))
        << "the hero left the level only after the summary's own button";
}

} // namespace
