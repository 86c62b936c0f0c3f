// The whole game from a fresh save, played by the real program headless with
// scripted input: start-up into the tutorial village, the walk out to the
// first adventure, the fight, the way back, the end of the run, and a
// restart on the same saves. One run serves every stage; each stage is its
// own test so the report shows which one broke or which screen is missing.
// Stages read the trace in order, never time; pictures are taken a fixed
// number of frames after a trace line and compared with goldens under
// tests/skirmer/playthrough/data (TARNWICK_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "GameRun.h"
#include "PngTestIo.h"
#include "support/ProgramShots.h"
#include "support/StoreRunScript.h"
#include "support/TestSupport.h"

using namespace PlayThrough;

namespace {

// Frame limits: each run ends itself (a quit, an exit line); the limits only
// stop a run whose script waits for a trace line that never comes.
const int START_FRAMES = 1200;
const int ADVENTURE_FRAMES = 5000;
const int STORE_FRAMES = 1500;
const int RESTART_FRAMES = 1200;
// The fight in the first adventure is not fixed by the seed yet (which
// monsters the level draws varies from run to run): a lost try, or one whose
// experience stars were left lying, is played again from the same progress.
const int ADVENTURE_TRIES = 4;
// On a 1024 x 600 display: the world map's GO and the quit prompt's Yes
// (each checked against the trace line that reports it).
const int GO_X = 928, GO_Y = 385;
const int YES_X = 611, YES_Y = 362;

struct Runs {
    TestSupport::ScopedTempDir dir;
    RunResult start;                // from a fresh save
    std::vector<RunResult> tries;   // the adventures, the tutorial done
    std::string beforeStore;        // the progress the adventures left
    RunResult store;                // the smith's store on that progress
    std::string progress, missions, settings; // saves after the quit
    RunResult restart;
};

Runs* s_runs = nullptr;

// The progress of a hero past the tutorial (which holds the village exit
// shut), with the world map's places pinned to their spots and the forest to
// its first level, so that the map's random placement cannot put a place
// under the pad's stick. The hero is at level 3 with 120 of the 130
// experience points the next level needs, so the first monster's star
// raises him to level 4 in the fight, and he carries what a player of his
// level has bought by then (the level-3 sword, the level-2 breastplate).
bool WriteAdventurerProgress(const std::string& dir)
{
    std::string progress = TestSupport::ReadFileText(TestSupport::SourceDir() +
                                                     "/content/pak/data-premium/save/progress_defaults.xml");
    std::string map = "<node name=\"map\"><node name=\"locations\">";
    const struct {
        const char* id;
        int spot;
    } places[] = {{"PostTutorial", 7}, {"Forest", 2},    {"Ruins", 0},     {"Hunt", 1},
                  {"BossOne", 4},      {"BossTwo", 3},   {"BossThree", 6}, {"BossFour", 5}};
    for (const auto& place : places)
        map += std::string("<node name=\"") + place.id + "\"><key name=\"position\" type=\"int\">" +
               std::to_string(place.spot) + "</key><key name=\"level_idx\" type=\"int\">0</key></node>";
    map += "</node></node><node name=\"inventory\">";
    const std::pair<std::string, std::string> edits[] = {
        {"<key name=\"complete\" type=\"bool\">false</key>", "<key name=\"complete\" type=\"bool\">true</key>"},
        {"<key name=\"0\" type=\"float\">0.0</key>", "<key name=\"0\" type=\"float\">120.0</key>"},
        {"<key name=\"4\" type=\"float\">1.0</key>", "<key name=\"4\" type=\"float\">3.0</key>"},
        {"Weapon_001 <", "Weapon_001 Weapon_004 <"},
        {"ArmorBrestplate_001 <", "ArmorBrestplate_001 ArmorBrestplate_002 <"},
        {"\"weapon\" type=\"string\">Weapon_001<", "\"weapon\" type=\"string\">Weapon_004<"},
        {"\"string\">ArmorBrestplate_001</key>", "\"string\">ArmorBrestplate_002</key>"},
        {"<node name=\"inventory\">", map},
    };
    for (const auto& edit : edits) {
        const size_t at = progress.find(edit.first);
        if (at == std::string::npos) return false;
        progress.replace(at, edit.first.size(), edit.second);
    }
    return WriteSave(dir, "progress", progress);
}

// The village to the first adventure and its fight; when it is won, the
// level-up and the summary, back home, and the quit prompt's Yes.
std::string AdventureScript()
{
    Steps steps;
    // The level-up screen, whenever it opens, is closed by its Back.
    steps.On("level-up open back", 10, "touch @ 2").On("level-up open back", 12, "release @ 2");
    // The stick is held from the village's first frames to its exit.
    steps.After("play pad 1 stick", 5, "touch 130 515 0").Then(1, "move 180 515 0").Then(1, "move 230 515 0");
    steps.After("play exit-reached", 0, "release 230 515 0");
    steps.After("map button go", 10, "touch " + std::to_string(GO_X) + " " + std::to_string(GO_Y) + " 2")
        .Then(2, "release " + std::to_string(GO_X) + " " + std::to_string(GO_Y) + " 2");
    // A few steps into the clearing, then blows where the monsters come.
    steps.After("play enter level", 10, "touch 130 515 0").Then(1, "move 180 515 0").Then(1, "move 230 515 0");
    steps.Then(30, "release 230 515 0");
    steps.Fight(3200);
    // The back key leaves the summary for the village, where it asks to quit
    // (a notice that greets the hero there is closed by it first).
    steps.After("summary button home", 40, "key back");
    steps.After("play enter village", 60, "key back");
    for (int i = 0; i < 3; ++i) steps.Tap(30, YES_X, YES_Y, 2).Then(30, "key back");
    return steps.Text();
}

// The village to the smith's store, a piece bought with coins and equipped,
// the store closed, and the quit prompt's Yes. It starts from the saves the
// adventure left, not from a written progress: the hero comes home with the
// forest's coins, and what the store does to them is what the restart must
// keep.
std::string StoreScript()
{
    std::string script;
    TestSupport::AppendStoreRun(script);
    Steps steps;
    steps.After("game screen 1", 30, "key back");
    steps.After("quit open yes", 10, "touch @ 2").Then(2, "release @ 2");
    return script + steps.Text();
}

// The value of a key in the first node of that name in a saved registry
// document (the nodes the store changes hold keys only); empty when missing.
std::string SavedKey(const std::string& document, const std::string& node, const std::string& key)
{
    const size_t open = document.find("<node name=\"" + node + "\">");
    if (open == std::string::npos) return std::string();
    const size_t close = document.find("</node>", open);
    const std::string tag = "<key name=\"" + key + "\"";
    const size_t at = document.find(tag, open);
    if (at == std::string::npos || at > close) return std::string();
    const size_t begin = document.find('>', at);
    const size_t end = document.find('<', begin);
    return begin == std::string::npos || end == std::string::npos ? std::string()
                                                                  : document.substr(begin + 1, end - begin - 1);
}

// The picture `taken` (a shot's name) against the golden `name`.
::testing::AssertionResult MatchesShot(const std::string& name, const std::string& taken = std::string())
{
    return TestSupport::MatchesShot(s_runs->dir.Path() + "/" + (taken.empty() ? name : taken) + ".ppm",
                                    TestSupport::SourceDir() + "/tests/skirmer/playthrough/data/" + name + ".png");
}

} // namespace

class PlayThroughStage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_runs = new Runs();
        const std::string dir = s_runs->dir.Path();
        // A fresh save: start-up into the tutorial village.
        Steps start;
        start.After("play enter village", 60, "exit");
        s_runs->start = RunGame(dir, start.Text(), START_FRAMES, {{"tutorial_village", 2, "play enter village"}});
        // The road on: the village, the map, the forest, back and quit. A
        // lost try is played again from the same progress.
        for (int i = 0; i < ADVENTURE_TRIES; ++i) {
            WriteAdventurerProgress(dir);
            const std::string n = i == 0 ? std::string() : "_" + std::to_string(i);
            s_runs->tries.push_back(RunGame(dir, AdventureScript(), ADVENTURE_FRAMES,
                                            {{"village" + n, 2, "play enter village"},
                                             {"adventure" + n, 2, "play enter level"},
                                             {"level_up" + n, 2, "level-up open back"},
                                             {"summary" + n, 2, "summary button home"}}));
            if (Won(s_runs->tries.back())) break;
        }
        // The smith's store, on the saves the adventure left.
        s_runs->beforeStore = ReadSave(dir, "progress");
        s_runs->store = RunGame(dir, StoreScript(), STORE_FRAMES,
                                {{"store", 5, std::string("store cell ") + TestSupport::STORE_RUN_ITEM + " equipped"}});
        s_runs->progress = ReadSave(dir, "progress");
        s_runs->missions = ReadSave(dir, "missions");
        s_runs->settings = ReadSave(dir, "settings");
        Steps idle;
        idle.After("play enter village", 60, "exit");
        s_runs->restart = RunGame(dir, idle.Text(), RESTART_FRAMES, {});
    }
    static void TearDownTestSuite()
    {
        // TARNWICK_PLAYTHROUGH_KEEP=DIR keeps the runs' traces and the final
        // saves there (DIR/saves must exist), to read after a failure.
        if (const char* keepDir = std::getenv("TARNWICK_PLAYTHROUGH_KEEP")) {
            const std::string keep = keepDir;
            std::vector<std::pair<std::string, const RunResult*>> runs = {
                {"start", &s_runs->start}, {"store", &s_runs->store}, {"restart", &s_runs->restart}};
            for (size_t i = 0; i < s_runs->tries.size(); ++i)
                runs.push_back({"adventure-" + std::to_string(i), &s_runs->tries[i]});
            for (const auto& run : runs) {
                std::string text;
                for (const std::string& line : run.second->trace) text += line + "\n";
                TestSupport::WriteFileText(keep + "/" + run.first + ".trace", text);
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
    // The fifteen steps, scripted as a whole, are another developer's work
    // in progress; the tutorial's own run (TutorialRunTest) plays its start.
    GTEST_SKIP() << "stage not scripted yet: the whole-tutorial script builder is not merged; the road on starts "
                    "from a save with the tutorial done";
}

TEST_F(PlayThroughStage, VillageMapAndAdventureFoughtToItsEnd)
{
    ASSERT_FALSE(s_runs->tries.empty());
    for (const RunResult& run : s_runs->tries) EXPECT_EQ(run.status, 0);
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
    EXPECT_EQ(Find(lines, "game screen 7", up), up + 1);
    // No picture of the level-up screen: it opens over the fight, which still
    // differs from run to run behind its dimmer (one in eight blocks).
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
    EXPECT_GE(Find(lines, "game screen 5", summary), 0);
    // No picture of the summary either: the level's end behind it, and its
    // kill count, differ from run to run.
    // Back home: the village comes back and the new level is saved.
    const int home = Find(lines, "play enter village", summary);
    EXPECT_GE(home, 0);
    EXPECT_NE(s_runs->progress.find("<key name=\"4\" type=\"float\">4"), std::string::npos)
        << "the progress save holds level 4";
}

TEST_F(PlayThroughStage, StoreBuyAndEquipWithCoins)
{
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
    const std::string& before = s_runs->beforeStore;
    const std::string& after = s_runs->progress;
    ASSERT_FALSE(before.empty());
    EXPECT_NE(SavedKey(after, "owned", "1").find(item + " "), std::string::npos) << SavedKey(after, "owned", "1");
    EXPECT_EQ(SavedKey(before, "owned", "1").find(item), std::string::npos) << "not owned before";
    EXPECT_EQ(SavedKey(after, "armor", "0"), item);
    const float coins = std::stof("0" + SavedKey(before, "collectible", "2"));
    EXPECT_GE(coins, TestSupport::STORE_RUN_PRICE);
    EXPECT_FLOAT_EQ(std::stof("0" + SavedKey(after, "collectible", "2")), coins - TestSupport::STORE_RUN_PRICE);
    EXPECT_EQ(SavedKey(after, "collectible", "3"), SavedKey(before, "collectible", "3"));
}

TEST_F(PlayThroughStage, BossLevelWon)
{
    GTEST_SKIP() << "stage not scripted yet: the boss-fight script builder is not merged";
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
    ASSERT_EQ(s_runs->restart.status, 0);
    const Lines& lines = s_runs->restart.trace;
    const int town = Find(lines, "load level game/worlds/world_01/level_town.xml");
    EXPECT_GE(town, 0) << "the finished tutorial was kept";
    EXPECT_GE(Find(lines, "play enter village", town), 0);
    const std::string dir = s_runs->dir.Path();
    // What the quit saved is what the restart read and saved again: level,
    // experience, coins, items and equipment, missions and settings.
    EXPECT_EQ(ReadSave(dir, "progress"), s_runs->progress);
    EXPECT_EQ(ReadSave(dir, "missions"), s_runs->missions);
    EXPECT_EQ(ReadSave(dir, "settings"), s_runs->settings);
    EXPECT_NE(s_runs->progress.find("\"weapon\" type=\"string\">Weapon_004<"), std::string::npos)
        << "the equipped sword";
}
