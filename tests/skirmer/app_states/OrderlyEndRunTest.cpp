// What the player keeps however the real program ends in order. A tablet
// takes the focus from the game before it closes it, and that saves the
// player; here a closed window (the script's exit, the same navigator
// event), SIGTERM and SIGINT end the game without it, so the end itself
// keeps what the focus loss and, in the village, the quit prompt's Yes
// would keep. Each run starts from a tutorial-done save; the saves it
// leaves are what the next start loads.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "GameRun.h"
#include "SavedMissions.h"
#include "VillageRoutes.h"
#include "support/TestSupport.h"
#include "support/TutorialScript.h"

using namespace PlayThrough;

namespace {

const int SETTLE = 40;

// How a run ends once the script has played: by its own exit line (the
// window's close), or by a signal the test sends.
struct Ending {
    const char* name;
    int signal; // 0: the script's exit
};
const Ending ENDINGS[] = {{"window closed", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};

// The troll's Facebook offer (100 coins) taken, and back into the village.
void ToTheTrollsCoins(Steps& steps)
{
    ToTheTroll(steps);
    steps.TapTraced("freecash button facebook", 40);
    steps.Then(30, "key back");
}

// On to the herbalist, whose store sells the greed potion (Buy, Confirm,
// the popup's Use) and is closed.
void ToTheHerbalistsPotion(Steps& steps)
{
    FromTheTrollToTheHerbalist(steps);
    steps.TapTraced("store cell Potion_Greed buy", 10);
    steps.TapTraced("store cell Potion_Greed confirm", 10);
    steps.TapTraced("popup 27 button", SETTLE + 20);
    steps.TapTraced("store close", 10);
}

// A tutorial-done save, the world map's places pinned and the old hag's
// notice seen, so that nothing opens over the village on the way.
bool WriteVillageSave(const std::string& dir)
{
    if (!WritePinnedMapProgress(dir + "/saves")) return false;
    std::string progress = TestSupport::ReadFileText(dir + "/saves/save_progress.xml");
    return SetSavedKey(progress, "/progress", "oldhag", "true") && WriteSave(dir, "progress", progress);
}

float SavedFloat(const std::string& document, const std::string& node, const std::string& key)
{
    return static_cast<float>(std::atof(GetSavedKey(document, node, key).c_str()));
}

// Runs the script; with a signal, sends it once the trace holds the exact
// line `at` after the line starting with `after` (the script then idles).
RunResult RunEnding(const std::string& dir, const std::string& script, const Ending& ending, const std::string& after,
                    const std::string& at)
{
    if (ending.signal == 0) return RunScripted(dir, script, {});
    RunResult result;
    const pid_t pid = StartScripted(dir, script, {});
    if (pid <= 0) return result;
    bool sent = false;
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(
        pid, 0,
        [&] {
            if (sent) return;
            const Lines soFar = TestSupport::ReadFileLines(dir + "/trace.txt");
            const int from = Find(soFar, after);
            if (from < 0 || FindExact(soFar, at, from + 1) < 0) return;
            kill(pid, ending.signal);
            sent = true;
        },
        50);
    result.status = end.how == TestSupport::ProgramEnd::EXITED ? end.code : -1;
    result.trace = TestSupport::ReadFileLines(dir + "/trace.txt");
    return result;
}

// The troll's coins, then the end while the village shows, with no screen
// over it since the coins came: nothing but the end saves them.
TEST(OrderlyEndRun, TheTrollsCoinsTakenInTheVillageAreKeptHoweverTheGameEnds)
{
    for (const Ending& ending : ENDINGS) {
        SCOPED_TRACE(ending.name);
        TestSupport::ScopedTempDir dir;
        ASSERT_TRUE(WriteVillageSave(dir.Path()));
        const std::string start = ReadSave(dir.Path(), "progress");
        const float coins = SavedFloat(start, "collectible", "2");

        Steps steps;
        ToTheTrollsCoins(steps);
        if (ending.signal == 0) steps.Then(20, "exit");
        const RunResult run = RunEnding(dir.Path(), steps.Text(), ending, "game screen 14", "game screen 1");
        ASSERT_EQ(run.status, 0);
        ASSERT_GE(Find(run.trace, "freecash button facebook"), 0) << "the troll's screen opened";
        EXPECT_GE(Find(run.trace, "end kept village"), 0);
        if (ending.signal != 0) {
            EXPECT_GE(Find(run.trace, "signal"), 0);
        }

        const std::string progress = ReadSave(dir.Path(), "progress");
        EXPECT_EQ(SavedFloat(progress, "collectible", "2"), coins + 100.0f) << "the offer's coins";
        const std::string settings = ReadSave(dir.Path(), "settings");
        EXPECT_EQ(GetSavedKey(settings, "free-cash", "facebook-enabled"), "false") << "the offer taken";
    }
}

// Today's daily quests: the potion to buy and two done, so that buying it
// completes the third and the bonus quest with it. Its 50 coins and the
// bonus's 3 gems come while the store covers the village, after the store
// has saved the potion's price (250 coins and 4 gems); the window is closed
// once the store is.
TEST(OrderlyEndRun, ADailyQuestsAwardInTheVillageIsKeptWhenTheWindowCloses)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(WriteVillageSave(dir.Path()));
    std::string start = ReadSave(dir.Path(), "progress");
    ASSERT_TRUE(SetSavedKey(start, "collectible", "2", "1000.0"));
    ASSERT_TRUE(WriteSave(dir.Path(), "progress", start));
    const float gems = SavedFloat(start, "collectible", "3");
    const std::string missions =
        SavedMissions::DailyNodes({"dq_kill_monsters", "dq_collect_xp", "dq_buy_potion"},
                                  {"dq_kill_monsters", "dq_collect_xp"}) +
        SavedMissions::Node("dq_complete_all_daily", true, false, SavedMissions::Progress("CompleteDailyQuest3", 2));
    ASSERT_TRUE(WriteSave(dir.Path(), "missions", SavedMissions::Document(missions)));

    Steps steps;
    ToTheTrollsCoins(steps);
    ToTheHerbalistsPotion(steps);
    steps.Then(30, "exit");
    const RunResult run = RunScripted(dir.Path(), steps.Text(), {});
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(Find(run.trace, "store close"), 0) << "the herbalist's store opened";
    EXPECT_GE(Find(run.trace, "end kept village"), 0);

    const std::string saved = ReadSave(dir.Path(), "missions");
    EXPECT_EQ(GetSavedKey(saved, "dq_buy_potion", "completed"), "true");
    EXPECT_EQ(GetSavedKey(saved, "dq_complete_all_daily", "completed"), "true");
    const std::string progress = ReadSave(dir.Path(), "progress");
    EXPECT_EQ(SavedFloat(progress, "collectible", "2"), 1000.0f + 100.0f - 250.0f + 50.0f)
        << "the troll's coins, the potion's price and the quest's award";
    EXPECT_EQ(SavedFloat(progress, "collectible", "3"), gems - 4.0f + 3.0f) << "the potion's gems and the bonus quest's";
}

// The quit prompt's Yes saves the three branches itself; the end after it
// adds no second round of saves.
TEST(OrderlyEndRun, TheQuitPromptSavesOnceAsBefore)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(WriteVillageSave(dir.Path()));
    Steps steps;
    ToTheTrollsCoins(steps);
    steps.Then(20, "key back");
    steps.TapTraced("quit open yes", SETTLE);
    const RunResult run = RunScripted(dir.Path(), steps.Text(), {});
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(Find(run.trace, "quit saved"), 0);
    EXPECT_LT(Find(run.trace, "end kept"), 0);
    const std::string settings = ReadSave(dir.Path(), "settings");
    EXPECT_EQ(GetSavedKey(settings, "free-cash", "facebook-enabled"), "false");
}

// In an adventure the end keeps what a loss of focus keeps there: the
// hero's progress while the play screen is on top, and the settings; the
// missions stay as the level found them (what a level books at its end
// stays at its end).
TEST(OrderlyEndRun, AnAdventureEndedKeepsWhatALossOfFocusKeeps)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(WriteVillageSave(dir.Path()));
    Steps steps;
    steps.IntoTheFirstLevel();
    steps.Then(80, "exit");
    std::string missionsAtEntry;
    const pid_t pid = StartScripted(dir.Path(), steps.Text(), {});
    ASSERT_GT(pid, 0);
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(
        pid, 0,
        [&] {
            if (!missionsAtEntry.empty()) return;
            if (Find(TestSupport::ReadFileLines(dir.Path() + "/trace.txt"), "play enter level") < 0) return;
            missionsAtEntry = TestSupport::ReadFileText(dir.Path() + "/saves/save_missions.xml");
        },
        50);
    ASSERT_EQ(end.how, TestSupport::ProgramEnd::EXITED);
    EXPECT_EQ(end.code, 0);
    const Lines trace = TestSupport::ReadFileLines(dir.Path() + "/trace.txt");
    ASSERT_GE(Find(trace, "play enter level"), 0) << "the first adventure loaded";
    EXPECT_GE(FindExact(trace, "end kept player"), 0);
    EXPECT_EQ(TestSupport::ReadFileText(dir.Path() + "/saves/save_missions.xml"), missionsAtEntry);
}

// The tutorial's saves are off: its fight raises the hero a level, and a
// signal then ends the game in order; the save files keep the fresh
// start's progress, so the next start runs the tutorial again.
TEST(OrderlyEndRun, TheTutorialsSavesStayOff)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs(dir.Path() + "/saves"));
    TestSupport::RunScript tutorial;
    TestSupport::TutorialScript::Append(tutorial, false);
    const RunResult run = RunScriptedUntil(dir.Path(), tutorial.Text(), {}, "levelup button back", 0);
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(Find(run.trace, "levelup button back"), 0) << "the tutorial's fight raised a level";
    EXPECT_LT(Find(run.trace, "end kept"), 0);
    const std::string progress = ReadSave(dir.Path(), "progress");
    const std::string defaults = TestSupport::ReadFileText(
        TestSupport::SourceDir() + "/content/pak/data-premium/save/progress_defaults.xml");
    for (const char* index : {"0", "4"})
        EXPECT_EQ(SavedFloat(progress, "collectible", index), SavedFloat(defaults, "collectible", index))
            << "collectible " << index << " as a fresh start has it";
    EXPECT_NE(GetSavedKey(progress, "tutorial", "complete"), "true");
}

} // namespace
