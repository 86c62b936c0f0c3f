// Player spawners: the first of a level places the hero, the chosen one
// places it again when the map closes, and a level loaded over another
// numbers its own spawners; the village places the hero at its spawner.
#include "PlayerTestSupport.h"

#include "pellux/scene/AABB2.h"
#include "skirmer/io/EventDispatchers.h"
#include "skirmer/world/factories/PlayerSpawnerCreator.h"
#include "skirmer/world/objects/PlayerSpawner.h"

namespace {

using namespace PlayerTest;
using Skirmer::World::PlayerSpawner;

Pellux::Scene::BoundingArea2* Box(float x, float y)
{
    return new Pellux::Scene::AABB2(Vec2(x, y), Vec2(10, 10)); // centre, half size
}

bool Near(const Vec2& p, float x, float y)
{
    return std::fabs(p.x - x) <= 10 && std::fabs(p.y - y) <= 10;
}

class Spawners : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerSpawner::ResetCounts();
        PlayerFixture::SetUp();
    }
    void TearDown() override
    {
        PlayerFixture::TearDown();
        PlayerSpawner::ResetCounts();
    }
    static Skirmer::Io::GameEvent Event(int type)
    {
        Skirmer::Io::GameEvent event;
        event.type = type;
        return event;
    }
};

TEST_F(Spawners, FirstPlacesTheHeroAndTheChosenOneAgainOnTheMap)
{
    std::unique_ptr<PlayerSpawner> first(new PlayerSpawner(Box(100, 100)));
    EXPECT_TRUE(Near(m_hero->m_position, 100, 100));
    std::unique_ptr<PlayerSpawner> second(new PlayerSpawner(Box(400, 100)));
    EXPECT_TRUE(Near(m_hero->m_position, 100, 100)) << "only the first places the hero";
    EXPECT_EQ(second->GetIndex(), 2u);
    EXPECT_EQ(PlayerSpawner::GetChosenIndex(), 1u) << "an earlier one unless the draw is exactly 1";

    m_hero->SetPosition(Vec2(300, 300));
    EXPECT_FALSE(second->OnEvent(Event(PlayerSpawner::EVENT_LEVEL_LOADED)));
    EXPECT_TRUE(second->OnEvent(Event(PlayerSpawner::EVENT_MAP_CLOSING)));
    EXPECT_TRUE(first->OnEvent(Event(PlayerSpawner::EVENT_MAP_CLOSING)));
    EXPECT_TRUE(Near(m_hero->m_position, 100, 100));

    // A level loaded over this one numbers its spawners from 1 and gives
    // the old count back once it is loaded.
    first->OnEvent(Event(PlayerSpawner::EVENT_LOAD_LEVEL));
    second->OnEvent(Event(PlayerSpawner::EVENT_LOAD_LEVEL));
    EXPECT_EQ(PlayerSpawner::GetLiveCount(), 0u);
    {
        PlayerSpawner next(Box(700, 100));
        EXPECT_EQ(next.GetIndex(), 1u);
        EXPECT_TRUE(Near(m_hero->m_position, 700, 100));
    }
    first->OnEvent(Event(PlayerSpawner::EVENT_LEVEL_LOADED));
    EXPECT_EQ(PlayerSpawner::GetLiveCount(), 2u);
}

TEST_F(Spawners, TheVillagePlacesTheHeroAtItsSpawner)
{
    Skirmer::World::RegisterPlayerSpawnerCreator();
    World()->Load("game/worlds/world_01/level_town.xml");
    Skirmer::World::EntityFactory::Instance()->UnregisterAll();
    // The town's spawner: a 64 x 64 box at (120, 384).
    Player* hero = World()->GetPlayer();
    ASSERT_NE(hero, nullptr);
    EXPECT_LE(std::fabs(hero->m_position.x - 120), 64) << hero->m_position.x;
    EXPECT_LE(std::fabs(hero->m_position.y - 384), 64) << hero->m_position.y;
}

} // namespace
