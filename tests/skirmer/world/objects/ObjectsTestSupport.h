#pragma once
// Fixtures for the world's machinery: a player with a box body, the game
// and touch dispatchers, a game-event recorder, level links that record
// looping sounds, boss fights, citizen visits and the tutorial's exit, a
// monster maker that counts what it builds, and the same world over the
// built archive for the real things the level's creators make.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../scene/SceneTestSupport.h"
#include "../WorldTestSupport.h"
#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/common/Services.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/InputDispatchers.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/LevelLinks.h"
#include "skirmer/world/factories/DropItemFactory.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/handlers/SensorHandlers.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"
#include "skirmer/world/objects/spawners/PlayerSpawner.h"

namespace ObjectsTest {

typedef Pellux::Math::Vector2<float> Vec2;

class BodyPlayer : public Skirmer::World::Player {
public:
    explicit BodyPlayer(const Vec2& position) : Player(position)
    {
        m_body.reset(new Skirmer::Scene::CollisionObject(WorldTest::Box(-10, -10, 10, 10)));
        m_body->m_owner = this;
        m_body->FollowOwner(position);
    }
    Skirmer::Scene::CollisionObject* GetCollisionObject() override { return m_body.get(); }
    void MoveTo(const Vec2& p)
    {
        m_position = p;
        m_body->FollowOwner(p);
    }
    std::unique_ptr<Skirmer::Scene::CollisionObject> m_body;
};

inline std::vector<std::string>& Sounds()
{
    static std::vector<std::string> log;
    return log;
}

inline std::vector<Skirmer::Io::GameEvent>& Events()
{
    static std::vector<Skirmer::Io::GameEvent> log;
    return log;
}

class EventRecorder : public Skirmer::Io::GameEventHandler {
public:
    EventRecorder() : GameEventHandler(true) {}
    bool OnEvent(const Skirmer::Io::GameEvent& event) override
    {
        Events().push_back(event);
        return false;
    }
};

// The sound manager's loops ("play ID") and stops ("stop"), in Sounds().
class LoopLog : public Skirmer::Sfx::SoundManager::Listener {
public:
    void OnPlay(const std::string& id, Kind kind) override
    {
        if (kind == LOOP) Sounds().push_back("play " + id);
    }
    void OnStop() override { Sounds().push_back("stop"); }
};

// Tutorial exits are kept; an exit leads away as without
// a game (its game events) unless recordExits is set, when it is kept as its
// level ("-" for none).
class LevelRecorder : public Skirmer::World::LevelLinks {
public:
    void Leave(const std::string& level) override
    {
        if (recordExits) left.push_back(level.empty() ? "-" : level);
        else LevelLinks::Leave(level);
    }
    void SetLevelExitSensor(Skirmer::World::Sensor* sensor) override { exits.push_back(sensor); }

    std::vector<Skirmer::World::Sensor*> exits;
    std::vector<std::string> left;
    bool recordExits = false;
};

// Monsters the maker built, as "kind@x,y tier".
inline std::vector<std::string>& Made()
{
    static std::vector<std::string> log;
    return log;
}

template <int N>
Skirmer::World::ActiveEntity* MakeMover(const Vec2& p, int tier)
{
    static const char* const KINDS[] = {"Bear", "Snot", "Banshee", "Earwig", "Rat", "FishKing"};
    Made().push_back(std::string(KINDS[N]) + " tier " + std::to_string(tier));
    return new WorldTest::Mover(KINDS[N], p, 0);
}

// A current world with a player standing at (0, 0), the two dispatchers,
// and sounds, the level's links and monsters recorded instead of made.
class ObjectsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sounds().clear();
        Events().clear();
        Made().clear();
        Skirmer::World::PlayerSpawner::ResetCounts();
        m_games.reset(new Skirmer::Io::GameEventDispatcher());
        m_touches.reset(new Skirmer::Io::TouchEventDispatcher());
        m_recorder.reset(new EventRecorder());
        new Skirmer::Sfx::SoundManager();
        Skirmer::Sfx::SoundManager::Instance()->SetListener(&m_loops);
        m_world.reset(new WorldTest::WorldFixture());
        // The hero the reset world built makes way for one whose body box
        // the tests set.
        m_world->RemoveHero();
        // Creatures outside the camera area die: give the world a size.
        World()->SetWorldSize(Vec2(1000, 1000));
        m_player = new BodyPlayer(Vec2(0, 0));
        World()->AddEntity(m_player);
        Skirmer::World::MonsterMakers::Register("Bear", MakeMover<0>);
        Skirmer::World::MonsterMakers::Register("Snot", MakeMover<1>);
        Skirmer::World::MonsterMakers::Register("Banshee", MakeMover<2>);
        Skirmer::World::MonsterMakers::Register("Earwig", MakeMover<3>);
        Skirmer::World::MonsterMakers::Register("Rat", MakeMover<4>);
        Skirmer::World::MonsterMakers::Register("FishKing", MakeMover<5>);
    }
    void TearDown() override
    {
        m_world.reset();
        Skirmer::Sfx::SoundManager::DeleteInstance();
        m_recorder.reset();
        m_touches.reset();
        m_games.reset();
        Skirmer::World::MonsterMakers::Clear();
        Skirmer::World::PlayerSpawner::ResetCounts();
        Skirmer::Logic::LevelEntities::DeleteInstance();
    }

    Skirmer::World::WorldMap* World() { return m_world->m_world; }
    // The sensor event of a list of shapes.
    Skirmer::World::SensorEvent Inside(const std::vector<Skirmer::Scene::CollisionObject*>& found,
                                       Skirmer::World::Sensor* sensor = nullptr)
    {
        m_found = found;
        return Skirmer::World::SensorEvent{&m_found, sensor};
    }
    size_t CountKind(const char* kind) const
    {
        size_t n = 0;
        for (Skirmer::World::ActiveEntity* e : m_world->m_world->GetEntities())
            if (e && e->IsKindOf(kind)) ++n;
        return n;
    }

    std::unique_ptr<Skirmer::Io::GameEventDispatcher> m_games;
    std::unique_ptr<Skirmer::Io::TouchEventDispatcher> m_touches;
    std::unique_ptr<EventRecorder> m_recorder;
    std::unique_ptr<WorldTest::WorldFixture> m_world;
    BodyPlayer* m_player = nullptr;
    std::vector<Skirmer::Scene::CollisionObject*> m_found;
    LoopLog m_loops;
    LevelRecorder m_level;
    Skirmer::Services::Scope<Skirmer::World::LevelLinks> m_levelScope{m_level};
};

// The world of ObjectsFixture with the built archive mounted, so what the
// level's creators build is the game's own townsfolk, props, chests and
// monsters, drawn from their real files; the books and services they
// reach (level statistics, loot, character data) are fresh for each test.
class ArchiveObjectsFixture : public ObjectsFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::MountBuiltArchive(TARNWICK_RES_PAK));
        AnimeStudio::AnimeBridge::SetApi(new Skirmer::AnimeStudioApi());
        ObjectsFixture::SetUp();
    }
    void TearDown() override
    {
        ObjectsFixture::TearDown();
        Skirmer::World::DropItemFactory::DeleteInstance();
        Skirmer::Logic::LevelStats::DeleteInstance();
        Skirmer::Logic::LevelEntities::DeleteInstance();
        Skirmer::Logic::CharacterDatabase::DeleteInstance();
        AnimeStudio::AnimeBridge::ReleaseApi();
        AnimeStudio::AtlasMgr::GetInstance()->Clear();
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
    }
};

} // namespace ObjectsTest
