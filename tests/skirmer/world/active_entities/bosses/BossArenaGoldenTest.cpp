// Scripted fights in the two boss arenas of the built archive, drawn
// headless. Each arena is loaded through the world factory with the game's
// creators; the hero, driven by a user controller fed pad events, walks up
// into the boss-fight sensor, which starts the boss's intro; the fight then
// runs on its own while the script strikes the boss through its damage API
// every second until it dies. Everything is keyed to frames and the bosses'
// draws are fixed, so the read-backs at fixed frames match checked-in
// screenshots (TARNWICK_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../CreatureLinksFake.h"
#include "../../WorldGlTestSupport.h"
#include "GoldenImage.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/LevelLinks.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/CreatureCreators.h"
#include "skirmer/world/factories/WorldObjectCreators.h"
#include "skirmer/world/objects/Sensor.h"
#include "skirmer/world/objects/active_entities/Bug.h"
#include "skirmer/world/objects/active_entities/MonsterKinds.h"
#include "skirmer/world/objects/active_entities/Pickup.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/UserController.h"
#include "skirmer/world/objects/active_entities/bosses/Ball.h"
#include "skirmer/world/objects/active_entities/bosses/FishKing.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"
#include "skirmer/world/objects/spawners/PlayerSpawner.h"

namespace {

using Skirmer::Scene::Renderer;
using Skirmer::World::Boss;
using Skirmer::World::Humanoid;
using Skirmer::World::Player;
typedef Pellux::Math::Vector2<float> Vec2;

const int WIDTH = 400, HEIGHT = 360, TOLERANCE = 4;

class BossArenaGolden : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Start(TARNWICK_RES_PAK));
        Skirmer::Logic::EntityParamsDb::Instance()->Load();
        Skirmer::Logic::LevelEntities::Instance()->Reset();
        Skirmer::World::RegisterWorldObjectCreators(false);
        Skirmer::World::RegisterCreatureCreators(false);
        Skirmer::World::RegisterMonsterKinds();
        Skirmer::World::PlayerSpawner::ResetCounts();
        Humanoid::SeedRandom(3);
        Player::SeedRandom(3);
        Skirmer::World::PlayerSpawner::SeedRandom(3);
        Skirmer::World::Sensor::SeedRandom(3);
        Skirmer::World::WorldMap::SeedRandom(3);
        // The dead boss's loot and flies launch and wander alike in every run.
        Skirmer::World::Pickup::SeedRandom(3);
        Skirmer::World::Bug::SeedRandom(3);
        m_creatureLinks.playBossMusic = [](const char*, bool) {};
        m_world = new Skirmer::World::WorldMap();
    }
    // The world goes first; the rest of what SetUp started goes with m_gl.
    void TearDown() override
    {
        Skirmer::World::WorldMap::DeleteInstance();
        Skirmer::World::MonsterMakers::Clear();
        Skirmer::World::PlayerSpawner::ResetCounts();
        Skirmer::Logic::LevelEntities::Instance()->Reset();
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
    }

    Boss* LoadArena(const char* path)
    {
        m_world->Load(path);
        Skirmer::Logic::LevelEntities::EntityList& bosses =
            Skirmer::Logic::LevelEntities::Instance()->GetBossMonsters();
        Boss* boss = bosses.size() == 1 ? dynamic_cast<Boss*>(bosses.front()) : nullptr;
        // Every draw of the fight is the middle one.
        if (boss) boss->SetDraws([] { return 0.5; });
        return boss;
    }

    // The camera looks a little above the point halfway between the hero
    // and the boss, whose bodies are drawn above their feet.
    void Frame(Player* hero, Boss* boss)
    {
        m_world->Update(1.0f / 30);
        Renderer::s_camera.SetPosition((hero->m_position + boss->m_position) * 0.5f - Vec2(0, 40));
    }

    ::testing::AssertionResult Shot(const std::string& name)
    {
        m_gl.Draw();
        return TestSupport::MatchesGolden(m_gl.Context(), std::string(WORLD_GOLDEN_DIR) + "/" + name, TOLERANCE, 40);
    }

    // Walks the hero up into the sensor, then strikes the boss every second
    // with a fifth of its life once it can be hit, drawing at the frames
    // given; answers the frame at which the fight's machine emptied.
    template <class B>
    int Fight(B* boss, const Vec2& start, const std::string& prefix, const int (&shots)[3])
    {
        Player* hero = m_world->GetPlayer();
        // The spawner drew a point of its box; the script starts from its centre.
        hero->SetPosition(start);
        hero->SetStat(Humanoid::CA_LIFE_MAX, 100000);
        hero->SetStat(Humanoid::CA_LIFE, 100000);
        Skirmer::World::UserController pad;
        hero->AddController(&pad);
        pad.OnPadMoved(Skirmer::Io::PadObserver::PAD_MOVE, Vec2(0, -1), true);
        const float blow = std::ceil(boss->GetStat(Humanoid::CA_LIFE) / 5.0f);
        int started = 0, ended = 0, blows = 0;
        for (int frame = 1; frame <= shots[2]; ++frame) {
            Frame(hero, boss);
            if (!started && boss->GetStateId() != B::STATE_NONE) {
                started = frame;
                pad.OnPadHidden(Skirmer::Io::PadObserver::PAD_MOVE, Vec2(0, 0), false);
                EXPECT_EQ(boss->GetStateId(), B::STATE_INTRO);
                EXPECT_FALSE(hero->AreControlsEnabled());
            }
            if (started && frame % 30 == 0 && boss->CanBeHit()) {
                boss->ReceiveDamage(Vec2(0, 0), blow, hero);
                ++blows;
            }
            if (started && !ended && boss->IsDead() && boss->GetStateId() == B::STATE_NONE) ended = frame;
            for (int i = 0; i < 3; ++i) {
                if (frame == shots[i]) {
                    EXPECT_TRUE(Shot(prefix + "_" + std::to_string(i) + ".png")) << frame;
                }
            }
        }
        hero->RemoveController(&pad);
        EXPECT_GT(started, 0) << "the hero reached the sensor";
        EXPECT_GE(blows, 5);
        EXPECT_TRUE(hero->AreControlsEnabled());
        EXPECT_TRUE(Skirmer::Logic::LevelEntities::Instance()->GetBossMonsters().empty());
        return ended;
    }

    WorldTest::CreatureLinksFake m_creatureLinks;
    WorldTest::GlWorldContext m_gl{WIDTH, HEIGHT};
    Skirmer::World::WorldMap* m_world = nullptr;
};

TEST_F(BossArenaGolden, TheBallIsFoughtToItsDeath)
{
    Skirmer::World::Ball* ball = dynamic_cast<Skirmer::World::Ball*>(LoadArena("game/worlds/world_01/level_boss_ball.xml"));
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(m_world->GetPlayer(), nullptr);
    // The intro, a hop towards the hero, the dead Ball.
    const int shots[3] = {60, 175, 340};
    const int ended = Fight(ball, Vec2(512, 700), "boss_ball", shots);
    EXPECT_GT(ended, 0) << "the Ball died and its fight ended";
    EXPECT_LT(ended, 340);
}

TEST_F(BossArenaGolden, TheFishKingIsFoughtToItsDeath)
{
    Skirmer::World::FishKing* king =
        dynamic_cast<Skirmer::World::FishKing*>(LoadArena("game/worlds/world_01/level_boss_fishking.xml"));
    ASSERT_NE(king, nullptr);
    ASSERT_NE(m_world->GetPlayer(), nullptr);
    EXPECT_NE(m_world->GetEntityByName("FishKingTail"), nullptr);
    // The intro, the tail slamming down by the hero, the dead king.
    const int shots[3] = {60, 185, 340};
    const int ended = Fight(king, Vec2(640, 700), "boss_fishking", shots);
    EXPECT_GT(ended, 0) << "the Fish King died and its fight ended";
    EXPECT_LT(ended, 340);
}

} // namespace
