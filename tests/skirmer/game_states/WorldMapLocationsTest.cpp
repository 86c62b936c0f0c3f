// The world map's locations: reading the locations file, placement kept in
// the registry across a restart, boss progression and its catch-up, daily
// locks at midnight on a fake clock, locks, requirements, rewards and
// visibility, and the damaged-save and empty-data cases.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "GameStorage.h"
#include "skirmer/common/TimeUtils.h"
#include "skirmer/game_states/WorldMapLocations.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/world/WorldFactory.h"
#include "support/TestSupport.h"
#include "zelk/base/Registry.h"

namespace {

// Each test builds a locations file as text, writes it into the fixture's storage, loads it into a
// set and then drives that set as the map would. Placement, daily wins and the boss fight are kept
// in the global registry rather than in the set, so a second set can pick up what a first one
// left, and a test that wants fresh draws must replace the registry. Time comes from a fake clock
// that the set asks again on later calls. The shortfall tests need none of this and work on a bare
// location.
typedef Skirmer::GameStateMap::Location WorldMapLocation;
using Skirmer::WorldMapLocations;
typedef WorldMapLocations::LocationPtr LocationPtr;

// Shared by all tests of the fixture, whose constructor sets it back. It is a global because the
// set takes its clock as a plain function pointer, which can carry no state of its own.
int64_t s_now = 0;
int64_t FakeNow() { return s_now; }

// Builds one location that can start: it has a description and two levels, so a drawn level index
// is 0 or 1. The extra text goes in as raw XML after the levels, for steps, energy or rewards.
std::string Location(const std::string& id, const std::string& type, const std::string& extra = "")
{
    return "<location id=\"" + id + "\" type=\"" + type + "\"><description>IDS_" + id +
           "</description><level-paths><level>levels/" + id + "_a.xml</level><level>levels/" + id +
           "_b.xml</level></level-paths>" + extra + "</location>";
}

// Spots(3) gives x = 0.1, 0.2 and 0.3, all at y = 0.5. Tests tell spots apart by x, so keep the
// count at nine or below: a tenth would be written "0.10", the same place as the first.
std::string Spots(int count)
{
    std::string text = "<positions>";
    for (int i = 0; i < count; ++i)
        text += "<position x=\"0." + std::to_string(i + 1) + "\" y=\"0.5\"/>";
    return text + "</positions>";
}

// Gives every test its own storage, managers and clock start. Tests change the registry and the
// static boss fight directly, so what a set does depends on what was stored before it, not only on
// its file.
class WorldMapLocationsTest : public ::testing::Test {
protected:
    WorldMapLocationsTest()
    {
        // The storage member is already built when this body runs, so the managers start with it
        // in place. They are reached and deleted through their static functions, which is why no
        // pointer is kept.
        new Skirmer::Io::SaveManager();
        new Skirmer::Io::ProgressManager();
        // No creature script or character data another test left decides
        // the levels and the bosses' requirements.
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
        Skirmer::Logic::CharacterDatabase::DeleteInstance();
        // Tests move the clock forward, so each one starts again from the same moment.
        s_now = 1700000000;
    }
    ~WorldMapLocationsTest() override
    {
        // Taken down in the reverse order of their creation; the storage member outlives both,
        // since members are destroyed after this body.
        Skirmer::Io::ProgressManager::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
    }

    // A set read from a locations file with this body.
    std::unique_ptr<WorldMapLocations> Read(const std::string& body, bool* result = nullptr)
    {
        // Each call overwrites the same file, so a test can read several bodies one after another.
        // Sets loaded earlier keep their own locations.
        EXPECT_TRUE(m_storage.WriteData("data/map/locations.xml", "<map>" + body + "</map>"));
        std::unique_ptr<WorldMapLocations> set(new WorldMapLocations(&FakeNow));
        const bool loaded = set->Load("data/map/locations.xml");
        if (result) *result = loaded;
        // The set is handed back even when loading reported false, because a file with some bad
        // locations still yields the good ones.
        return set;
    }

    // Searches by the location's own id, not by the key of the container. An unknown id gives a
    // null pointer, which most callers dereference at once, so ask only for ids that the file
    // surely kept.
    static LocationPtr Find(const WorldMapLocations& set, const std::string& id)
    {
        for (const auto& entry : set.GetLocations())
            if (entry.second->id == id) return entry.second;
        return LocationPtr();
    }

    // The fight is read through a static function and belongs to no particular set. Callers start
    // both numbers at -1, so a value that was never filled in cannot pass for a stored one.
    static void Boss(int& index, int& level) { WorldMapLocations::GetBossFight(index, level); }

    // Must stay a member of the fixture: it has to exist before the managers are created and until
    // they are gone.
    SkirmerTest::GameStorage m_storage;
};

TEST_F(WorldMapLocationsTest, TheFileGivesSpotsAndLocationsByTypeAndDropsLocationsThatCannotStart)
{
    bool result = true;
    // Five locations go in and three come out: one lacks level paths, another lacks a description.
    // The rest must load in spite of them.
    auto set = Read(Spots(3) + Location("boss1", "boss", "<level-step>5</level-step>") +
                        Location("daily1", "daily", "<energy-min>3</energy-min><level-step>9</level-step>") +
                        "<location id=\"nolevels\" type=\"random\"><description>IDS_X</description></location>" +
                        "<location id=\"nodescription\" type=\"random\"><level-paths><level>a.xml</level>"
                        "</level-paths></location>" +
                        Location("random1", "random",
                                 "<reward value=\"100\" ratio=\"0.1\" type=\"hard_currency\"/>"),
                    &result);
    EXPECT_FALSE(result) << "dropped locations make the reading false";
    ASSERT_EQ(set->GetSpots().size(), 3u);
    EXPECT_FLOAT_EQ(set->GetSpots()[2].x, 0.3f);
    std::vector<std::string> order;
    for (const auto& entry : set->GetLocations()) order.push_back(entry.second->id);
    // The file lists boss, daily, random; the set walks them random, daily, boss, so the order
    // follows the type and not the file.
    EXPECT_EQ(order, (std::vector<std::string>{"random1", "daily1", "boss1"}));

    const LocationPtr daily = Find(*set, "daily1");
    EXPECT_EQ(daily->energyMin, 3);
    EXPECT_EQ(daily->levelStep, 0) << "level steps are read for bosses only";
    EXPECT_EQ(Find(*set, "boss1")->levelStep, 5);
    const LocationPtr random = Find(*set, "random1");
    EXPECT_EQ(random->rewardCurrency, WorldMapLocation::CURRENCY_GEMS);
    EXPECT_EQ(random->levelPaths.size(), 2u);
    EXPECT_TRUE(random->description == Zelk::WideString(U"IDS_random1")) << "a missing text shows its id";
}

TEST_F(WorldMapLocationsTest, AMissingOrEmptyFileLeavesNoLocations)
{
    for (const std::string& body : {std::string(), std::string("<positions/>")}) {
        auto set = Read(body);
        // With no spots and no bosses there is nothing to draw from or advance to; these calls
        // must simply return.
        set->AssignPositions();
        set->RefreshBossFight(WorldMapLocations::PlayerValues());
        EXPECT_TRUE(set->GetLocations().empty());
        EXPECT_FALSE(set->FirstVisible());
    }
    WorldMapLocations missing;
    EXPECT_FALSE(missing.Load("data/map/none.xml"));
}

TEST_F(WorldMapLocationsTest, PlacementSurvivesARestartAndDamagedKeysArePlacedAgain)
{
    const std::string body = Spots(6) + Location("a", "random") + Location("b", "random") + Location("c", "daily");
    auto first = Read(body);
    first->AssignPositions();
    std::map<std::string, std::pair<float, int>> placed;
    for (const auto& entry : first->GetLocations()) {
        EXPECT_TRUE(entry.second->placed);
        // The x value stands for the spot, which works because Spots gives each one a different x.
        placed[entry.second->id] = {entry.second->x, entry.second->levelIndex};
    }
    EXPECT_NE(placed["a"].first, placed["b"].first) << "two locations never share a spot";

    // A fresh program reads the saved progress.
    Zelk::g_registry = new Zelk::Registry;
    // The registry was just replaced by an empty one, so all that the second set can know of the
    // first placement comes from the saved progress.
    ASSERT_TRUE(Skirmer::Io::SaveManager::Instance()->LoadProgress());
    s_now += 3600; // other draws would differ
    auto second = Read(body);
    second->AssignPositions();
    for (const auto& entry : second->GetLocations()) {
        SCOPED_TRACE(entry.second->id);
        EXPECT_FLOAT_EQ(entry.second->x, placed[entry.second->id].first);
        EXPECT_EQ(entry.second->levelIndex, placed[entry.second->id].second);
    }

    // Damaged or partial keys count as not placed and are drawn again.
    struct Case {
        // The file has six spots, so 6 is the first index out of range. Spot 1 would be valid by
        // itself, but without a level index the pair is incomplete and both are drawn again.
        const char* name;
        int position; // -2: key removed
        int level;    // -2: key removed
    } cases[] = {{"spot out of range", 6, 0}, {"negative level", 0, -1}, {"no level index", 1, -2},
                 {"won (-1)", -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string branch = "/progress/map/locations/a/";
        // The earlier rounds left a level index behind, and only an empty registry makes the key
        // truly absent. It also forgets the places of b and c, which are then drawn anew.
        if (c.level == -2) Zelk::g_registry = new Zelk::Registry; // only the spot is stored
        Zelk::g_registry->SetInt((branch + "position").c_str(), c.position);
        if (c.level != -2) Zelk::g_registry->SetInt((branch + "level_idx").c_str(), c.level);
        auto set = Read(body);
        set->AssignPositions();
        const LocationPtr a = Find(*set, "a");
        EXPECT_TRUE(a->placed);
        const int stored = Zelk::g_registry->GetIntValue((branch + "position").c_str());
        EXPECT_TRUE(stored >= 0 && stored < 6);
        // The stored index and the place shown must agree, or the location would jump to another
        // spot after a restart.
        EXPECT_FLOAT_EQ(a->x, set->GetSpots()[static_cast<size_t>(stored)].x);
        EXPECT_TRUE(a->levelIndex == 0 || a->levelIndex == 1);
    }
}

TEST_F(WorldMapLocationsTest, ALocationWithoutAFreeSpotStaysUnplacedAndHidden)
{
    auto set = Read(Spots(1) + Location("a", "random") + Location("b", "random"));
    // Two locations compete for a single spot. The first one takes it, and the other must stay
    // unplaced instead of sharing it.
    set->AssignPositions();
    set->UpdateVisibility(true, 100);
    EXPECT_TRUE(Find(*set, "a")->placed && Find(*set, "a")->visible);
    EXPECT_FALSE(Find(*set, "b")->placed || Find(*set, "b")->visible);
    EXPECT_FALSE(Zelk::g_registry->GetIntValue("/progress/map/locations/b/position") > 0);
}

TEST_F(WorldMapLocationsTest, BossFightStartsCatchesUpWithTheLevelAndWrapsAroundTheBosses)
{
    auto set = Read(Spots(4) + Location("b0", "boss", "<level-step>5</level-step>") +
                    Location("b1", "boss", "<level-step>5</level-step>") +
                    Location("b2", "boss", "<level-step>10</level-step>"));
    WorldMapLocations::PlayerValues player;
    player.level = 12.0f;
    int index = -1, level = -1;

    // With no fight stored, this call only starts one at the first boss and its step, 5, although
    // the player is already level 12. Catching up is left to the next call.
    set->RefreshBossFight(player);
    Boss(index, level);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(level, 5) << "the first entry starts the first boss";

    // Moving on adds the step of the boss moved to: 5 is below 12, so b1 gives 5 + 5 = 10; that is
    // still below, so b2 gives 10 + 10 = 20, and there it stops.
    set->RefreshBossFight(player);
    Boss(index, level);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(level, 20) << "5, 10, then 20 reaches level 12";

    set->AdvanceBossFight(false);
    Boss(index, level);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(level, 25) << "the last boss wraps to the first and adds its step";

    // A damaged index starts over at the first boss.
    WorldMapLocations::SetBossFight(7, 30);
    // Index 7 names none of the three bosses. The level is kept and the first boss's step is
    // added: 30 + 5 = 35.
    set->AdvanceBossFight(false);
    Boss(index, level);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(level, 35);

    // Only the current boss shows, and only within the script's levels.
    set->AssignPositions();
    // The second argument is the highest level allowed. The fight stands at 35, so 40 shows the
    // boss and 34 below hides it.
    set->UpdateVisibility(true, 40);
    EXPECT_TRUE(Find(*set, "b0")->visible);
    EXPECT_FALSE(Find(*set, "b1")->visible || Find(*set, "b2")->visible);
    set->UpdateVisibility(true, 34);
    EXPECT_FALSE(Find(*set, "b0")->visible);
}

TEST_F(WorldMapLocationsTest, BossStepsThatNeverAddUpOrNoBossesLeaveTheFightAlone)
{
    WorldMapLocations::PlayerValues player;
    player.level = 12.0f;
    int index = -1, level = -1;
    auto none = Read(Spots(1) + Location("a", "random"));
    none->RefreshBossFight(player);
    Boss(index, level);
    EXPECT_EQ(level, 0);

    // One boss has no step and the other a step of 0, so going round them would stay at level 3
    // forever and never reach 12. The catch-up has to notice this and leave index and level as
    // they were.
    auto flat = Read(Spots(2) + Location("b0", "boss") + Location("b1", "boss", "<level-step>0</level-step>"));
    WorldMapLocations::SetBossFight(1, 3);
    flat->RefreshBossFight(player); // catch-up: the steps add nothing
    Boss(index, level);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(level, 3);
}

TEST_F(WorldMapLocationsTest, ADailyLocationWonTodayWaitsForMidnight)
{
    auto set = Read(Spots(3) + Location("d1", "daily") + Location("d2", "daily") + Location("d3", "daily"));
    set->AssignPositions();
    for (const char* id : {"d1", "d2"}) {
        // A win takes two calls: the first gives up the spot, storing -1, and the second records
        // the win that the daily lock is later worked out from.
        set->ResetPosition(*Find(*set, id));
        set->OnLevelWon(*Find(*set, id));
    }
    // Writes the win date by hand, one day (86400 seconds) back, to get a location whose lock has
    // already run out.
    Zelk::g_registry->SetString("/progress/map/locations/d3/lastplayed",
                                Skirmer::TimeUtils::DateStringAt(s_now - 86400).c_str());
    EXPECT_EQ(Zelk::g_registry->GetIntValue("/progress/map/locations/d1/position"), -1)
        << "a won location gets a new spot next time";

    set->RefreshDailyLocks();
    // The lock is a moment in time, the first midnight after now, and 0 means no lock.
    const int64_t midnight = Skirmer::TimeUtils::NextMidnightAfter(s_now);
    for (const char* id : {"d1", "d2"}) {
        EXPECT_EQ(Find(*set, id)->lockUntil, midnight) << id;
        EXPECT_FALSE(Find(*set, id)->IsAvailable()) << id;
    }
    EXPECT_EQ(Find(*set, "d3")->lockUntil, 0) << "won yesterday";
    EXPECT_TRUE(Find(*set, "d3")->IsAvailable());

    // The lock opens only once its moment lies strictly in the past: at midnight itself it still
    // holds, one second later it is open. Availability compares with the clock at each call, so a
    // map left open needs no refresh.
    s_now = midnight; // not strictly before now yet
    EXPECT_FALSE(Find(*set, "d1")->IsAvailable());
    s_now = midnight + 1;
    EXPECT_TRUE(Find(*set, "d1")->IsAvailable()) << "opens at midnight without a refresh";
    // The win is now dated the day before, so the refresh clears the lock to 0.
    set->RefreshDailyLocks();
    EXPECT_EQ(Find(*set, "d1")->lockUntil, 0);
}

TEST_F(WorldMapLocationsTest, LocksRequirementsAndRewardsFollowThePlayer)
{
    auto set = Read(Spots(2) + Location("r", "random", "<energy-min>3</energy-min>") +
                    Location("b", "boss", "<level-step>10</level-step><reward value=\"100\" ratio=\"0.1\" "
                                          "type=\"soft_currency\"/>"));
    const LocationPtr random = Find(*set, "r");
    const LocationPtr boss = Find(*set, "b");
    // Puts the fight at boss b and level 10, which is the level the cases below measure the player
    // against.
    WorldMapLocations::SetBossFight(0, 10);
    // A required value is 0 while it is met and holds the full requirement while it is not. At
    // level 8 against 10 the boss is locked and does not pulse; at strength 8 against 10 it is
    // locked but still pulses, since the level is reached. Energy of exactly 3 is enough for the
    // random location.
    struct Case {
        float energy, level, strength, baseStrength;
        bool randomLocked, bossLocked, pulsing;
        int requiredLevel, requiredStrength;
    } cases[] = {
        {2.5f, 12, 20, 10, true, false, true, 0, 0}, {3.0f, 12, 20, 10, false, false, true, 0, 0},
        {3.0f, 8, 20, 10, false, true, false, 10, 0}, {5.0f, 12, 8, 10, false, true, true, 0, 10},
        {5.0f, 12, 9.5f, 10, false, true, true, 0, 10}, // a fraction short bars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy * 100 + c.level);
        WorldMapLocations::PlayerValues player;
        player.energy = c.energy;
        player.level = c.level;
        player.strength = c.strength;
        player.baseStrength = c.baseStrength;
        set->RefreshLocks(player);
        EXPECT_EQ(random->locked, c.randomLocked);
        EXPECT_EQ(boss->locked, c.bossLocked);
        EXPECT_EQ(boss->pulsing, c.pulsing);
        EXPECT_EQ(boss->requiredLevel, c.requiredLevel);
        EXPECT_EQ(boss->requiredStrength, c.requiredStrength);
        EXPECT_FALSE(random->pulsing);
    }

    // The reward grows by its ratio for each unit passed in: 100 * (1 + 0.1 * 5) = 150, and 100 *
    // (1 + 0.1 * 1) = 110.
    for (const auto& c : {std::make_pair(5.0f, 150), std::make_pair(1.0f, 110)}) {
        set->ComputeRewards(c.first);
        EXPECT_EQ(boss->rewardAmount, c.second) << c.first;
    }
}

// The one test behind the map's lock and the boss requirements screens: a
// stat a fraction short of a requirement lacks a whole point, and the
// points it lacks, added as the game adds them, are enough and no more.
TEST(LocationShortfall, AFractionShortLacksAWholePointAndThePointsLackedAreEnough)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The gap is rounded up: 22 - 21.8 = 0.2 lacks 1 point, and 12 - 2.9 = 9.1 lacks 10. A
    // requirement of 0 is met even by a negative stat, NaN counts as nothing missing, and a gap
    // too large for an int stops at INT_MAX instead of overflowing.
    const struct {
        int required;
        float stat;
        int missing;
    } cases[] = {
        {22, 21.8f, 1}, {22, 22.0f, 0}, {22, 22.3f, 0}, {10, 9.5f, 1}, {10, 9.4f, 1}, {10, 9.0f, 1},
        {10, 9.99f, 1}, {12, 3.0f, 9},  {12, 2.9f, 10}, {0, 5.0f, 0},  {0, -1.0f, 0}, {5, nan, 0},
        {INT_MAX, -1e30f, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorldMapLocation::Shortfall(c.required, c.stat), c.missing) << c.required << " " << c.stat;

    // Stats in steps the tables do not hold: the map bars exactly while
    // something is missing, and the missing points close the gap.
    for (int required : {1, 7, 22, 26, 1000}) {
        // Adding 0.05 again and again gathers float error on purpose useful here: stats land a
        // hair beside whole numbers, where rounding could disagree with the plain comparison.
        for (float stat = static_cast<float>(required) - 3.0f; stat < static_cast<float>(required) + 1.0f;
             stat += 0.05f) {
            const int missing = WorldMapLocation::Shortfall(required, stat);
            SCOPED_TRACE(std::to_string(required) + " " + std::to_string(stat));
            EXPECT_EQ(missing > 0, static_cast<float>(required) > stat);
            if (missing == 0) continue;
            // For 22 and 21.8 one point is missing: 21.8 + 1 reaches 22, while 21.8 + 0 does not.
            EXPECT_GE(stat + static_cast<float>(missing), static_cast<float>(required)) << "enough";
            EXPECT_LT(stat + static_cast<float>(missing - 1), static_cast<float>(required)) << "no more";
        }
    }
}

TEST(LocationShortfall, ALocationBarsWhileAnyOfItsRequirementsIsShortNowWithoutRollingAgain)
{
    // No set is involved: the requirements are put in by hand, and Bars must judge by them as they
    // stand.
    WorldMapLocation boss;
    boss.type = WorldMapLocation::TYPE_BOSS;
    boss.energyMin = 1;
    boss.requiredStrength = 26;
    boss.requiredDefence = 22;
    const struct {
        float energy, strength, defence;
        bool barred;
    } cases[] = {
        {1.0f, 26.0f, 22.0f, false}, {1.0f, 26.0f, 21.8f, true}, {1.0f, 25.9f, 22.0f, true},
        {0.5f, 26.0f, 22.0f, true},  {3.0f, 40.0f, 30.0f, false},
    };
    // Meeting each requirement exactly lets the player in; falling short in energy, strength or
    // defence alone is enough to bar him.
    for (const auto& c : cases) {
        WorldMapLocation::PlayerValues player;
        player.energy = c.energy;
        player.level = 5.0f;
        player.strength = c.strength;
        player.defence = c.defence;
        EXPECT_EQ(boss.Bars(player), c.barred) << c.energy << " " << c.strength << " " << c.defence;
    }
}

TEST_F(WorldMapLocationsTest, TheTutorialShowsOnlyThePostTutorialLocation)
{
    auto set = Read(Spots(3) + Location("PostTutorial", "random") + Location("a", "random") + Location("d", "daily"));
    set->AssignPositions();
    // False means the tutorial is not yet over, so only the location with the post-tutorial id may
    // show. True turns this round and hides it for good measure among the ordinary ones.
    set->UpdateVisibility(false, 100);
    EXPECT_TRUE(Find(*set, "PostTutorial")->visible);
    EXPECT_FALSE(Find(*set, "a")->visible || Find(*set, "d")->visible);
    EXPECT_EQ(set->FirstVisible(), Find(*set, "PostTutorial"));
    set->UpdateVisibility(true, 100);
    EXPECT_FALSE(Find(*set, "PostTutorial")->visible);
    EXPECT_TRUE(Find(*set, "a")->visible && Find(*set, "d")->visible);
}

TEST_F(WorldMapLocationsTest, TheShippedLocationsAllLoadAndFitOnTheMap)
{
    bool result = false;
    // Reads the game's real file from the source tree and copies it into the test storage, so an
    // edit to the content can fail this test.
    const std::string text =
        TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/data/map/locations.xml");
    ASSERT_TRUE(m_storage.WriteData("data/map/locations.xml", text));
    WorldMapLocations set;
    result = set.Load("data/map/locations.xml");
    EXPECT_TRUE(result);
    // A location without a spot of its own stays hidden, so there must be at least as many spots
    // as locations.
    EXPECT_GE(set.GetSpots().size(), set.GetLocations().size());
    const std::vector<LocationPtr> bosses = set.GetBosses();
    ASSERT_FALSE(bosses.empty());
    // A boss step of 0 would add nothing when the fight moves on to that boss.
    for (const LocationPtr& boss : bosses) EXPECT_GT(boss->levelStep, 0);

    // The tutorial's way out: only the first adventure shows, and it is free.
    set.AssignPositions();
    set.UpdateVisibility(false, 100);
    const LocationPtr first = set.FirstVisible();
    // Stops here on a null pointer, before the checks below dereference it.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, WorldMapLocation::POST_TUTORIAL_ID);
    EXPECT_EQ(first->energyMin, 0);
}

} // namespace

namespace {

// With the run's fixed seed the places and their levels are drawn alike
// whatever the clock says, so scripted runs find them where they were.
TEST_F(WorldMapLocationsTest, AFixedSeedPlacesTheLocationsAlikeAtAnyTime)
{
    const std::string body = Spots(8) + Location("a", "random") + Location("b", "random") + Location("c", "daily") +
                             Location("d", "random");
    // The seed is static and stays in force until it is cleared, so it covers both rounds below.
    Skirmer::World::WorldFactory::SetSeed(7);
    std::vector<std::pair<float, int>> placements[2];
    for (auto& placed : placements) {
        // Without an empty registry the second round would read back the first one's places and
        // match whatever the seed did.
        Zelk::g_registry = new Zelk::Registry;
        // Moves the clock by a day and three seconds, so neither the date nor the time of day is
        // the same in the two rounds.
        s_now += 86400 + 3;
        auto set = Read(body);
        set->AssignPositions();
        for (const auto& entry : set->GetLocations()) placed.push_back({entry.second->x, entry.second->levelIndex});
    }
    // Cleared before the comparison, so that later tests draw without the seed whatever the
    // outcome here.
    Skirmer::World::WorldFactory::ClearSeed();
    EXPECT_EQ(placements[0], placements[1]);
}

} // namespace
