// What the joined services show a player, played by the real program from
// its own start-up on the real pack, read back from its trace (the sights the
// play screen reports at each change). Two walks from the village into the
// forest: one by day with nothing running, one at night with the speed,
// experience and greed potions running and the FastLearner perk owned, which
// first opens the store through the HUD's coin "+". A third run visits the
// herbalist, whose quest is running, and comes back to the captain. A
// fourth, with two collectible quests and the health and vision potions
// running, fights a level's monsters to the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <sstream>

#include "GameRun.h"
#include "support/BossRunScript.h"
#include "support/TestSupport.h"

namespace {

using PlayThrough::Lines;

const int FRAME_LIMIT = 4000; // stops a run whose script waits in vain

// The tutorial-done progress with the map's places pinned (the forest's
// first level chosen), `extra` put into the "/progress" node and the owned
// perks; the settings with the daylight following the clock, as the
// tutorial leaves them.
bool WriteSaves(const std::string& dir, const std::string& extra, const std::string& perks)
{
    if (!PlayThrough::WritePlayedProgress(dir, perks, extra)) return false;
    std::string settings =
        TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/data/save/settings_defaults.xml");
    return PlayThrough::SetSavedKey(settings, "/settings", "daylightMode", "0") &&
           PlayThrough::WriteSave(dir, "settings", settings);
}

// Bought a moment ago, the potions of the ids.
std::string PotionsOf(std::initializer_list<const char*> ids)
{
    const std::string now = std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string potions = "<node name=\"potions\">";
    for (const char* id : ids)
        potions += std::string("<node name=\"") + id + "\"><key name=\"timestamp\" type=\"int\">" + now +
                   "</key></node>";
    return potions + "</node>";
}

// The speed, experience and greed potions, bought a moment ago.
std::string Potions()
{
    return PotionsOf({"Potion_Speed", "Potion_Xp", "Potion_Greed"});
}

// From the village's spawn, the pad's stick held right to the village exit,
// GO on the world map, and a while in the forest's level.
void WalkIntoTheForest(PlayThrough::Steps& steps, const std::string& start)
{
    steps.OutOfTheVillage(start, 10).After("play enter level", 200, "exit");
}

// The number after a prefix in the first line that starts with it; -1
// without one.
int NumberAfter(const Lines& lines, const std::string& prefix)
{
    const int at = TestSupport::FindLine(lines, prefix);
    if (at < 0) return -1;
    std::istringstream in(lines[at].substr(prefix.size()));
    int value = -1;
    in >> value;
    return value;
}

// "play loot xp V B coin V B collectibles N": the star's and the coin's value
// and bonus.
struct Loot {
    float starValue = -1, starBonus = -1, coinValue = -1, coinBonus = -1;
    int collectibles = -1;
};

Loot ReadLoot(const Lines& lines)
{
    Loot loot;
    const int at = TestSupport::FindLine(lines, "play loot xp ");
    if (at < 0) return loot;
    std::istringstream in(lines[at].substr(std::string("play loot xp ").size()));
    std::string word;
    in >> loot.starValue >> loot.starBonus >> word >> loot.coinValue >> loot.coinBonus >> word >> loot.collectibles;
    return loot;
}

struct Runs {
    TestSupport::ScopedTempDir day, night, quest;
    PlayThrough::RunResult dayRun, nightRun, questRun;
};

Runs* s_runs = nullptr;

class SeamsRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_runs = new Runs();
        PlayThrough::Steps day;
        WalkIntoTheForest(day, "play pad 1 stick");
        if (WriteSaves(s_runs->day.Path(), "", ""))
            s_runs->dayRun = PlayThrough::RunGame(s_runs->day.Path(), day.Text(), FRAME_LIMIT, {});

        // At two in the night: the coin "+" opens the store, which closes
        // again, and the same walk.
        PlayThrough::Steps night;
        night.After("play hud cash", 10, "touch @ 2").Then(2, "release @ 2");
        night.After("store close", 10, "touch @ 2").Then(2, "release @ 2");
        WalkIntoTheForest(night, "game screen 1");
        PlayThrough::SetLocalHour(2);
        if (WriteSaves(s_runs->night.Path(), Potions(), "perk_fast_learner "))
            s_runs->nightRun = PlayThrough::RunGame(s_runs->night.Path(), night.Text(), FRAME_LIMIT, {});
        PlayThrough::SetLocalHour(14);

        // The herbalist's visit: the stick held right until he talks, then
        // his button (the attack button while he talks) and the store's
        // close; the run ends a while after the village shows again.
        PlayThrough::Steps quest;
        quest.After("play pad 1 stick", 5, "touch 130 515 0").Then(1, "move 180 508 0").Then(1, "move 230 500 0");
        quest.After("play citizen-talks Herbalist", 0, "release 230 500 0");
        quest.Then(10, "touch 866 515 1").Then(2, "release 866 515 1");
        quest.After("store close", 10, "touch @ 2").Then(2, "release @ 2");
        quest.After("game screen 1", 200, "exit");
        if (WriteSaves(s_runs->quest.Path(), "", ""))
            s_runs->questRun = PlayThrough::RunGame(s_runs->quest.Path(), quest.Text(), FRAME_LIMIT, {});
    }
    static void TearDownTestSuite()
    {
        // TARNWICK_SEAMS_KEEP=DIR keeps the traces there, to read after a failure.
        if (const char* keep = std::getenv("TARNWICK_SEAMS_KEEP")) {
            TestSupport::WriteFileText(std::string(keep) + "/day.trace",
                                       TestSupport::ReadFileText(s_runs->day.Path() + "/trace.txt"));
            TestSupport::WriteFileText(std::string(keep) + "/night.trace",
                                       TestSupport::ReadFileText(s_runs->night.Path() + "/trace.txt"));
            TestSupport::WriteFileText(std::string(keep) + "/quest.trace",
                                       TestSupport::ReadFileText(s_runs->quest.Path() + "/trace.txt"));
            TestSupport::WriteFileText(std::string(keep) + "/quest.missions",
                                       PlayThrough::ReadSave(s_runs->quest.Path(), "missions"));
        }
        delete s_runs;
        s_runs = nullptr;
    }
};

TEST_F(SeamsRun, BothWalksReachTheForest)
{
    for (const PlayThrough::RunResult* run : {&s_runs->dayRun, &s_runs->nightRun}) {
        ASSERT_EQ(run->status, 0);
        EXPECT_EQ(TestSupport::FindLine(run->trace, "frame-limit"), -1) << "the run ended by its script";
        EXPECT_GE(TestSupport::FindLine(run->trace, "play enter level"), 0);
    }
}

TEST_F(SeamsRun, TheTorchShowsAtANightHourOnly)
{
    const int dayTorch = TestSupport::FindLine(s_runs->dayRun.trace, "play torch ");
    ASSERT_GE(dayTorch, 0);
    EXPECT_EQ(s_runs->dayRun.trace[dayTorch], "play torch off");
    const int nightTorch = TestSupport::FindLine(s_runs->nightRun.trace, "play torch ");
    ASSERT_GE(nightTorch, 0);
    EXPECT_EQ(s_runs->nightRun.trace[nightTorch], "play torch on");
}

TEST_F(SeamsRun, TheSpeedPotionShortensTheWalk)
{
    const int plain = NumberAfter(s_runs->dayRun.trace, "play walk 700 ");
    const int fast = NumberAfter(s_runs->nightRun.trace, "play walk 700 ");
    ASSERT_GT(plain, 0);
    ASSERT_GT(fast, 0);
    // 1.2 times the speed: the same way in about five sixths of the frames.
    EXPECT_LT(fast, plain * 0.9) << fast << " frames with the potion, " << plain << " without";
    EXPECT_GE(TestSupport::FindLine(s_runs->nightRun.trace, "play bonus speed 0.20 xp 0.35 coin 0.50"), 0);
    EXPECT_GE(TestSupport::FindLine(s_runs->dayRun.trace, "play bonus speed 0.00 xp 0.00 coin 0.00"), 0);
}

TEST_F(SeamsRun, PotionsAndFastLearnerRaiseTheLootOfMonstersMadeAfterThem)
{
    const Loot plain = ReadLoot(s_runs->dayRun.trace);
    const Loot rich = ReadLoot(s_runs->nightRun.trace);
    ASSERT_GT(plain.starValue, 0.0f);
    ASSERT_GT(rich.starValue, 0.0f);
    EXPECT_FLOAT_EQ(plain.starBonus, 0.0f);
    EXPECT_FLOAT_EQ(plain.coinBonus, 0.0f);
    // Experience potion 0.25 and FastLearner 0.10; greed potion 0.5.
    EXPECT_NEAR(rich.starBonus, rich.starValue * 0.35f, 0.01f);
    EXPECT_NEAR(rich.coinBonus, rich.coinValue * 0.5f, 0.01f);
}

TEST_F(SeamsRun, TheCoinPlusOpensTheCurrencyPacks)
{
    const Lines& lines = s_runs->nightRun.trace;
    const int tap = TestSupport::FindLine(lines, "play hud cash ");
    ASSERT_GE(tap, 0);
    const int store = TestSupport::FindLine(lines, "game screen 4", tap);
    ASSERT_GE(store, 0);
    // The store traces its buttons as it opens, just before the change.
    const int close = TestSupport::FindLine(lines, "store close", tap);
    ASSERT_GE(close, 0);
    // The currency packs' page: its one tab, and none of the smith's.
    EXPECT_GE(TestSupport::FindLine(lines, "store tab cash", tap), 0);
    EXPECT_GE(TestSupport::FindLine(lines, "store cell Cash_001 buy", tap), 0);
    const int sword = TestSupport::FindLine(lines, "store tab sword", tap);
    EXPECT_TRUE(sword < 0 || sword > close) << lines[sword];
}

TEST_F(SeamsRun, TheDailyChestShowsItsCountdown)
{
    const int at = TestSupport::FindLine(s_runs->dayRun.trace, "play hud daily ");
    ASSERT_GE(at, 0);
    EXPECT_EQ(s_runs->dayRun.trace[at], "play hud daily ##:##:## counting");
}

TEST_F(SeamsRun, TheMonsterArrowPointsAtAnOffScreenMonster)
{
    const Lines& lines = s_runs->dayRun.trace;
    const int level = TestSupport::FindLine(lines, "play enter level");
    ASSERT_GE(level, 0);
    const int shows = TestSupport::FindLine(lines, "play arrow shows ", level);
    ASSERT_GE(shows, 0) << "the arrow shows a monster beyond the screen";
    // It points at the level's nearest monster, a kind of the level.
    const std::string kind = lines[shows].substr(std::string("play arrow shows ").size());
    EXPECT_TRUE(kind.compare(0, 4, "Snot") == 0 || kind.compare(0, 3, "Rat") == 0) << lines[shows];
}

TEST_F(SeamsRun, AFinishedQuestShowsItsBannerAndTheCaptainsMark)
{
    ASSERT_EQ(s_runs->questRun.status, 0);
    const Lines& lines = s_runs->questRun.trace;
    const int visit = TestSupport::FindLine(lines, "play citizen-talks Herbalist");
    ASSERT_GE(visit, 0);
    const int captainBefore = TestSupport::FindLine(lines, "play marker Captain ");
    ASSERT_GE(captainBefore, 0);
    EXPECT_EQ(lines[captainBefore], "play marker Captain -");
    // The banner names the quest's objective and sends the hero back.
    EXPECT_GE(TestSupport::FindLine(lines, "banner Visit the herbalist / Report back to the Captain!", visit), 0);
    EXPECT_GE(TestSupport::FindLine(lines, "play marker Captain !", visit), 0);
}

// The horn and amulet quests running while the forest's monsters are made,
// at a run seed whose rolls give some of them the horn: each monster rolls
// for the collectibles the running quests ask for when it is made. The
// health and vision potions run. In the level the hero walks at the nearest
// monster without striking until they have hurt him, then strikes until
// they are dead, picks up what they drop and sees the cleared stage's
// summary.
const int COLLECTIBLE_SEED = 3;
const int COLLECTIBLE_HURT_FRAMES = 700;
const int COLLECTIBLE_BLOWS = 160;

// The number of "play life N" (not "play life-bars") in a line; -1 for
// another line.
int LifeIn(const std::string& line)
{
    const std::string prefix = "play life ";
    if (line.compare(0, prefix.size(), prefix) != 0) return -1;
    std::istringstream in(line.substr(prefix.size()));
    int value = -1;
    in >> value;
    return value;
}

// The value of the first key of node `node` whose name starts with `key`,
// in a saved registry document; -1 without one.
float SavedValue(const std::string& document, const std::string& node, const std::string& key)
{
    const size_t at = document.find("<node name=\"" + node + "\">");
    if (at == std::string::npos) return -1.0f;
    const size_t end = document.find("</node>", at);
    const size_t found = document.find("<key name=\"" + key, at);
    if (found == std::string::npos || found > end) return -1.0f;
    const size_t value = document.find('>', found);
    if (value == std::string::npos) return -1.0f;
    return std::strtof(document.c_str() + value + 1, nullptr);
}

class SeamsCollectibleRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TestSupport::ScopedTempDir();
        s_run = new PlayThrough::RunResult();
        std::string missions = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<registry><node name=\"/missions\">"
                               "<key name=\"version\" type=\"int\">2</key>";
        for (const char* id : {"cq_amulet", "cq_horn"})
            missions += std::string("<node name=\"") + id +
                        "\"><key name=\"active\" type=\"bool\">true</key>"
                        "<key name=\"completed\" type=\"bool\">false</key></node>";
        missions += "</node></registry>\n";
        // Into the forest's level; there the stick follows the hunt's lines,
        // each held a while, and the blows come later; a level-up screen is
        // closed by its Back wherever it comes.
        PlayThrough::Steps steps;
        steps.CloseLevelUps().FollowHuntLines(12).OutOfTheVillage();
        // The blows begin once the monsters have hurt him a while.
        steps.After("play enter level", COLLECTIBLE_HURT_FRAMES, "touch 866 515 1").Then(2, "release 866 515 1");
        for (int blow = 0; blow < COLLECTIBLE_BLOWS; ++blow) steps.Tap(4, 866, 515, 1);
        steps.Then(20, "exit");
        PlayThrough::SetRunSeed(COLLECTIBLE_SEED);
        if (WriteSaves(s_dir->Path(), PotionsOf({"Potion_Health", "Potion_Vision"}), "") &&
            PlayThrough::WriteSave(s_dir->Path(), "missions", missions))
            *s_run = PlayThrough::RunGame(s_dir->Path(), steps.Text(), FRAME_LIMIT, {});
        PlayThrough::SetRunSeed(7);
        s_missions = new std::string(PlayThrough::ReadSave(s_dir->Path(), "missions"));
    }
    static void TearDownTestSuite()
    {
        if (const char* keep = std::getenv("TARNWICK_SEAMS_KEEP")) {
            TestSupport::WriteFileText(std::string(keep) + "/collectible.trace",
                                       TestSupport::ReadFileText(s_dir->Path() + "/trace.txt"));
            TestSupport::WriteFileText(std::string(keep) + "/collectible.missions", *s_missions);
        }
        delete s_missions;
        delete s_run;
        delete s_dir;
    }
    static TestSupport::ScopedTempDir* s_dir;
    static PlayThrough::RunResult* s_run;
    static std::string* s_missions;
};

TestSupport::ScopedTempDir* SeamsCollectibleRun::s_dir = nullptr;
PlayThrough::RunResult* SeamsCollectibleRun::s_run = nullptr;
std::string* SeamsCollectibleRun::s_missions = nullptr;

TEST_F(SeamsCollectibleRun, TheMonstersOfALevelCarryTheRunningQuestsItem)
{
    ASSERT_EQ(s_run->status, 0);
    const Lines& lines = s_run->trace;
    EXPECT_EQ(TestSupport::FindLine(lines, "frame-limit"), -1) << "the run ended by its script";
    // The running quest's objective, as the collectible pickup's marker
    // shows it: it names what to find.
    const int start = TestSupport::FindLine(lines, "play collectible-quest ");
    ASSERT_GE(start, 0);
    EXPECT_EQ(lines[start], "play collectible-quest Find 5 horns");
    // Monsters made for the level won the quest's item: it lies hidden in
    // their loot until they die.
    EXPECT_GE(ReadLoot(lines).collectibles, 1);
}

TEST_F(SeamsCollectibleRun, AKilledCarrierDropsTheItemAndTheQuestProgresses)
{
    ASSERT_EQ(s_run->status, 0);
    const Lines& lines = s_run->trace;
    const int level = TestSupport::FindLine(lines, "play enter level");
    ASSERT_GE(level, 0);
    const int kill = TestSupport::FindLine(lines, "play enemy-killed ", level);
    ASSERT_GE(kill, 0);
    // A monster's death drops the horn, which flies to the hero.
    const int picked = TestSupport::FindLine(lines, "play picked collectible ", kill);
    ASSERT_GE(picked, 0) << "a dead monster's horn was picked up";
    EXPECT_EQ(lines[picked], "play picked collectible horn");
    // The horn quest's count, as the run saved it, rose from none by the
    // horns picked up.
    int horns = 0;
    for (int i = picked; i >= 0; i = TestSupport::FindLine(lines, "play picked collectible horn", i + 1)) ++horns;
    EXPECT_FLOAT_EQ(SavedValue(*s_missions, "cq_horn", "GetCollectible"), static_cast<float>(horns)) << *s_missions;
}

TEST_F(SeamsCollectibleRun, TheClearedStagesSummaryAsksForItsAdvertPlacement)
{
    // The last monster's death clears the stage; its summary asks for its
    // placement as it opens.
    const Lines& lines = s_run->trace;
    const int summary = TestSupport::FindLine(lines, "summary kills ");
    ASSERT_GE(summary, 1) << "the stage was cleared";
    EXPECT_EQ(lines[summary - 1], "adverts placement stage_cleared");
}

TEST_F(SeamsCollectibleRun, TheHealthPotionHealsAHurtHero)
{
    const Lines& lines = s_run->trace;
    const int level = TestSupport::FindLine(lines, "play enter level");
    ASSERT_GE(level, 0);
    const int levelUp = TestSupport::FindLine(lines, "play level-up", level);
    const int end = levelUp >= 0 ? levelUp : static_cast<int>(lines.size());
    // The hits wear his life down; at the hit that leaves him a quarter or
    // less, the potion gives him half his life back at once, so the HUD's
    // bar goes from its last value straight to the healed one. Before a
    // level-up nothing else raises it, and the potion works once.
    int before = -1, healed = -1, rises = 0;
    for (int i = level, last = -1; i < end; ++i) {
        const int life = LifeIn(lines[i]);
        if (life < 0) continue;
        if (last >= 0 && life > last) {
            ++rises;
            if (healed < 0) {
                before = last;
                healed = life;
            }
        }
        last = life;
    }
    ASSERT_GE(healed, 0) << "the bar never rose";
    EXPECT_EQ(rises, 1);
    // The life the hit left, half his life below the healed one, was a
    // quarter or less, and below the bar's value before the hit.
    const int hit = healed - 50;
    EXPECT_LE(hit, 26) << before << " -> " << healed;
    EXPECT_LT(hit, before) << before << " -> " << healed;
    EXPECT_GT(hit, 0);
}

TEST_F(SeamsCollectibleRun, TheVisionPotionShowsTheMonstersLifeBars)
{
    const Lines& lines = s_run->trace;
    const int level = TestSupport::FindLine(lines, "play enter level");
    ASSERT_GE(level, 0);
    // Every living monster of the level shows its bar, from the first frame
    // and whenever their number changes; a monster a spawner makes later
    // joins without one, until the next level load.
    const int appeared = TestSupport::FindLine(lines, "play monster-appeared ", level);
    int checked = 0;
    for (int i = TestSupport::FindLine(lines, "play life-bars ", level); i >= 0;
         i = TestSupport::FindLine(lines, "play life-bars ", i + 1)) {
        int barred = -1, living = -1;
        std::string of;
        std::istringstream in(lines[i].substr(std::string("play life-bars ").size()));
        in >> barred >> of >> living;
        if (appeared < 0 || i < appeared) {
            EXPECT_EQ(barred, living) << lines[i];
            ++checked;
        } else {
            EXPECT_LE(barred, living) << lines[i];
        }
    }
    EXPECT_GE(checked, 1);
    const int first = TestSupport::FindLine(lines, "play life-bars ", level);
    ASSERT_GE(first, 0);
    EXPECT_NE(lines[first], "play life-bars 0 of 0") << "the level has monsters";
}

} // namespace
