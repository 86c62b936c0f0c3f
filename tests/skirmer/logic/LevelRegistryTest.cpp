// The level entity registry and the level statistics.
#include <gtest/gtest.h>

#include "skirmer/common/Services.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/world/objects/Entity.h"

using Skirmer::Logic::LevelEntities;
using Skirmer::Logic::LevelStats;
using Skirmer::World::Entity;

namespace {

typedef LevelEntities::EntityList List;

// GoogleTest builds a new fixture for each test, so the m_entities reference is taken from
// Instance() again after the last test's TearDown deleted the old registry.
class LevelRegistry : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Both singletons outlive a single test, so their lists and counts would leak into the
        // next one. TearDown runs before the fixture's members are destroyed, so the registry is
        // gone before the entities it points to.
        LevelEntities::DeleteInstance();
        LevelStats::DeleteInstance();
    }

    LevelEntities& m_entities = *LevelEntities::Instance();
    Entity m_a, m_b, m_c;
};

TEST_F(LevelRegistry, NamesDecideTheDerivedLists)
{
    // The flags say which derived list the name must land in. "RamNormal" and "rat" land in
    // neither, so a name has to match as a whole and in case.
    struct Case {
        const char* name;
        bool common;
        bool boss;
    } cases[] = { { "Rat", true, false }, { "Earwig", true, false }, { "Ram", false, true },
        { "FishKing", false, true }, { "Player", false, false }, { "Waypoint", false, false },
        { "RamNormal", false, false }, { "rat", false, false } };
    for (const Case& c : cases) {
        Entity entity;
        m_entities.Add(&entity, c.name);
        EXPECT_EQ(m_entities.GetEntities(c.name), List { &entity }) << c.name;
        EXPECT_EQ(m_entities.GetCommonMonsters(), c.common ? List { &entity } : List {}) << c.name;
        EXPECT_EQ(m_entities.GetBossMonsters(), c.boss ? List { &entity } : List {}) << c.name;
        // The registry holds plain pointers, so the entity has to be taken out before it goes out
        // of scope at the end of the pass.
        m_entities.Remove(&entity);
        EXPECT_TRUE(m_entities.GetEntities(c.name).empty()) << c.name;
        EXPECT_TRUE(m_entities.GetCommonMonsters().empty() && m_entities.GetBossMonsters().empty()) << c.name;
    }
}

TEST_F(LevelRegistry, RemoveTakesTheFirstOccurrenceFromTheFirstListByName)
{
    // An unknown name leaves an empty list that later additions fill.
    List& waypoints = m_entities.GetEntities("Waypoint");
    EXPECT_TRUE(waypoints.empty());
    m_entities.Add(&m_a, "Waypoint");
    // The same address means that adding fills the list already handed out, so a caller's
    // reference stays good.
    EXPECT_EQ(&m_entities.GetEntities("Waypoint"), &waypoints);

    m_entities.Add(&m_b, "Snot");
    m_entities.Add(&m_c, "Snot");
    m_entities.Add(&m_b, "Snot");
    m_entities.Add(&m_b, "Bear");
    // Before this call "Snot" holds b, c, b, "Bear" holds b, and the common list holds b, c, b, b
    // in order of adding. One call takes one entry from each list it touches.
    m_entities.Remove(&m_b);
    // "Bear" sorts before "Snot": only its list and one common entry lose m_b.
    EXPECT_EQ(m_entities.GetEntities("Bear"), List {});
    EXPECT_EQ(m_entities.GetEntities("Snot"), (List { &m_b, &m_c, &m_b }));
    EXPECT_EQ(m_entities.GetCommonMonsters(), (List { &m_c, &m_b, &m_b }));
    // "Bear" is empty now, so the search goes on to "Snot" and takes the first b there, leaving c,
    // b.
    m_entities.Remove(&m_b);
    EXPECT_EQ(m_entities.GetEntities("Snot"), (List { &m_c, &m_b }));
    EXPECT_EQ(m_entities.GetCommonMonsters(), (List { &m_c, &m_b }));

    // An entity that was never added matches nothing, and removing it leaves the lists as they
    // were.
    Entity stranger;
    m_entities.Remove(&stranger);
    EXPECT_EQ(m_entities.GetEntities("Waypoint"), List { &m_a });

    m_entities.Reset();
    EXPECT_TRUE(m_entities.GetEntities("Snot").empty() && m_entities.GetCommonMonsters().empty());
}

TEST_F(LevelRegistry, EnemiesInCombatCountsCommonMonstersOnly)
{
    EXPECT_EQ(m_entities.CountEnemiesInCombat(), 0u);
    // The monsters fighting: m_a, and any right of the origin.
    struct Fighting : Skirmer::Logic::LogicLinks {
        Entity* fighting = nullptr;
        bool MonsterInCombat(Entity* e) override { return e == fighting || e->m_position.x > 0; }
    } queries;
    queries.fighting = &m_a;
    // Declared after queries, so the scope ends first and the service never points to a destroyed
    // object.
    Skirmer::Services::Scope<Skirmer::Logic::LogicLinks> scope(queries);
    m_entities.Add(&m_a, "Rat");
    m_entities.Add(&m_b, "Rat");
    m_entities.Add(&m_c, "Ram");
    m_c.m_position.x = 1;
    // m_a counts by pointer. m_c would count by its position, but "Ram" is a boss and is not asked
    // about.
    EXPECT_EQ(m_entities.CountEnemiesInCombat(), 1u);
    m_b.m_position.x = 1;
    EXPECT_EQ(m_entities.CountEnemiesInCombat(), 2u);
}

TEST_F(LevelRegistry, StatsCountTotalsAndWhatIsLeft)
{
    LevelStats& stats = *LevelStats::Instance();
    stats.Reset();
    // Ids must be registered before they are counted; changes to an unknown id are dropped, as the
    // "Energy" row shows.
    stats.RegisterLevelIds();
    stats.OnAdded("Rat");
    stats.OnAdded("Rat");
    stats.OnRemoved("Rat");
    stats.OnAdded("Boss");
    stats.Change("Coin", 25);
    stats.Change("Energy", 5);
    stats.Change("Rat", 0);
    // The total adds up what came in, the current value also takes off what left: "Rat" came twice
    // and left once, giving 2 and 1. The 3 and 2 in category 0 are the sums of "Rat" and "Boss".
    struct Case {
        int category;
        const char* id;
        int total;
        int current;
    } cases[] = {
        { 0, "Rat", 2, 1 },
        { 0, "Boss", 1, 1 },
        { 0, "", 3, 2 },
        { 0, "Bear", 0, 0 },
        { 1, "Coin", 25, 25 },
        { 1, "", 25, 25 },
        { 1, "Energy", 0, 0 },
        { 2, "", 0, 0 },
        { 3, "ComboHit", 0, 0 },
        { 0, "Coin", 0, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stats.GetTotal(c.category, c.id), c.total) << c.category << " " << c.id;
        EXPECT_EQ(stats.GetCurrent(c.category, c.id), c.current) << c.category << " " << c.id;
    }
    // Asking for "Coin" in the wrong category does not register it there.
    stats.Change("Coin", -25);
    EXPECT_EQ(stats.GetCurrent(1, "Coin"), 0);
    EXPECT_EQ(stats.GetTotal(1, "Coin"), 25);
    EXPECT_EQ(stats.GetCurrent(0, "Coin"), 0);
    // Leaving twice goes negative; the total never drops.
    stats.OnRemoved("Boss");
    stats.OnRemoved("Boss");
    // One added and two removed gives 1 - 2 = -1, with no clamp at zero.
    EXPECT_EQ(stats.GetCurrent(0, "Boss"), -1);
    EXPECT_EQ(stats.GetTotal(0, "Boss"), 1);
    // The combo is raised by the difference to the best so far.
    stats.Change("ComboHit", 7 - stats.GetCurrent(3, "ComboHit"));
    EXPECT_EQ(stats.GetCurrent(3, "ComboHit"), 7);
}

TEST_F(LevelRegistry, StatsIdsBelongToTheirFirstCategoryAndResetForgetsThem)
{
    LevelStats& stats = *LevelStats::Instance();
    // "Chest" is registered in 2 before 1, yet the count goes to 1: the lowest category wins, not
    // the earliest call.
    stats.RegisterStatsId(2, "Chest");
    stats.RegisterStatsId(1, "Chest");
    // A category outside the range is ignored, and asking for its total gives 0.
    stats.RegisterStatsId(7, "Bear");
    stats.OnAdded("Chest");
    EXPECT_EQ(stats.GetTotal(1, "Chest"), 1);
    EXPECT_EQ(stats.GetTotal(2, "Chest"), 0);
    EXPECT_EQ(stats.GetTotal(7, ""), 0);

    // Reset drops the registrations along with the counts, so the two additions below count
    // nowhere.
    stats.Reset();
    stats.OnAdded("Chest");
    stats.OnAdded("Bear");
    for (int category = 0; category < LevelStats::NUM_CATEGORIES; ++category)
        EXPECT_EQ(stats.GetTotal(category, ""), 0) << category;
    // Re-registering a counted id starts it from zero.
    stats.RegisterStatsId(0, "Bear");
    stats.OnAdded("Bear");
    stats.RegisterStatsId(0, "Bear");
    EXPECT_EQ(stats.GetCurrent(0, "Bear"), 0);
}

} // namespace
