// The quest rows as the real program shows them at 1024 x 600, and the
// captain's rank. Three saves hold the captain's quests in turn (three,
// three, the last two) and three daily quests each, so that between them
// every quest and daily quest of the content is shown with its counter: the
// daily challenges and the pause menu's quests tab are opened by their
// buttons and read back against goldens under tests/skirmer/game_states/data
// (TARNWICK_UPDATE_GOLDEN=1 rewrites them, to be looked at before they are
// committed). A fourth save has every quest of the captain done, the last
// set not yet counted: his screen opened twice raises the rank and pays its
// gems once, and the program started again on what it saved lists the set
// still, read back against its golden, and gives no rank for it. A save of
// an earlier version, which let that set go, gets it back without a rank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GameRun.h"
#include "SavedMissions.h"
#include "support/ProgramShots.h"
#include "support/TestSupport.h"

using namespace PlayThrough;

namespace {

// Frames a screen is given to slide in and settle before its picture; the
// pause menu's tab column takes longest, five quarters of a second.
const int SETTLE = 40;
const int PAUSE_SETTLE = 60;
const int PAGE_SETTLE = 30;

// The captain's quests of the content, in their file's order. A mission
// without saved keys is active.
const char* const QUESTS[] = {"q_bears",  "q_coins", "q_herbalist",  "q_potion",
                              "q_chests", "q_combo", "q_rats_night", "q_no_hit"};

struct Set {
    const char* name;
    std::vector<const char*> quests;
    std::vector<const char*> dailies; // three, kept as today's set
};
const Set SETS[] = {
    {"1", {"q_bears", "q_coins", "q_herbalist"}, {"dq_kill_monsters", "dq_collect_xp", "dq_splash_bugs"}},
    {"2", {"q_potion", "q_chests", "q_combo"}, {"dq_daily_adventure", "dq_buy_potion", "dq_revive"}},
    {"3", {"q_rats_night", "q_no_hit"}, {"dq_break_pots", "dq_gain_level", "dq_kill_monsters"}},
};

// The set's quests and dailies active, the others not, nothing done.
std::string SetMissions(const Set& set)
{
    std::string nodes;
    for (const char* id : QUESTS) nodes += SavedMissions::Node(id, SavedMissions::Holds(set.quests, id), false);
    return SavedMissions::Document(nodes + SavedMissions::DailyNodes(set.dailies, {}));
}

// The daily challenges, closed with back; then the pause menu's quests tab.
std::string RowsScript()
{
    Steps steps;
    steps.TapTraced("play hud button daily", 30);
    steps.After("game screen 21", SETTLE + 10, "key back");
    steps.TapTraced("play hud button pause", 30);
    steps.TapTraced("pause tab 3", PAUSE_SETTLE);
    steps.Then(PAGE_SETTLE + 20, "exit");
    return steps.Text();
}

// The captain's quests, walked to and opened, closed with back; and opened
// again by his attack button and closed, while he still talks.
std::string CaptainScript()
{
    Steps steps;
    steps.ToTheCaptain();
    steps.After("game screen 11", SETTLE + 60, "key back");
    steps.Tap(30, 866, 515, 1);
    steps.After("game screen 11", SETTLE + 60, "key back");
    steps.Then(30, "exit");
    return steps.Text();
}

std::string PlayedProgress()
{
    std::string progress =
        TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/data-premium/save/progress_defaults.xml");
    SetSavedKey(progress, "tutorial", "complete", "true");
    SetSavedKey(progress, "/progress", "oldhag", "true");
    SetSavedKey(progress, "perks", "notified", "100");
    return progress;
}

// TARNWICK_SCREENS_KEEP=DIR keeps a run's trace and its full-size shots.
void Keep(const std::string& runDir, const RunResult& run, const std::vector<std::string>& shots,
          const std::string& label)
{
    const char* keepDir = std::getenv("TARNWICK_SCREENS_KEEP");
    if (!keepDir) return;
    std::string text;
    for (const std::string& line : run.trace) text += line + "\n";
    TestSupport::WriteFileText(std::string(keepDir) + "/" + label + ".trace", text);
    TestSupport::WriteFileText(std::string(keepDir) + "/" + label + ".missions.xml", ReadSave(runDir, "missions"));
    for (const std::string& shot : shots)
        TestSupport::WriteFileText(std::string(keepDir) + "/" + shot + ".ppm",
                                   TestSupport::ReadFileText(runDir + "/" + shot + ".ppm"));
}

::testing::AssertionResult MatchesShot(const std::string& dir, const std::string& name)
{
    return TestSupport::MatchesShot(dir + "/" + name + ".ppm",
                                    TestSupport::SourceDir() + "/tests/skirmer/game_states/data/" + name + ".png");
}

} // namespace

TEST(QuestRowsRun, EveryQuestAndDailyQuestRowOfTheContent)
{
    TestSupport::ScopedTempDir dir;
    for (const Set& set : SETS) {
        SCOPED_TRACE(set.name);
        const std::string runDir = dir.Path() + "/set" + set.name;
        TestSupport::MakeDirs(runDir + "/saves");
        ASSERT_TRUE(WriteSave(runDir, "progress", PlayedProgress()));
        ASSERT_TRUE(WriteSave(runDir, "missions", SetMissions(set)));
        const std::string daily = std::string("quest_rows_daily_") + set.name;
        const std::string pause = std::string("quest_rows_pause_") + set.name;
        const RunResult run = RunScripted(runDir, RowsScript(),
                                          {{daily, SETTLE, "game screen 21"}, {pause, PAUSE_SETTLE - 4, "pause tab 3"}});
        Keep(runDir, run, {daily, pause}, std::string("set") + set.name);
        EXPECT_EQ(run.status, 0);
        ASSERT_GE(Find(run.trace, "game screen 21"), 0) << "the daily challenges opened";
        ASSERT_GE(Find(run.trace, "game screen 2"), 0) << "the pause menu opened";
        EXPECT_TRUE(MatchesShot(runDir, daily));
        EXPECT_TRUE(MatchesShot(runDir, pause));
    }
}

// Every quest of the captain handed in, its objectives' progress kept; the
// last set (the two last quests and the one left over from the set before)
// still the current one, or let go as earlier versions did.
std::string AllQuestsDone(bool lastSetKept)
{
    std::string nodes;
    using SavedMissions::Node;
    using SavedMissions::Progress;
    nodes += Node("q_bears", false, true, Progress("KillEnemyBear10", 10));
    nodes += Node("q_coins", false, true, Progress("CollectItemCoin500", 500));
    nodes += Node("q_herbalist", false, true, Progress("CitizenVisitHerbalist1", 1));
    nodes += Node("q_potion", false, true, Progress("BuyItemPotion1", 1));
    nodes += Node("q_chests", false, true, Progress("RewardHitChest5", 5));
    nodes += Node("q_combo", lastSetKept, true, Progress("ComboX10", 10));
    nodes += Node("q_rats_night", lastSetKept, true, Progress("KillEnemyRat8", 8));
    nodes += Node("q_no_hit", lastSetKept, true, Progress("StageNoHit1", 1) + Progress("CompleteAdventureRandom1", 1));
    return nodes;
}

// The saves of a captain's run in runDir: every quest handed in, at a rank
// (collectible 5) with gems (collectible 3); false when they cannot be
// written.
bool WriteAllQuestsDone(const std::string& runDir, const std::string& rank, const std::string& gems,
                        bool lastSetKept)
{
    TestSupport::MakeDirs(runDir + "/saves");
    std::string progress = PlayedProgress();
    return SetSavedKey(progress, "collectible", "5", rank) && SetSavedKey(progress, "collectible", "3", gems) &&
           WriteSave(runDir, "progress", progress) &&
           WriteSave(runDir, "missions", SavedMissions::Document(AllQuestsDone(lastSetKept)));
}

TEST(QuestRowsRun, TheCaptainsLastSetStaysListedAndRaisesTheRankOnceOverVisitsAndARestart)
{
    TestSupport::ScopedTempDir dir;
    const std::string runDir = dir.Path();
    // Every quest handed in, the last set's rank not yet given.
    ASSERT_TRUE(WriteAllQuestsDone(runDir, "2.0", "7.0", true));

    const RunResult run = RunScripted(runDir, CaptainScript(), {});
    Keep(runDir, run, {}, "captain");
    EXPECT_EQ(run.status, 0);
    const int first = Find(run.trace, "game screen 11");
    ASSERT_GE(first, 0) << "the captain's quests opened";
    ASSERT_GE(Find(run.trace, "game screen 11", first + 1), 0) << "and opened again";
    EXPECT_EQ(GetSavedKey(ReadSave(runDir, "missions"), "q_no_hit", "active"), "true") << "the done set is kept";
    const std::string saved = ReadSave(runDir, "progress");
    EXPECT_EQ(std::atof(GetSavedKey(saved, "collectible", "5").c_str()), 3.0) << "one rank for the one set";
    EXPECT_EQ(std::atof(GetSavedKey(saved, "collectible", "3").c_str()), 27.0) << "the third rank's 20 gems, once";
    EXPECT_EQ(GetSavedKey(saved, "quests", "counted_set"), "q_combo,q_no_hit,q_rats_night") << "saved with the rank";

    // The program started again on what it saved: the captain, opened twice
    // more, still lists the done set with its ticks and gives no rank.
    const std::string shot = "quest_rows_captain_last_set";
    const RunResult again = RunScripted(runDir, CaptainScript(), {{shot, SETTLE + 20, "game screen 11"}});
    Keep(runDir, again, {shot}, "captain_again");
    EXPECT_EQ(again.status, 0);
    ASSERT_GE(Find(again.trace, "game screen 11"), 0) << "the captain's quests opened after the restart";
    const std::string resaved = ReadSave(runDir, "progress");
    EXPECT_EQ(std::atof(GetSavedKey(resaved, "collectible", "5").c_str()), 3.0) << "no rank after the restart";
    EXPECT_EQ(std::atof(GetSavedKey(resaved, "collectible", "3").c_str()), 27.0) << "and no gems";
    const std::string missions = ReadSave(runDir, "missions");
    for (const char* id : {"q_combo", "q_rats_night", "q_no_hit"})
        EXPECT_EQ(GetSavedKey(missions, id, "active"), "true") << id << " still the captain's";
    EXPECT_TRUE(MatchesShot(runDir, shot));
}

TEST(QuestRowsRun, ASaveThatLetTheCaptainsLastSetGoListsItAgainWithoutARank)
{
    TestSupport::ScopedTempDir dir;
    const std::string runDir = dir.Path();
    // An earlier version's save: the last set's rank given, the set let go.
    ASSERT_TRUE(WriteAllQuestsDone(runDir, "3.0", "27.0", false));

    const RunResult run = RunScripted(runDir, CaptainScript(), {});
    Keep(runDir, run, {}, "captain_old_save");
    EXPECT_EQ(run.status, 0);
    ASSERT_GE(Find(run.trace, "game screen 11"), 0) << "the captain's quests opened";
    const std::string saved = ReadSave(runDir, "progress");
    EXPECT_EQ(std::atof(GetSavedKey(saved, "collectible", "5").c_str()), 3.0) << "no rank again";
    EXPECT_EQ(std::atof(GetSavedKey(saved, "collectible", "3").c_str()), 27.0) << "and no gems";
    EXPECT_EQ(GetSavedKey(saved, "quests", "counted_set"), "q_combo,q_no_hit,q_rats_night");
    const std::string missions = ReadSave(runDir, "missions");
    for (const char* id : {"q_combo", "q_rats_night", "q_no_hit"})
        EXPECT_EQ(GetSavedKey(missions, id, "active"), "true") << id << " the captain's again";
}
