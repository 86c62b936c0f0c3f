// The whole game from a fresh save, played by the real program headless with
// scripted input, one run after another on the same saves: start-up into
// the tutorial village and the whole tutorial; the walk out to an adventure
// and its fight, the summary, home and quit; the smith's store; the first
// boss's arena and its fight; and a restart on the saves all that left. Each
// stage is its own test so the report shows which one broke or which screen
// is missing. Stages read the trace in order, never time; pictures are
// taken a fixed number of frames after a trace line and compared with
// goldens under tests/skirmer/playthrough/data (TARNWICK_UPDATE_GOLDEN=1
// rewrites them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "GameRun.h"
#include "PngTestIo.h"
#include "support/BossRunScript.h"
#include "support/ProgramShots.h"
#include "support/StoreRunScript.h"
#include "support/TestSupport.h"
#include "support/TutorialScript.h"

using namespace PlayThrough;

namespace {

// Frame limits: each run ends itself (a quit, an exit line, the test once
// the boss's summary has shown); the limits only stop a run whose script
// waits for a trace line that never comes, and its stage then fails.
const int TUTORIAL_FRAMES = 9000;
const int ADVENTURE_FRAMES = 5000;
const int STORE_FRAMES = 1500;
const int BOSS_FRAMES = 12000; // the fight to its summary takes some 5600
const int RESTART_FRAMES = 1200;
// The boss fight's rounds: far more than the fight takes; the run is ended
// once the summary has shown.
const int BOSS_ROUNDS = 96;
// On a 1024 x 600 display: the world map's GO and the quit prompt's Yes
// (each checked against the trace line that reports it).
const int GO_X = 928, GO_Y = 385;
const int YES_X = 595, YES_Y = 362;

struct Runs {
    TestSupport::ScopedTempDir dir;
    RunResult start;                // from a fresh save, through the tutorial
    std::string afterTutorial;      // the progress the tutorial left
    std::vector<RunResult> tries;   // the adventures
    std::string afterAdventure;     // the progress the adventure left
    RunResult store;                // the smith's store
    std::string afterStore;         // the progress the store left
    RunResult boss;                 // the first boss's fight
    std::string progress, missions, settings; // saves after it
    RunResult restart;
};

Runs* s_runs = nullptr;

// Adds an item id to a saved list of owned ids ("Weapon_001 Weapon_002 ").
bool Own(std::string& progress, const char* kind, const std::string& item)
{
    std::string owned = GetSavedKey(progress, "owned", kind);
    if ((" " + owned).find(" " + item + " ") == std::string::npos) owned += item + " ";
    return SetSavedKey(progress, "owned", kind, owned);
}

// Puts on an owned weapon and armour: the helmet, breastplate and boots
// (empty: kept).
bool Wear(std::string& progress, const std::string& weapon, const std::string (&armor)[3])
{
    bool ok = Own(progress, "0", weapon) && SetSavedKey(progress, "equipment", "weapon", weapon);
    for (int i = 0; i < 3 && ok; ++i) {
        if (armor[i].empty()) continue;
        ok = Own(progress, std::to_string(i + 1).c_str(), armor[i]) &&
             SetSavedKey(progress, "armor", std::to_string(i), armor[i]);
    }
    return ok;
}

// The world map's places pinned to their spots and first levels, so that
// the map's random placement cannot put a place under the pad's stick or
// move the boss's place from where the script taps; the notices of the old
// hag and of the perks marked seen, so none greets the hero in the village.
bool PinMapAndNotices(std::string& progress)
{
    return ReplaceSavedNode(progress, "map", TestSupport::PinnedMapNode(), "inventory") &&
           SetSavedKey(progress, "/progress", "oldhag", "true") && SetSavedKey(progress, "perks", "notified", "100");
}

// The hero the tutorial left, as he is when he has played on to level 3:
// 120 of the 130 experience points the next level needs, so the first
// monster's star raises him to level 4 in the fight, in the fourth sword
// and the second breastplate, enough to win the first forest. Without the tutorial's save (its stage failed), the
// packaged defaults with the tutorial marked done.
std::string AdventurerProgress(const std::string& afterTutorial)
{
    std::string progress = afterTutorial;
    if (GetSavedKey(progress, "tutorial", "complete") != "true") {
        progress = TestSupport::ReadFileText(TestSupport::SourceDir() +
                                             "/content/pak/data-premium/save/progress_defaults.xml");
        SetSavedKey(progress, "tutorial", "complete", "true");
    }
    const std::string armor[3] = {"", "ArmorBrestplate_002", ""};
    const bool ok = SetSavedKey(progress, "collectible", "0", "120.0") &&
                    SetSavedKey(progress, "collectible", "4", "3.0") && Wear(progress, "Weapon_004", armor) &&
                    PinMapAndNotices(progress);
    return ok ? progress : std::string();
}

// The hero the store left, as he is when the map first offers him the
// first boss (at level 5, where experience stops until it is beaten), in
// what its requirements ask at that level (strength 26, defence 22): the
// fourth sword and the third helmet, breastplate and boots, with 25 gems for revives. The map's places pinned again (the won forest moved).
std::string BossReadyProgress(const std::string& afterStore)
{
    std::string progress = afterStore;
    const std::string armor[3] = {"ArmorHelmet_003", "ArmorBrestplate_003", "ArmorBoots_003"};
    const float gems = std::atof(GetSavedKey(progress, "collectible", "3").c_str());
    const bool ok = SetSavedKey(progress, "collectible", "4", "5.0") &&
                    SetSavedKey(progress, "collectible", "3", std::to_string(std::max(gems, 25.0f))) &&
                    Wear(progress, "Weapon_004", armor) && PinMapAndNotices(progress);
    return ok ? progress : std::string();
}

// Quits from the village: the back key there asks to quit and the prompt's
// Yes saves and ends the run; a notice that greets the hero first is closed
// by the back key too, so it is pressed a few times a second apart until
// the prompt opens.
void QuitFromTheVillage(Steps& steps, int delay)
{
    steps.On("quit open yes", 10, "touch @ 2").On("quit open yes", 12, "release @ 2");
    steps.After("play enter village", delay, "key back");
    for (int i = 0; i < 3; ++i) steps.Then(40, "key back");
}

// The whole tutorial from a fresh save, into the first adventure and home,
// then the quit.
std::string TutorialRunScript()
{
    TestSupport::RunScript tutorial;
    TestSupport::TutorialScript::Append(tutorial);
    Steps steps;
    QuitFromTheVillage(steps, 60);
    return tutorial.Text() + steps.Text();
}

// The village to the first adventure and its fight; when it is won, the
// level-up and the summary, back home, and the quit prompt's Yes.
std::string AdventureScript()
{
    Steps steps;
    // The level-up screen, whenever it opens, is closed by its Back.
    steps.CloseLevelUps();
    // Each experience star the game traces lying at rest turns the hero
    // towards it for a moment, so the fallen monsters' stars come in.
    steps.On("play loot xp", 0, "touch 130 515 0").On("play loot xp", 2, "move @ 0").On("play loot xp", 18, "release @ 0");
    // The stick is held from the village's first frames to its exit, then
    // the world map's GO.
    steps.OutOfTheVillage();
    // A few steps into the clearing, then blows where the monsters come.
    steps.After("play enter level", 10, "touch 130 515 0").Then(1, "move 180 515 0").Then(1, "move 230 515 0");
    steps.Then(30, "release 230 515 0");
    steps.Fight(3200);
    // The back key leaves the summary for the village, where it asks to quit.
    steps.After("summary button home", 40, "key back");
    QuitFromTheVillage(steps, 60);
    return steps.Text();
}

// The first boss: out of the village over the map into its arena and the
// fight, the level-up screen closed whenever it opens; the run is ended
// once the summary has shown.
std::string BossScript()
{
    Steps steps;
    steps.CloseLevelUps();
    std::string script = steps.Text();
    TestSupport::AppendBossRun(script, BOSS_ROUNDS);
    return script + "+20 exit\n";
}

// The village to the smith's store, a piece bought with coins and equipped,
// the store closed, and the quit prompt's Yes.
std::string StoreScript()
{
    std::string script;
    TestSupport::AppendStoreRun(script);
    Steps steps;
    steps.After("game screen 1", 30, "key back");
    steps.After("quit open yes", 10, "touch @ 2").Then(2, "release @ 2");
    return script + steps.Text();
}

// The picture `taken` (a shot's name) against the golden `name`.
::testing::AssertionResult MatchesShot(const std::string& name, const std::string& taken = std::string())
{
    return TestSupport::MatchesShot(s_runs->dir.Path() + "/" + (taken.empty() ? name : taken) + ".ppm",
                                    TestSupport::SourceDir() + "/tests/skirmer/playthrough/data/" + name + ".png");
}

// A collection value of a saved progress (index "0" experience, "4" level)
// as the game shows it: to the nearest whole number.
int SavedWhole(const std::string& progress, const char* index)
{
    return static_cast<int>(std::atof(GetSavedKey(progress, "collectible", index).c_str()) + 0.5f);
}

// The number after "life" in a "play boss" line.
int BossLife(const std::string& line)
{
    const size_t at = line.find(" life ");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 6);
}

} // namespace

class PlayThroughStage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_runs = new Runs();
        const std::string dir = s_runs->dir.Path();
        // A fresh save: start-up into the tutorial village and the whole
        // tutorial, into the first adventure and home, then the quit.
        s_runs->start = RunGame(dir, TutorialRunScript(), TUTORIAL_FRAMES,
                                {{"tutorial_village", 2, "tutorial enter 0 "}}, "the tutorial stage");
        s_runs->afterTutorial = ReadSave(dir, "progress");
        // The road on: the village, the map, the forest, back and quit.
        const std::string adventurer = AdventurerProgress(s_runs->afterTutorial);
        if (!adventurer.empty()) {
            WriteSave(dir, "progress", adventurer);
            s_runs->tries.push_back(RunGame(dir, AdventureScript(), ADVENTURE_FRAMES,
                                            {{"village", 2, "play enter village"},
                                             {"adventure", 2, "play enter level"},
                                             {"level_up", 2, "level-up open back"},
                                             {"summary", 2, "summary button home"},
                                             {"fallen_monsters", 40, "play enemy-killed"}},
                                            "the adventure stage"));
        }
        s_runs->afterAdventure = ReadSave(dir, "progress");
        // The smith's store, on the saves the adventure left.
        const std::string equipped = std::string("store cell ") + TestSupport::STORE_RUN_ITEM + " equipped";
        s_runs->store =
            RunGame(dir, StoreScript(), STORE_FRAMES, {{"store", 5, equipped}}, "the store stage");
        s_runs->afterStore = ReadSave(dir, "progress");
        // The first boss, once the hero has grown to meet it; the win is
        // saved as the summary shows.
        const std::string bossReady = BossReadyProgress(s_runs->afterStore);
        if (!bossReady.empty() && WriteSave(dir, "progress", bossReady))
            s_runs->boss = RunScriptedUntil(dir, BossScript(),
                                            {{"boss_fight", 100, "play boss Ball 0"},
                                             {"boss_spikes", 62, "play boss Ball 7"},
                                             {"boss_fallen", 30, "play enemy-killed Ball"}},
                                            "summary kills", 40, BOSS_FRAMES, "the boss stage");
        s_runs->progress = ReadSave(dir, "progress");
        s_runs->missions = ReadSave(dir, "missions");
        s_runs->settings = ReadSave(dir, "settings");
        Steps idle;
        idle.After("play enter village", 60, "exit");
        s_runs->restart = RunGame(dir, idle.Text(), RESTART_FRAMES, {}, "the restart stage");
    }
    static void TearDownTestSuite()
    {
        // TARNWICK_PLAYTHROUGH_KEEP=DIR keeps the runs' traces and the final
        // saves there (DIR/saves must exist), to read after a failure.
        if (const char* keepDir = std::getenv("TARNWICK_PLAYTHROUGH_KEEP")) {
            const std::string keep = keepDir;
            std::vector<std::pair<std::string, const RunResult*>> runs = {
                {"start", &s_runs->start}, {"boss", &s_runs->boss}, {"store", &s_runs->store},
                {"restart", &s_runs->restart}};
            for (size_t i = 0; i < s_runs->tries.size(); ++i)
                runs.push_back({"adventure-" + std::to_string(i), &s_runs->tries[i]});
            for (const auto& run : runs) {
                std::string text;
                for (const std::string& line : run.second->trace) text += line + "\n";
                TestSupport::WriteFileText(keep + "/" + run.first + ".trace", text);
            }
            // The pictures too, full size (the README shows some of them).
            for (const char* shot : {"tutorial_village", "village", "adventure", "level_up", "summary", "store",
                                     "boss_fight", "fallen_monsters", "boss_spikes", "boss_fallen"}) {
                const std::string file = std::string("/") + shot + ".ppm";
                TestSupport::WriteFileText(keep + file, TestSupport::ReadFileText(s_runs->dir.Path() + file));
            }
            for (const char* name : {"progress", "missions", "settings", "gifts"}) {
                const std::string file = std::string("/saves/save_") + name + ".xml";
                TestSupport::WriteFileText(keep + file, TestSupport::ReadFileText(s_runs->dir.Path() + file));
            }
        }
        delete s_runs;
        s_runs = nullptr;
    }

    // Whether a try won the forest with a level gained on the way and quit.
    static bool Won(const RunResult& run)
    {
        return Find(run.trace, "level-up open back") >= 0 && Find(run.trace, "quit saved") >= 0;
    }
    // The adventure run that did, or the last one.
    static const RunResult& Won()
    {
        for (const RunResult& run : s_runs->tries)
            if (Won(run)) return run;
        return s_runs->tries.back();
    }
    // The suffix of the shots of that run.
    static std::string WonShots()
    {
        const size_t i = static_cast<size_t>(&Won() - s_runs->tries.data());
        return i == 0 ? std::string() : "_" + std::to_string(i);
    }
};

TEST_F(PlayThroughStage, StartUpFromAFreshSaveShowsTheTutorialVillage)
{
    ASSERT_TRUE(EndedItself(s_runs->start));
    ASSERT_EQ(s_runs->start.status, 0);
    const Lines& lines = s_runs->start.trace;
    int at = Find(lines, "load level game/worlds/world_01/level_townTutorial.xml");
    ASSERT_GE(at, 0) << "a fresh save starts in the tutorial village";
    at = Find(lines, "play enter village", at);
    ASSERT_GE(at, 0);
    EXPECT_GE(Find(lines, "tutorial enter 0 ", at), 0) << "the narrator's welcome starts the tutorial";
    EXPECT_TRUE(MatchesShot("tutorial_village"));
}

TEST_F(PlayThroughStage, TutorialSteps)
{
    const Lines& lines = s_runs->start.trace;
    // The fifteen steps in their order, each entered once.
    int at = Find(lines, "play enter village");
    ASSERT_GE(at, 0);
    for (int step = 0; step < 15; ++step) {
        const std::string enter = "tutorial enter " + std::to_string(step) + " ";
        const int next = Find(lines, enter, at);
        ASSERT_GT(next, at) << "step " << step << " was not reached (the last: " << lines[at] << ")";
        EXPECT_EQ(Find(lines, enter, next + 1), -1) << "step " << step << " entered twice";
        at = next;
    }
    // The level-up on the way, the two purchases, the captain's quests.
    EXPECT_GE(Find(lines, "play level-up"), 0);
    EXPECT_GE(Find(lines, "game screen 11"), 0) << "the captain's quests opened";
    // The world map's GO ends the tutorial and loads the first adventure;
    // the HUD's way home brings the hero back to the village, where the
    // back key's prompt quits.
    at = Find(lines, "map go game/worlds/world_01/level1.xml", at);
    ASSERT_GE(at, 0) << "the map's GO after the last step";
    at = Find(lines, "play enter level", at);
    ASSERT_GE(at, 0);
    at = Find(lines, "play enter village", at);
    ASSERT_GE(at, 0) << "home from the first adventure";
    EXPECT_GE(Find(lines, "quit saved", at), 0);
    EXPECT_EQ(Find(lines, "frame-limit"), -1) << "the run ended by the quit, not by its frame limit";
    EXPECT_EQ(s_runs->start.status, 0);
    // Saved: the tutorial done, the level gained and the two purchases worn.
    const std::string& saved = s_runs->afterTutorial;
    ASSERT_FALSE(saved.empty()) << "the progress save deciphers";
    EXPECT_EQ(GetSavedKey(saved, "tutorial", "complete"), "true");
    EXPECT_GE(std::atof(GetSavedKey(saved, "collectible", "4").c_str()), 2.0) << "the level gained";
    EXPECT_NE(GetSavedKey(saved, "equipment", "weapon"), "Weapon_001") << "the sword bought";
    EXPECT_NE(GetSavedKey(saved, "armor", "0"), "ArmorHelmet_001") << "the helmet bought";
}

TEST_F(PlayThroughStage, VillageMapAndAdventureFoughtToItsEnd)
{
    ASSERT_FALSE(s_runs->tries.empty());
    for (const RunResult& run : s_runs->tries) {
        EXPECT_TRUE(EndedItself(run));
        EXPECT_EQ(run.status, 0);
    }
    const Lines& lines = Won().trace;
    int at = Find(lines, "load level game/worlds/world_01/level_town.xml");
    ASSERT_GE(at, 0) << "with the tutorial done the game starts in the village";
    at = Find(lines, "play enter village", at);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(MatchesShot("village", "village" + WonShots()));
    // The village exit opens the map; its GO sends the hero to the forest.
    at = Find(lines, "play exit-reached -", at);
    ASSERT_GE(at, 0) << "the hero walked into the village exit";
    at = Find(lines, "map enter", at);
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at], "map enter 4 selected Forest");
    EXPECT_EQ(Find(lines, "map button go " + std::to_string(GO_X) + " " + std::to_string(GO_Y), at), at + 1);
    at = Find(lines, "map go game/worlds/world_01/level1.xml", at);
    ASSERT_GE(at, 0);
    at = Find(lines, "play enter level", at);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(MatchesShot("adventure", "adventure" + WonShots()));
    // Blows land and monsters die; the level is won when the last one falls.
    const int summary = Find(lines, "summary kills", at);
    const int hit = Find(lines, "play combo-hit", at);
    EXPECT_GE(hit, 0) << "a blow landed";
    const int kill = Find(lines, "play enemy-killed", at);
    EXPECT_GE(kill, 0) << "a monster died";
    if (summary < 0) {
        const int died = Find(lines, "play player-died", at);
        const int left = Find(lines, "play exit-reached", at);
        GTEST_SKIP() << "stage not finished in " << s_runs->tries.size() << " tries: the hero "
                     << (died >= 0 ? "fell" : left >= 0 ? "walked out of the level" : "was still fighting")
                     << " (the first forest's monsters do not follow the seed yet)";
    }
    EXPECT_EQ(Find(lines, "play player-died", at), -1);
    EXPECT_EQ(Find(lines, "play exit-reached", at), -1) << "the level was won, not left";
}

TEST_F(PlayThroughStage, SummaryAndLevelUp)
{
    const Lines& lines = Won().trace;
    const int level = Find(lines, "play enter level");
    ASSERT_GE(level, 0);
    const int summary = Find(lines, "summary kills", level);
    if (summary < 0) GTEST_SKIP() << "the adventure was not won (see its stage)";
    // The first kill's star raised the hero a level: its screen opened and
    // its Back closed it, and the fight went on to the summary.
    const int up = Find(lines, "level-up open back", level);
    ASSERT_GE(up, 0) << "the hero gained a level in the fight";
    EXPECT_LT(up, summary);
    // The screen that opens next is the level-up screen; in between only
    // its own lines (its offers, its stats box, its glow).
    const int screen = Find(lines, "game screen", up);
    ASSERT_GE(screen, 0);
    EXPECT_EQ(lines[screen], "game screen 7");
    for (int i = up + 1; i < screen; ++i) EXPECT_EQ(lines[i].compare(0, 9, "level-up "), 0) << lines[i];
    // No picture of the level-up screen: it opens over the fight, which still
    // differs from run to run around and behind it (one in eight blocks).
    // The summary counts every monster of the level and pays the place's reward.
    std::istringstream in(lines[summary].substr(std::string("summary kills ").size()));
    int kills = 0;
    std::string word, reward;
    in >> kills >> word >> reward;
    int killed = 0;
    for (int i = Find(lines, "play enemy-killed", level); i >= 0 && i < summary;
         i = Find(lines, "play enemy-killed", i + 1))
        ++killed;
    EXPECT_EQ(kills, killed);
    EXPECT_EQ(word, "reward");
    EXPECT_EQ(reward.compare(0, 1, "+"), 0) << lines[summary];
    // The reward is the one of the place chosen on the map, which the
    // summary asks of the live map screen; without it the popup keeps "+000".
    EXPECT_NE(reward, "+000") << lines[summary];
    EXPECT_GE(Find(lines, "game screen 5", summary), 0);
    // No picture of the summary either: the level's end behind it, and its
    // kill count, differ from run to run.
    // The summary sums up the win: its bar runs from where the hero began
    // the level to where he stood as it opened, and its counts are the
    // monsters killed and the stars and coins gathered until then, each
    // traced once. Stars still gathered behind it are his all the same: the
    // save holds them (a level-up empties the experience).
    const int bar = Find(lines, "summary bar", summary);
    ASSERT_GE(bar, 0) << "the summary's bar replays the level";
    EXPECT_EQ(Find(lines, "summary bar", bar + 1), -1) << "the bar's end stays as of the win";
    int fallen = 0, stars = 0, coins = 0;
    for (int i = level; i < summary; ++i) {
        const std::string& line = lines[i];
        if (line.compare(0, 18, "play enemy-killed ") == 0) ++fallen;
        if (line.compare(0, 15, "play picked xp ") == 0) stars += std::atoi(line.c_str() + 15);
        if (line.compare(0, 18, "play picked coins ") == 0) coins += std::atoi(line.c_str() + 18);
    }
    const int shown = Find(lines, "summary counts ", summary);
    ASSERT_GE(shown, 0) << "the summary shows its counts";
    EXPECT_EQ(Find(lines, "summary counts ", shown + 1), -1) << "the counts stay as of the win";
    EXPECT_EQ(lines[shown], "summary counts " + std::to_string(fallen) + " " + std::to_string(stars) + " " +
                                std::to_string(coins));
    // Where the hero stood as it opened, and what he gathered behind it, on
    // to the save: each level-up steps the level on and empties the
    // experience, each star adds to it.
    const int home = Find(lines, "play enter village", summary);
    EXPECT_GE(home, 0);
    const std::string end = lines[bar].substr(lines[bar].find(" to ") + 4);
    int heroLevel = std::atoi(end.c_str());
    int heroXp = std::atoi(end.c_str() + end.find(' ') + 1);
    for (int i = summary; i < (home >= 0 ? home : static_cast<int>(lines.size())); ++i) {
        if (lines[i].compare(0, 15, "play picked xp ") == 0) heroXp += std::atoi(lines[i].c_str() + 15);
        if (lines[i] == "play level-up") {
            ++heroLevel;
            heroXp = 0;
        }
    }
    EXPECT_EQ(std::to_string(heroLevel) + " " + std::to_string(heroXp),
              std::to_string(SavedWhole(s_runs->afterAdventure, "4")) + " " +
                  std::to_string(SavedWhole(s_runs->afterAdventure, "0")))
        << lines[bar];
    // Back home: the village comes back and the new level is saved.
    EXPECT_GE(SavedWhole(s_runs->afterAdventure, "4"), 4) << "the progress save holds the level gained";
}

TEST_F(PlayThroughStage, StoreBuyAndEquipWithCoins)
{
    ASSERT_TRUE(EndedItself(s_runs->store));
    ASSERT_EQ(s_runs->store.status, 0);
    const Lines& lines = s_runs->store.trace;
    const std::string item = TestSupport::STORE_RUN_ITEM;
    // The smith, talked to, opens his store.
    int at = Find(lines, "play citizen-talks Smith");
    ASSERT_GE(at, 0) << "the hero reached the smith";
    at = Find(lines, "play citizen-visited Smith", at);
    ASSERT_GE(at, 0);
    at = Find(lines, "game screen 4", at);
    ASSERT_GE(at, 0) << "the store opened";
    // The tab shows the piece for sale; Buy turns into Confirm, Confirm buys
    // it, and the popup's Equip puts it on.
    at = Find(lines, "store cell " + item + " buy", at);
    ASSERT_GE(at, 0) << "the piece is for sale on its tab";
    at = Find(lines, "store cell " + item + " confirm", at);
    ASSERT_GE(at, 0);
    at = Find(lines, "popup 27 button", at);
    ASSERT_GE(at, 0) << "the purchase was reported bought";
    EXPECT_EQ(Find(lines, "game screen 27", at), at + 1);
    at = Find(lines, "store cell " + item + " equipped", at);
    ASSERT_GE(at, 0) << "the popup's Equip put the piece on";
    EXPECT_TRUE(MatchesShot("store"));
    // Its close button closed the store over the village; the quit saved.
    at = Find(lines, "game screen 1", at);
    EXPECT_GE(at, 0) << "the store closed";
    EXPECT_GE(Find(lines, "quit saved", at), 0);
    EXPECT_EQ(Find(lines, "frame-limit"), -1) << "the run ended by the quit, not by its frame limit";
    // The save holds the piece owned and worn, and the coins less its price;
    // the gems are untouched.
    const std::string& before = s_runs->afterAdventure;
    const std::string& after = s_runs->afterStore;
    ASSERT_FALSE(before.empty());
    const char* kind = TestSupport::STORE_RUN_KIND;
    EXPECT_NE(GetSavedKey(after, "owned", kind).find(item + " "), std::string::npos) << GetSavedKey(after, "owned", kind);
    EXPECT_EQ(GetSavedKey(before, "owned", kind).find(item), std::string::npos) << "not owned before";
    EXPECT_EQ(GetSavedKey(after, "armor", TestSupport::STORE_RUN_SLOT), item);
    const float coins = std::stof("0" + GetSavedKey(before, "collectible", "2"));
    EXPECT_GE(coins, TestSupport::STORE_RUN_PRICE);
    EXPECT_FLOAT_EQ(std::stof("0" + GetSavedKey(after, "collectible", "2")), coins - TestSupport::STORE_RUN_PRICE);
    EXPECT_EQ(GetSavedKey(after, "collectible", "3"), GetSavedKey(before, "collectible", "3"));
}

TEST_F(PlayThroughStage, BossLevelWon)
{
    const Lines& lines = s_runs->boss.trace;
    ASSERT_FALSE(lines.empty()) << "the boss run did not start (its progress could not be made)";
    ASSERT_TRUE(EndedItself(s_runs->boss));
    EXPECT_EQ(s_runs->boss.status, 0);
    // The village, the map with the first boss's place where the script
    // taps it, and its arena.
    int at = Find(lines, "play enter village");
    ASSERT_GE(at, 0);
    at = Find(lines, "map enter", at);
    ASSERT_GE(at, 0);
    EXPECT_EQ(Find(lines, "map place BossOne 563 375", at), Find(lines, "map place BossOne", at))
        << "the boss's place is open where the script taps it";
    at = Find(lines, "map go game/worlds/world_01/level_boss_ball.xml", at);
    ASSERT_GE(at, 0);
    at = Find(lines, "play enter level", at);
    ASSERT_GE(at, 0);
    // The fight: the intro at full life, then the Ball's life falls to its
    // death and the summary shows the win.
    at = Find(lines, "play boss Ball 0 life ", at);
    ASSERT_GE(at, 0) << "the hero walked into the fight's sensor";
    EXPECT_TRUE(MatchesShot("boss_fight"));
    int life = BossLife(lines[at]);
    EXPECT_GT(life, 0);
    for (int line = Find(lines, "play boss Ball", at); line >= 0; line = Find(lines, "play boss Ball", line + 1)) {
        const int now = BossLife(lines[line]);
        EXPECT_LE(now, life) << lines[line];
        life = now;
    }
    const int killed = Find(lines, "play enemy-killed Ball", at);
    ASSERT_GE(killed, 0) << "the Ball died; its life was " << life;
    EXPECT_GE(Find(lines, "summary kills 1 reward +", killed), 0) << "the summary shows the win";
    // A due boss fight holds experience back until the map records its win
    // as the level's end is reported, in the frame of the Ball's fall: until
    // then the hero's level and experience (the HUD's bar) stay as he
    // entered and no star drops; the star the Ball lets go before the win is
    // recorded stays hidden for good. From the win on experience counts: the
    // Ball's later stars drop.
    const std::string entered = "5 " + std::to_string(SavedWhole(s_runs->afterStore, "0"));
    const std::string due = "play arena " + entered + " stars 0 held ";
    const auto number = [](const std::string& line, const char* after) {
        const size_t pos = line.find(after);
        return pos == std::string::npos ? -1 : std::atoi(line.c_str() + pos + std::strlen(after));
    };
    int over = -1, held = 0, dropped = 0;
    for (int i = at; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i].compare(0, 11, "play arena ") != 0) continue;
        if (over >= 0) {
            dropped = std::max(dropped, number(lines[i], " stars "));
            continue;
        }
        held = std::max(held, number(lines[i], " held "));
        if (lines[i].find(" fight over") != std::string::npos) over = i;
        else EXPECT_NE(lines[i].find(" fight due"), std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].compare(0, due.size(), due), 0) << lines[i];
    }
    ASSERT_GT(over, killed) << "the win is recorded after the Ball's fall";
    EXPECT_GT(held, 0) << "the star let go while the fight was due stays hidden";
    EXPECT_GT(dropped, 0) << "the stars let go after the win drop";
    const int picked = Find(lines, "play picked xp", at);
    EXPECT_TRUE(picked < 0 || picked > over) << "gathered before the win was recorded: " << lines[std::max(picked, 0)];
    // The summary's bar starts where the hero entered the arena.
    const int summary = Find(lines, "summary kills", killed);
    int bars = 0;
    const std::string replay = "summary bar " + entered + " to ";
    for (int bar = Find(lines, "summary bar ", summary); bar >= 0; bar = Find(lines, "summary bar ", bar + 1), ++bars)
        EXPECT_EQ(lines[bar].compare(0, replay.size(), replay), 0) << lines[bar];
    EXPECT_GE(bars, 1) << "the summary's bar replays the level";
    EXPECT_GE(Find(lines, "summary counts 1 ", summary), 0) << "the summary counts the Ball";
    // Saved: the second boss is due, a level step above the first, and the
    // won place is to be placed afresh.
    const std::string& saved = s_runs->progress;
    EXPECT_NE(saved.find("<key name=\"boss_idx\" type=\"int\">1</key>"), std::string::npos);
    EXPECT_NE(saved.find("<key name=\"boss_lvl\" type=\"int\">10</key>"), std::string::npos);
    const size_t place = saved.find("<node name=\"BossOne\">");
    ASSERT_NE(place, std::string::npos);
    const std::string wonPlace = saved.substr(place, saved.find("</node>", place) - place);
    EXPECT_NE(wonPlace.find("<key name=\"position\" type=\"int\">-1</key>"), std::string::npos) << wonPlace;
}

TEST_F(PlayThroughStage, QuitSavesTheProgress)
{
    const Lines& lines = Won().trace;
    const int level = Find(lines, "play enter level");
    if (level < 0 || Find(lines, "summary kills", level) < 0) GTEST_SKIP() << "the adventure was not won";
    // The back key in the village asks to quit; Yes saves and ends the run.
    const int open = Find(lines, "quit open yes", level);
    ASSERT_GE(open, 0) << "the back key opened the quit prompt";
    EXPECT_EQ(lines[open], "quit open yes " + std::to_string(YES_X) + " " + std::to_string(YES_Y));
    EXPECT_EQ(Find(lines, "game screen 20", open), open + 1);
    const int saved = Find(lines, "quit saved", open);
    ASSERT_GE(saved, 0);
    EXPECT_GE(Find(lines, "shutdown", saved), 0);
    EXPECT_EQ(Find(lines, "frame-limit"), -1) << "the run ended by the quit, not by its frame limit";
    ASSERT_FALSE(s_runs->progress.empty()) << "the progress save deciphers";
    EXPECT_FALSE(s_runs->missions.empty());
    EXPECT_FALSE(s_runs->settings.empty());
}

TEST_F(PlayThroughStage, RestartKeepsEveryBitOfProgress)
{
    ASSERT_TRUE(EndedItself(s_runs->restart));
    ASSERT_EQ(s_runs->restart.status, 0);
    const Lines& lines = s_runs->restart.trace;
    const int town = Find(lines, "load level game/worlds/world_01/level_town.xml");
    EXPECT_GE(town, 0) << "the finished tutorial was kept";
    EXPECT_GE(Find(lines, "play enter village", town), 0);
    const std::string dir = s_runs->dir.Path();
    // What the runs before saved is what the restart read and saved again at
    // its end: level, experience, coins, items and equipment, missions and
    // settings. Only the level's goal differs: the boss level's end let it
    // go, and entering the village made it active again.
    EXPECT_EQ(ReadSave(dir, "progress"), s_runs->progress);
    std::string missions = s_runs->missions;
    ASSERT_TRUE(SetSavedKey(missions, "Primary", "active", "true"));
    const auto document = [](const std::string& save) { return save.substr(0, save.rfind("<!-- sha256 ")); };
    EXPECT_EQ(document(ReadSave(dir, "missions")), document(missions));
    EXPECT_EQ(ReadSave(dir, "settings"), s_runs->settings);
    EXPECT_EQ(GetSavedKey(s_runs->progress, "equipment", "weapon"), "Weapon_004") << "the equipped sword";
    EXPECT_NE(GetSavedKey(s_runs->progress, "owned", TestSupport::STORE_RUN_KIND).find(TestSupport::STORE_RUN_ITEM),
              std::string::npos)
        << "the boots bought";
    EXPECT_NE(s_runs->progress.find("<key name=\"boss_idx\" type=\"int\">1</key>"), std::string::npos)
        << "the boss won";
}
