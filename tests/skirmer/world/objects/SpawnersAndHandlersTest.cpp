// Enemy spawners (counts, delays, kinds), player spawners (numbering, the
// chosen spawner, the load events) and the three sensor handlers.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "ObjectsTestSupport.h"
#include "pellux/scene/AABB2.h"
#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/world/objects/Sensor.h"
#include "skirmer/world/objects/active_entities/bosses/Boss.h"
#include "skirmer/world/objects/spawners/EnemySpawner.h"
#include "support/TestSupport.h"

namespace {

using namespace ObjectsTest;
using namespace Skirmer::World;
using Skirmer::Io::GameEvent;
using Skirmer::Io::GameEventDispatcher;

Pellux::Scene::AABB2* Area(float x0, float y0, float x1, float y1)
{
    return new Pellux::Scene::AABB2(WorldTest::Box(x0, y0, x1, y1));
}

class Spawners : public ObjectsFixture {};

TEST_F(Spawners, EnemySpawnerCountsDelaysAndKinds)
{
    struct Case {
        const char* name;
        const char* kind;
        int count;
        float delay;
        int updates;          // of 0.1 s each
        size_t made;          // monsters after the updates
        bool enabled;         // afterwards
    };
    const Case cases[] = {
        // No delay: one per update until the count runs out.
        {"no delay", "Bear", 3, 0.0f, 5, 3, false},
        // Count 0 disables before anything is made.
        {"count 0", "Bear", 0, 0.0f, 4, 0, false},
        // A negative count never reaches 0.
        {"negative", "Snot", -1, 0.0f, 6, 6, true},
        // A delay of 0.25 s: spawns at updates 3 and 6 (the rest is not carried).
        {"delay", "Earwig", 5, 0.25f, 7, 2, true},
        // Kinds the spawner may not build spend the count on nothing.
        {"rat", "Rat", 2, 0.0f, 3, 0, false},
        {"unknown", "Dragon", 2, 0.0f, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Made().clear();
        EnemySpawner spawner(Area(100, 100, 200, 150), c.kind);
        spawner.SetCount(c.count);
        if (c.delay > 0) spawner.SetDelay(c.delay);
        for (int i = 0; i < c.updates; ++i) spawner.Update(0.1f);
        EXPECT_EQ(Made().size(), c.made);
        EXPECT_EQ(spawner.IsEnabled(), c.enabled);
    }
    // Every monster stands inside the area and went to the world.
    for (ActiveEntity* e : World()->GetEntities()) {
        if (!e->IsKindOf("Mover")) continue;
        EXPECT_TRUE(WorldTest::Box(100, 100, 200, 150).Contains(e->m_position));
    }
    EXPECT_EQ(CountKind("Mover"), 3u + 6u + 2u);
}

// The content check fails a level's spawner of a kind the manifest does not
// list as one the spawner makes: the list is the spawner's own.
TEST_F(Spawners, TheManifestListsTheKindsTheSpawnerMakes)
{
    std::set<std::string> listed;
    for (const std::string& line : TestSupport::ReadFileLines(TestSupport::SourceDir() + "/content/manifest.txt")) {
        std::istringstream in(line);
        std::string reach, what, kind;
        if (in >> reach >> what >> kind && reach == "reach" && what == "spawns") listed.insert(kind);
    }
    ASSERT_FALSE(listed.empty());
    for (const char* kind : {"Bear", "Snot", "Banshee", "Earwig", "Rat", "FishKing", "Normal", ""}) {
        Made().clear();
        EXPECT_EQ(SpawnEnemy(kind, Vec2(120, 120)), listed.count(kind) > 0) << kind;
    }
}

TEST_F(Spawners, DelayRangeDrawsBetweenItsBoundsAndSettersReEnable)
{
    EnemySpawner spawner(Area(0, 0, 10, 10), "Bear");
    for (int i = 0; i < 20; ++i) {
        spawner.SetDelayRange(2.0f, 4.0f);
        EXPECT_GE(spawner.GetTimer(), 2.0f);
        EXPECT_LE(spawner.GetTimer(), 4.0f);
    }
    spawner.SetDelayRange(4.0f, 2.0f);
    EXPECT_EQ(spawner.GetDelayMin(), 2.0f);
    EXPECT_EQ(spawner.GetDelayMax(), 4.0f);
    spawner.SetCount(0);
    EXPECT_FALSE(spawner.IsEnabled());
    spawner.SetCount(2);
    EXPECT_TRUE(spawner.IsEnabled());
}

TEST_F(Spawners, PlayerSpawnersNumberChooseAndPlace)
{
    PlayerSpawner::SeedRandom(7);
    std::unique_ptr<PlayerSpawner> first(new PlayerSpawner(Area(500, 500, 510, 510)));
    // The first spawner places the player at once.
    EXPECT_TRUE(WorldTest::Box(500, 500, 510, 510).Contains(m_player->m_position));
    EXPECT_EQ(first->GetIndex(), 1u);
    EXPECT_EQ(PlayerSpawner::GetChosenIndex(), 1u);

    m_player->MoveTo(Vec2(0, 0));
    std::unique_ptr<PlayerSpawner> second(new PlayerSpawner(Area(600, 600, 610, 610)));
    EXPECT_EQ(second->GetIndex(), 2u);
    EXPECT_EQ(PlayerSpawner::GetChosenIndex(), 1u); // two spawners: always the first
    EXPECT_EQ(m_player->m_position, Vec2(0, 0));     // later ones wait for the map screen
    std::unique_ptr<PlayerSpawner> third(new PlayerSpawner(Area(700, 700, 710, 710)));
    for (int i = 0; i < 20; ++i) {
        GameEventDispatcher::SendEvent(GameEvent::LOAD_LEVEL);
        GameEventDispatcher::SendEvent(GameEvent::LEVEL_LOADED);
        unsigned chosen = PlayerSpawner::GetChosenIndex();
        EXPECT_TRUE(chosen == 1u || chosen == 2u) << chosen;
    }
    EXPECT_EQ(PlayerSpawner::GetLiveCount(), 3u);

    // The map screen closing puts the player in the chosen spawner's area.
    GameEventDispatcher::SendEvent(GameEvent::SPAWN_PLAYER);
    const PlayerSpawner* chosen = PlayerSpawner::GetChosenIndex() == 1 ? first.get() : second.get();
    EXPECT_TRUE(Pellux::Scene::AABB2(*chosen->GetShape()).Contains(m_player->m_position));
}

TEST_F(Spawners, ALoadNumbersTheNewLevelsSpawnersFromOne)
{
    std::unique_ptr<PlayerSpawner> old1(new PlayerSpawner(Area(0, 0, 1, 1)));
    std::unique_ptr<PlayerSpawner> old2(new PlayerSpawner(Area(0, 0, 1, 1)));
    GameEventDispatcher::SendEvent(GameEvent::LOAD_LEVEL);
    EXPECT_EQ(PlayerSpawner::GetSavedCount(), 2u);
    EXPECT_EQ(PlayerSpawner::GetLiveCount(), 0u);
    // A second load request while one is pending keeps the first saved count.
    GameEventDispatcher::SendEvent(GameEvent::LOAD_LEVEL);
    EXPECT_EQ(PlayerSpawner::GetSavedCount(), 2u);
    std::unique_ptr<PlayerSpawner> fresh(new PlayerSpawner(Area(0, 0, 1, 1)));
    EXPECT_EQ(fresh->GetIndex(), 1u);
    GameEventDispatcher::SendEvent(GameEvent::LEVEL_LOADED);
    EXPECT_EQ(PlayerSpawner::GetLiveCount(), 2u);
    EXPECT_EQ(PlayerSpawner::GetSavedCount(), 0u);
    // Destroyed spawners leave the dispatcher and the count.
    old1.reset();
    old2.reset();
    fresh.reset();
    EXPECT_EQ(PlayerSpawner::GetLiveCount(), 0u);
    GameEventDispatcher::SendEvent(GameEvent::SPAWN_PLAYER);
}

class Handlers : public ObjectsFixture {};

// A boss that notes in the list when its fight starts.
class NotingBoss : public Boss {
public:
    explicit NotingBoss(std::vector<Entity*>& started)
        : Boss(Vec2(0, 0), Skirmer::AnimConstants::GAME_CHARACTER_CITIZEN_SMITH_FILES,
               Skirmer::AtlasConstants::GAME_CHARACTER_CITIZEN_PATH, 20, "NotingBoss", false),
          m_started(started)
    {
    }
    void StartFight() override { m_started.push_back(this); }
    void EndFight() override {}
    void Move(const Vec2&) override {}
    void Attack() override {}

private:
    std::vector<Entity*>& m_started;
};

TEST_F(Handlers, BossFightStartsEveryBossOnceAndOnlyForThePlayer)
{
    std::vector<Entity*> started;
    NotingBoss boss1(started), boss2(started);
    WorldTest::Mover other("other", Vec2(0, 0));
    Skirmer::Logic::LevelEntities::Instance()->Add(&boss1, "FishKing");
    Skirmer::Logic::LevelEntities::Instance()->Add(&boss2, "SnakeBoss");

    Sensor sensor(Area(0, 0, 10, 10));
    BossFightHandler handler;
    EXPECT_FALSE(handler.OnSensorEvent(Inside({other.GetCollisionObject()}, &sensor)));
    EXPECT_TRUE(sensor.IsEnabled());
    EXPECT_TRUE(started.empty());

    EXPECT_TRUE(handler.OnSensorEvent(Inside({other.GetCollisionObject(), m_player->GetCollisionObject()}, &sensor)));
    EXPECT_FALSE(sensor.IsEnabled());
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], &boss1);

    // A level without bosses still disables its sensor.
    Skirmer::Logic::LevelEntities::Instance()->Reset();
    Sensor empty(Area(0, 0, 10, 10));
    EXPECT_FALSE(handler.OnSensorEvent(Inside({m_player->GetCollisionObject()}, &empty)));
    EXPECT_FALSE(empty.IsEnabled());
}

TEST_F(Handlers, NextLevelLoadsThePathOrOpensTheMap)
{
    // Leaving ends the hero's current action: a change to idle queued on
    // his machine.
    const auto idleRequests = [this] {
        int n = 0;
        for (const auto& request : m_player->GetMachine().GetRequests()) n += request.id == Player::STATE_IDLE;
        return n;
    };
    const int before = idleRequests();
    WorldTest::Mover other("other", Vec2(0, 0));
    Sensor sensor(Area(0, 0, 10, 10));

    NextLevelHandler toLevel("game/worlds/world_01/level2.xml");
    EXPECT_FALSE(toLevel.OnSensorEvent(Inside({other.GetCollisionObject()}, &sensor)));
    EXPECT_FALSE(toLevel.OnSensorEvent(Inside({}, &sensor)));
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(toLevel.OnSensorEvent(Inside({m_player->GetCollisionObject()}, &sensor)));
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].type, GameEvent::LOAD_LEVEL);
    EXPECT_EQ(Events()[0].value, 1.0f);
    EXPECT_EQ(Events()[0].text, "game/worlds/world_01/level2.xml");

    NextLevelHandler toMap("");
    EXPECT_TRUE(toMap.OnSensorEvent(Inside({m_player->GetCollisionObject()}, &sensor)));
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[1].type, GameEvent::PUSH_SCREEN);
    EXPECT_EQ(Events()[1].value, 8.0f);
    EXPECT_EQ(idleRequests() - before, 2);
    EXPECT_TRUE(sensor.IsEnabled());
}

// The sensor polls while the hero stands in the exit; the exit leads away
// once per entry, so a world brought back with the hero still in its exit
// does not send him off again.
TEST_F(Handlers, AnExitLeadsAwayOncePerEntryThroughTheLevelLinks)
{
    m_level.recordExits = true;
    Sensor sensor(Area(0, 0, 10, 10));
    NextLevelHandler exit("");
    auto* player = m_player->GetCollisionObject();
    EXPECT_TRUE(exit.OnSensorEvent(Inside({player}, &sensor)));
    EXPECT_FALSE(exit.OnSensorEvent(Inside({player}, &sensor))) << "still inside";
    EXPECT_FALSE(exit.OnSensorEvent(Inside({}, &sensor)));
    EXPECT_TRUE(exit.OnSensorEvent(Inside({player}, &sensor))) << "back in";
    EXPECT_EQ(m_level.left, (std::vector<std::string>{"-", "-"}));
    EXPECT_TRUE(Events().empty()) << "the game's links replace the default's events";
}

TEST_F(Handlers, SoundLoopsFromThePlayersEntryUntilTheAreaEmpties)
{
    WorldTest::Mover other("other", Vec2(0, 0));
    auto* player = m_player->GetCollisionObject();
    auto* stranger = other.GetCollisionObject();
    {
        SoundHandler handler("SFX_RIVER");
        handler.OnSensorEvent(Inside({stranger}));             // others only: nothing
        handler.OnSensorEvent(Inside({stranger, player}));     // the player comes: play
        handler.OnSensorEvent(Inside({player}));               // already playing
        handler.OnSensorEvent(Inside({stranger}));             // only the player left: keeps on
        EXPECT_TRUE(handler.IsPlaying());
        handler.OnSensorEvent(Inside({}));                     // empty: stop
        EXPECT_FALSE(handler.IsPlaying());
        handler.OnSensorEvent(Inside({player}));               // back: play again
    } // destroyed while playing: stop
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"play SFX_RIVER", "stop", "play SFX_RIVER", "stop"}));

    Sounds().clear();
    SoundHandler silent("");
    silent.OnSensorEvent(Inside({player}));
    EXPECT_FALSE(silent.IsPlaying());
    EXPECT_TRUE(Sounds().empty());
}

} // namespace
