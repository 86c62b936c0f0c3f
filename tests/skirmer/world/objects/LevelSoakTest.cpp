// A long run of the generated level with every world-object and creature
// creator registered: ten minutes of frames at 60 per second with a
// scripted walk and scripted taps, reloading the level every two minutes.
// Nothing may crash, and the entity count and memory must stay bounded.
// Run with: ctest --test-dir build/test -L soak --output-on-failure
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "../active_entities/CreatureTestSupport.h"
#include "ObjectsTestSupport.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/world/WorldFactory.h"
#include "skirmer/world/factories/CreatureCreators.h"
#include "skirmer/world/factories/PropCreators.h"
#include "skirmer/world/factories/SceneCreators.h"
#include "skirmer/world/factories/WorldObjectCreators.h"
#include "skirmer/world/objects/spawners/EnemySpawner.h"

namespace {

using namespace Skirmer::World;
typedef Pellux::Math::Vector2<float> Vec2;

const char* const SCRIPT = R"(
function GetEntitySwarmFactor(name) return 2 end
function GetRandomTier(name) return 1 end
)";

const char* const KINDS[] = {"Bear", "Snot", "Banshee", "Earwig", "Rat", "Skeletor", "Woodman", "FishKing"};

ActiveEntity* MakeCreature(const Vec2& at, int)
{
    return CreatureTest::Creature(at, "soak");
}

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class LevelSoak : public CreatureTest::CreatureFixture {
protected:
    void SetUp() override
    {
        CreatureTest::CreatureFixture::SetUp();
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        m_games.reset(new Skirmer::Io::GameEventDispatcher());
        m_touches.reset(new Skirmer::Io::TouchEventDispatcher());
        Skirmer::Logic::EntityParamsDb::Instance()->LoadText(SCRIPT, "=soak");
        PlayerSpawner::ResetCounts();
        for (const char* kind : KINDS) MonsterMakers::Register(kind, MakeCreature);
        RegisterSceneCreators();
        RegisterWorldObjectCreators(false);
        RegisterCreatureCreators(false);
        RegisterPropCreators();
    }
    void TearDown() override
    {
        m_world.reset();
        EntityFactory::Instance()->UnregisterAll();
        ObjectFactory::Instance()->UnregisterAll();
        WorldFactory::ClearSeed();
        MonsterMakers::Clear();
        PlayerSpawner::ResetCounts();
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
        Skirmer::Logic::LevelEntities::DeleteInstance();
        DropItemFactory::DeleteInstance();
        m_touches.reset();
        m_games.reset();
        CreatureTest::CreatureFixture::TearDown();
    }

    void LoadLevel()
    {
        World()->Clear();
        Skirmer::Io::GameEventDispatcher::SendEvent(Skirmer::Io::GameEvent::LOAD_LEVEL, 1.0f, "level2");
        m_player = new ObjectsTest::BodyPlayer(Vec2(100, 100));
        World()->AddNamedEntity("Player", m_player);
        World()->Load("game/worlds/world_01/level2.xml");
        // An endless spawner on top of the level's own population.
        auto* spawner = new EnemySpawner(new Pellux::Scene::AABB2(WorldTest::Box(200, 200, 400, 300)), "Bear");
        spawner->SetCount(-1);
        spawner->SetDelay(3);
        World()->AddUpdateObject(spawner);
        Skirmer::Io::GameEventDispatcher::SendEvent(Skirmer::Io::GameEvent::LEVEL_LOADED);
        Skirmer::Io::GameEventDispatcher::SendEvent(Skirmer::Io::GameEvent::SPAWN_PLAYER);
    }

    std::unique_ptr<Skirmer::Io::GameEventDispatcher> m_games;
    std::unique_ptr<Skirmer::Io::TouchEventDispatcher> m_touches;
    ObjectsTest::BodyPlayer* m_player = nullptr;
};

TEST_F(LevelSoak, TenMinutesOfTheGeneratedLevelStayBounded)
{
    const int FPS = 60, MINUTES = 10, RELOAD_FRAMES = 2 * 60 * FPS;
    const float dt = 1.0f / FPS;
    LoadLevel();
    ASSERT_GT(World()->GetWorldSize().x, 0);
    size_t mostEntities = 0;
    long afterFirstReload = 0;
    for (int frame = 1; frame <= MINUTES * 60 * FPS; ++frame) {
        if (frame % RELOAD_FRAMES == 0) {
            LoadLevel();
            if (afterFirstReload == 0) afterFirstReload = ResidentKiB();
        }
        // The scripted walk: a slow loop across the level.
        float t = frame * dt * 0.2f;
        Vec2 size = World()->GetWorldSize();
        m_player->MoveTo(Vec2(size.x * (0.5f + 0.4f * std::cos(t)), size.y * (0.5f + 0.4f * std::sin(t))));
        // Scripted taps: a press and a release every second.
        if (frame % FPS == 0) {
            m_touches->PushTouchDown(240, 160, 0);
            m_touches->PushTouchUp(240, 160, 0);
            m_touches->Flush();
        }
        World()->Update(dt);
        World()->CullToCamera();
        mostEntities = std::max(mostEntities, World()->GetEntities().size());
    }
    // Two minutes of an endless spawner every 3 s, the level's swarms, chest
    // and player: well below 100 entities at any time.
    EXPECT_LT(mostEntities, 100u);
    EXPECT_GT(mostEntities, 10u);
    // Reloads release what the earlier level held.
    EXPECT_LT(ResidentKiB() - afterFirstReload, 128 * 1024) << "resident memory grew";
}

} // namespace
