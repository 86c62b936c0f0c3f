// What the forest's first level lets a player meet, played by the real
// program on the real pack and read back from its trace and saves. One run
// walks the hero into the level, owning the GearBrylls perk,
// with the map potion running and the bug-squashing daily quest drawn: he
// waits a while by the lizard and the snake, walks at the monsters until
// one strikes him, turns back to the wall behind where he came in and
// walks up and down along it, squashing the ants and spiders there. Another fights the level's
// monsters with the horn quest one piece short of its end, and takes the
// finished quest home to the old hag, who pays its reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "GameRun.h"
#include "support/BossRunScript.h"
#include "support/TestSupport.h"

namespace {

using PlayThrough::Lines;

const int FRAME_LIMIT = 5000; // stops a run whose script waits in vain

// The date the daily quests were drawn on, as the game writes it, in the
// time zone the runs see.
std::string RunDate()
{
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", PlayThrough::AfternoonZone().c_str(), 1);
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    return std::to_string(local.tm_year) + "-" + std::to_string(local.tm_mon) + "-" + std::to_string(local.tm_mday);
}

// A saved missions branch: the missions of `active` running, with the
// progress keys given, and today's daily quests drawn: those of `active`.
std::string Missions(const std::map<std::string, std::string>& active)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<registry><node name=\"/missions\">"
                       "<key name=\"version\" type=\"int\">2</key>"
                       "<key name=\"daily_quest_creation_date\" type=\"string\">" +
                       RunDate() + "</key><key name=\"daily_quest_multiplier\" type=\"float\">1</key>";
    for (const auto& mission : active)
        text += "<node name=\"" + mission.first +
                "\"><key name=\"active\" type=\"bool\">true</key>"
                "<key name=\"completed\" type=\"bool\">false</key>" +
                mission.second + "</node>";
    // The other daily quests start out drawn unless saved otherwise.
    for (const char* id : {"dq_kill_monsters", "dq_collect_xp", "dq_splash_bugs", "dq_daily_adventure", "dq_buy_potion",
                           "dq_revive", "dq_break_pots", "dq_gain_level"})
        if (!active.count(id))
            text += std::string("<node name=\"") + id + "\"><key name=\"active\" type=\"bool\">false</key></node>";
    return text + "</node></registry>\n";
}

// The tutorial-done progress with the map's places pinned (the forest's
// first level chosen), the owned perks and `extra` put into "/progress".
bool WriteSaves(const std::string& dir, const std::string& perks, const std::string& extra,
                const std::string& missions)
{
    return PlayThrough::WritePlayedProgress(dir, perks, extra) && PlayThrough::WriteSave(dir, "missions", missions);
}

// The map potion, bought a moment ago.
std::string MapPotion()
{
    const std::string now = std::to_string(static_cast<long long>(std::time(nullptr)));
    return "<node name=\"potions\"><node name=\"Potion_Map\"><key name=\"timestamp\" type=\"int\">" + now +
           "</key></node></node>";
}

// The number after `word` in a line; -1 without it.
int NumberAfter(const std::string& line, const std::string& word)
{
    const size_t at = line.find(" " + word + " ");
    if (at == std::string::npos) return -1;
    return std::atoi(line.c_str() + at + word.size() + 2);
}

// The number of "play life N"; -1 for another line.
int LifeIn(const std::string& line)
{
    const std::string prefix = "play life ";
    if (line.compare(0, prefix.size(), prefix) != 0) return -1;
    return std::atoi(line.c_str() + prefix.size());
}

// The value of a key of a saved node, as text; empty without it.
std::string SavedKey(const std::string& document, const std::string& node, const std::string& key)
{
    const size_t at = document.find("<node name=\"" + node + "\">");
    if (at == std::string::npos) return "";
    const size_t end = document.find("</node>", at);
    const size_t found = document.find("<key name=\"" + key + "\"", at);
    if (found == std::string::npos || found > end) return "";
    const size_t value = document.find('>', found) + 1;
    return document.substr(value, document.find('<', value) - value);
}

struct Runs {
    TestSupport::ScopedTempDir walk, fight;
    PlayThrough::RunResult walkRun, fightRun;
    std::string walkMissions, fightMissions, fightProgress;
};

Runs* s_runs = nullptr;

// The seed at which the forest's monsters carry the horn.
const int HORN_SEED = 3;

class CritterRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_runs = new Runs();
        // To the village's exit and GO; in the level a wait, then the stick
        // held right along the path to the level's exit.
        PlayThrough::Steps walk;
        walk.OutOfTheVillage("play pad 1 stick", 10);
        walk.After("play enter level", 400, "touch 130 515 0").Then(1, "move 180 515 0").Then(1, "move 230 515 0");
        // The first blow taken turns him back to the wall behind the spawn.
        walk.After("play life 9", 0, "move 180 515 0").Then(1, "move 130 515 0").Then(1, "move 80 515 0");
        walk.Then(1, "move 30 515 0");
        // Along the wall, up, down, up and back.
        walk.Then(150, "move 130 415 0").Then(20, "move 130 615 0").Then(40, "move 130 415 0");
        walk.Then(40, "move 130 615 0").Then(20, "release 130 615 0").Then(40, "exit");
        const std::string daily = Missions({{"dq_splash_bugs", ""},
                                            {"dq_kill_monsters", ""},
                                            {"dq_collect_xp", ""},
                                            {"dq_complete_all_daily", ""}});
        if (WriteSaves(s_runs->walk.Path(), "perk_gear_brylls ", MapPotion(), daily))
            s_runs->walkRun = PlayThrough::RunGame(s_runs->walk.Path(), walk.Text(), FRAME_LIMIT, {});
        s_runs->walkMissions = PlayThrough::ReadSave(s_runs->walk.Path(), "missions");

        // The horn quest at four of its five pieces; the hero hunts the
        // level's monsters, strikes them down and picks up what they drop.
        // No potion runs.
        PlayThrough::Steps fight;
        fight.CloseLevelUps().FollowHuntLines(12).OutOfTheVillage();
        // Three blows with each hunt line: they end with the last monster.
        for (int at : {2, 8, 14})
            fight.On("play hunt stick", at, "touch 866 515 1").On("play hunt stick", at + 2, "release 866 515 1");
        // Home in the village the old hag shows her "!": the stick held at
        // her until she talks, her button tapped, and her screen pays the
        // quest's reward.
        fight.On("play citizen stick OldHag", 0, "touch 130 515 0").On("play citizen stick OldHag", 1, "move @ 0");
        fight.On("play citizen stick OldHag", 12, "release @ 0");
        // The summary's home button (580 493, as "summary button home" says)
        // is tapped whenever the summary shows: a star picked up as the level
        // ends can raise a level, whose screen covers the summary and takes
        // the first tap, and the summary shows again when it closes.
        fight.On("game screen 5", 40, "touch 580 493 2").On("game screen 5", 42, "release 580 493 2");
        // The notice that she is there now is closed with back.
        fight.On("game screen 18", 20, "key back");
        fight.After("play citizen-talks OldHag", 14, "touch 866 515 1").Then(2, "release 866 515 1");
        fight.After("game screen 37", 80, "exit");
        PlayThrough::SetRunSeed(HORN_SEED);
        const std::string horn =
            Missions({{"cq_horn", "<key name=\"GetCollectible5\" type=\"float\">4</key>"}});
        if (WriteSaves(s_runs->fight.Path(), "", "", horn))
            s_runs->fightRun = PlayThrough::RunGame(s_runs->fight.Path(), fight.Text(), FRAME_LIMIT, {});
        PlayThrough::SetRunSeed(7);
        s_runs->fightMissions = PlayThrough::ReadSave(s_runs->fight.Path(), "missions");
        s_runs->fightProgress = PlayThrough::ReadSave(s_runs->fight.Path(), "progress");
    }
    static void TearDownTestSuite()
    {
        // TARNWICK_CRITTERS_KEEP=DIR keeps the traces and missions there,
        // and the walk's saves.
        if (const char* keep = std::getenv("TARNWICK_CRITTERS_KEEP")) {
            TestSupport::WriteFileText(std::string(keep) + "/walk.trace",
                                       TestSupport::ReadFileText(s_runs->walk.Path() + "/trace.txt"));
            TestSupport::WriteFileText(std::string(keep) + "/walk.missions", s_runs->walkMissions);
            TestSupport::WriteFileText(std::string(keep) + "/fight.trace",
                                       TestSupport::ReadFileText(s_runs->fight.Path() + "/trace.txt"));
            TestSupport::WriteFileText(std::string(keep) + "/fight.missions", s_runs->fightMissions);
            std::error_code ignored;
            std::filesystem::copy(s_runs->walk.Path() + "/saves", std::string(keep) + "/walk_saves",
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing,
                                  ignored);
        }
        delete s_runs;
        s_runs = nullptr;
    }
};

TEST_F(CritterRun, TheWalkReachesTheForest)
{
    ASSERT_EQ(s_runs->walkRun.status, 0);
    const Lines& lines = s_runs->walkRun.trace;
    EXPECT_EQ(TestSupport::FindLine(lines, "frame-limit"), -1) << "the run ended by its script";
    EXPECT_GE(TestSupport::FindLine(lines, "map go game/worlds/world_01/level1.xml"), 0);
}

// The lizard and the snake crawl in runs inside their areas: each run adds
// a segment to the body until it has five, and from then on the tail
// shortens as the head moves on, so the body never grows much longer.
TEST_F(CritterRun, TheLizardAndTheSnakeCrawlInsideTheirAreas)
{
    const Lines& lines = s_runs->walkRun.trace;
    const int level = TestSupport::FindLine(lines, "play enter level");
    ASSERT_GE(level, 0);
    const int critters = TestSupport::FindLine(lines, "play critters ", level);
    ASSERT_GE(critters, 0);
    EXPECT_EQ(NumberAfter(lines[critters], "snakes"), 2) << lines[critters];
    for (const char* snake : {"play snake 0 ", "play snake 1 "}) {
        SCOPED_TRACE(snake);
        int most = 0, samples = 0;
        std::string first, last;
        for (int i = TestSupport::FindLine(lines, snake, level); i >= 0; i = TestSupport::FindLine(lines, snake, i + 1)) {
            EXPECT_NE(lines[i].find(" inside"), std::string::npos) << lines[i];
            most = std::max(most, NumberAfter(lines[i], "segments"));
            const std::string at = lines[i].substr(lines[i].find(" at "));
            if (first.empty()) first = at;
            last = at;
            ++samples;
        }
        EXPECT_GE(samples, 5);
        EXPECT_GE(most, 5) << "the body grows to five segments";
        EXPECT_LE(most, 6) << "and the tail follows the head from then on";
        EXPECT_NE(first, last) << "the head moved";
    }
}

// Squashing five ants and spiders does the day's bug quest; each squash
// heals a hero who owns GearBrylls.
TEST_F(CritterRun, FiveSquashedBugsDoTheDailyQuestAndGearBryllsHeals)
{
    const Lines& lines = s_runs->walkRun.trace;
    const int level = TestSupport::FindLine(lines, "play enter level");
    ASSERT_GE(level, 0);
    // The lines where the squashed count and the life bar went up.
    std::vector<int> squashes, rises;
    int squashed = 0;
    for (int i = level, life = -1; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i].compare(0, 14, "play critters ") == 0) {
            const int now = NumberAfter(lines[i], "squashed");
            if (now > squashed) squashes.push_back(i);
            squashed = std::max(squashed, now);
        }
        const int value = LifeIn(lines[i]);
        if (value < 0) continue;
        if (life >= 0 && value > life) rises.push_back(i);
        life = value;
    }
    // Nothing else heals him here: every rise comes with a squash, in the
    // lines of the same frame.
    int healed = 0;
    for (int rise : rises) {
        bool near = false;
        for (int squash : squashes) near = near || std::abs(squash - rise) <= 3;
        EXPECT_TRUE(near) << lines[rise];
        healed += near ? 1 : 0;
    }
    EXPECT_EQ(squashed, 5) << "every ant and spider squashed";
    EXPECT_GE(healed, 1) << "a squash healed the hurt hero";
    EXPECT_EQ(SavedKey(s_runs->walkMissions, "dq_splash_bugs", "completed"), "true") << s_runs->walkMissions;
    EXPECT_GE(TestSupport::FindLine(lines, "banner Splash 5 bugs / Daily quest completed!", level), 0);
}

// The map potion turns on the treasure arrow, which points at the nearest
// pot or chest.
TEST_F(CritterRun, TheMapPotionShowsTheTreasureArrow)
{
    const Lines& lines = s_runs->walkRun.trace;
    const int level = TestSupport::FindLine(lines, "play enter level");
    ASSERT_GE(level, 0);
    int pointing = 0;
    for (int i = TestSupport::FindLine(lines, "play arrow treasure ", level); i >= 0;
         i = TestSupport::FindLine(lines, "play arrow treasure ", i + 1)) {
        EXPECT_NE(lines[i], "play arrow treasure off");
        if (lines[i] != "play arrow treasure none") ++pointing;
    }
    EXPECT_GE(pointing, 1);
    // Without the potion the arrow stays off.
    const Lines& plain = s_runs->fightRun.trace;
    const int plainLevel = TestSupport::FindLine(plain, "play enter level");
    ASSERT_GE(plainLevel, 0);
    int off = 0;
    for (int i = TestSupport::FindLine(plain, "play arrow treasure ", plainLevel); i >= 0;
         i = TestSupport::FindLine(plain, "play arrow treasure ", i + 1)) {
        EXPECT_EQ(plain[i], "play arrow treasure off");
        ++off;
    }
    EXPECT_GE(off, 1);
}

// The fifth horn picked up finishes the horn quest's objective: its banner
// says so and the quest waits for the old hag. Back in the village she shows
// her "!", the hero walks into her, and her screen completes the quest and
// pays its coins, saved with the progress.
TEST_F(CritterRun, TheLastPieceFinishesTheCollectibleQuestAndTheOldHagPaysIt)
{
    ASSERT_EQ(s_runs->fightRun.status, 0);
    const Lines& lines = s_runs->fightRun.trace;
    EXPECT_EQ(TestSupport::FindLine(lines, "frame-limit"), -1) << "the run ended by its script";
    const int picked = TestSupport::FindLine(lines, "play picked collectible horn");
    ASSERT_GE(picked, 0) << "a horn was picked up";
    EXPECT_GE(TestSupport::FindLine(lines, "banner Find 5 horns / Collection completed!", picked), 0);
    EXPECT_GE(TestSupport::FindLine(lines, "summary button home 580 493", picked), 0)
        << "the script taps the summary's home button where it stands";
    const int home = TestSupport::FindLine(lines, "play enter village", picked);
    ASSERT_GE(home, 0);
    EXPECT_GE(TestSupport::FindLine(lines, "play marker OldHag !", home), 0) << "the quest waits for her";
    const int visited = TestSupport::FindLine(lines, "play citizen-visited OldHag", home);
    ASSERT_GE(visited, 0) << "the hero talked to her";
    EXPECT_GE(TestSupport::FindLine(lines, "game screen 37", visited), 0) << "her screen opened";
    // The horn quest comes round again later: paid, it starts over from no
    // pieces and gives way to the next collectible quest.
    EXPECT_EQ(SavedKey(s_runs->fightMissions, "cq_horn", "GetCollectible5"), "0.000000") << s_runs->fightMissions;
    EXPECT_EQ(SavedKey(s_runs->fightMissions, "cq_horn", "active"), "false") << s_runs->fightMissions;
    EXPECT_EQ(SavedKey(s_runs->fightMissions, "cq_amulet", "active"), "true") << s_runs->fightMissions;
    // The saved purse holds the hundred coins he started with, those he
    // picked up in the level, the level's reward on its summary and the
    // quest's 300.
    const int summary = TestSupport::FindLine(lines, "summary kills ");
    ASSERT_GE(summary, 0);
    int coins = NumberAfter(lines[summary], "reward");
    for (const std::string& line : lines)
        if (line.compare(0, 18, "play picked coins ") == 0) coins += std::atoi(line.c_str() + 18);
    EXPECT_GT(coins, 0);
    EXPECT_FLOAT_EQ(std::stof("0" + PlayThrough::GetSavedKey(s_runs->fightProgress, "collectible", "2")),
                    100.0f + coins + 300.0f);
}

} // namespace
