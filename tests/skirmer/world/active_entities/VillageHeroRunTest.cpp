// A scripted run in the village of the built archive, drawn headless: the
// spawner places the hero, a user controller fed pad events walks him right,
// down, left and up and then swings; the frames are keyed to the script, not
// the clock. Read-backs at fixed frames show the warrior moving, facing each
// way with a different picture, and the pale sweep of the strike in front.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "WorldGlTestSupport.h"
#include "skirmer/game_states/LevelCreators.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/world/factories/CreatureCreators.h"
#include "skirmer/world/factories/WorldObjectCreators.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/MonsterKinds.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/UserController.h"
#include "skirmer/world/objects/spawners/PlayerSpawner.h"

namespace {

using Skirmer::Scene::Renderer;
using Skirmer::World::Player;
typedef Pellux::Math::Vector2<float> Vec2;

const int WIDTH = 320, HEIGHT = 240;
// The picture around the hero's feet, which the camera keeps at the centre.
const int CROP_X = WIDTH / 2 - 48, CROP_Y = HEIGHT / 2 - 96, CROP_W = 96, CROP_H = 112;

typedef std::vector<std::array<uint8_t, 4>> Crop;

bool Near(const std::array<uint8_t, 4>& p, int r, int g, int b, int tolerance)
{
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

int Count(const Crop& crop, int r, int g, int b)
{
    int n = 0;
    for (const auto& p : crop) n += Near(p, r, g, b, 40) ? 1 : 0;
    return n;
}

int Differing(const Crop& a, const Crop& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += Near(a[i], b[i][0], b[i][1], b[i][2], 24) ? 0 : 1;
    return n;
}

class VillageRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Start(TARNWICK_RES_PAK));
        Skirmer::World::RegisterWorldObjectCreators(false);
        Skirmer::World::PlayerSpawner::ResetCounts();
        m_world = new Skirmer::World::WorldMap();
        m_world->Load("game/worlds/world_01/level_town.xml");
        Skirmer::World::EntityFactory::Instance()->UnregisterAll();
    }
    // The world goes first; the rest of what SetUp started goes with m_gl.
    void TearDown() override
    {
        Skirmer::World::WorldMap::DeleteInstance();
        Skirmer::World::PlayerSpawner::ResetCounts();
    }

    // One frame of the script: the world moves by a thirtieth of a second
    // and the camera follows the hero.
    void Frame(Player* hero)
    {
        m_world->Update(1.0f / 30);
        Renderer::s_camera.SetPosition(hero->m_position);
    }

    Crop Draw()
    {
        m_gl.Draw();
        Crop crop;
        for (int y = CROP_Y; y < CROP_Y + CROP_H; ++y)
            for (int x = CROP_X; x < CROP_X + CROP_W; ++x) crop.push_back(m_gl.Context().ReadWindow(x, y));
        return crop;
    }

    WorldTest::GlWorldContext m_gl{WIDTH, HEIGHT};
    Skirmer::World::WorldMap* m_world = nullptr;
};

TEST_F(VillageRun, TheHeroWalksFourWaysAndSwings)
{
    Player* hero = m_world->GetPlayer();
    ASSERT_NE(hero, nullptr);
    hero->SetStat(Skirmer::World::Humanoid::CA_LIFE_MAX, 100);
    hero->SetStat(Skirmer::World::Humanoid::CA_LIFE, 100);
    Skirmer::World::UserController pad;
    hero->AddController(&pad);
    Renderer::s_camera.SetPosition(hero->m_position);

    struct Leg {
        const char* name;
        Vec2 stick;
        int facing;
    } legs[] = {
        {"right", Vec2(1, 0), Skirmer::World::Humanoid::FACING_RIGHT},
        {"down", Vec2(0, 0.5f), Skirmer::World::Humanoid::FACING_DOWN},
        {"left", Vec2(-0.8f, 0), Skirmer::World::Humanoid::FACING_LEFT},
        {"up", Vec2(0, -1), Skirmer::World::Humanoid::FACING_UP},
    };
    std::vector<Crop> pictures;
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.name);
        const Vec2 start = hero->m_position;
        pad.OnPadMoved(Skirmer::Io::PadObserver::PAD_MOVE, leg.stick, true);
        for (int frame = 0; frame < 12; ++frame) Frame(hero);
        const Vec2 moved = hero->m_position - start;
        EXPECT_GT(moved.Dot(leg.stick), 40) << moved.x << "," << moved.y;
        EXPECT_EQ(hero->GetCurrentStateId(), Player::STATE_MOVE);
        EXPECT_EQ(hero->GetDirection(), leg.facing);
        pictures.push_back(Draw());
        // The red tunic is on screen where the hero stands.
        EXPECT_GT(Count(pictures.back(), 0xb8, 0x3a, 0x2e), 100);
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_GT(Differing(pictures[a], pictures[b]), 60) << legs[a].name << " vs " << legs[b].name;

    // Stop, then press the hit button and hold it: one swing, facing up.
    pad.OnPadHidden(Skirmer::Io::PadObserver::PAD_MOVE, Vec2(0, 0), false);
    for (int frame = 0; frame < 3; ++frame) Frame(hero);
    pad.OnPadMoved(Skirmer::Io::PadObserver::PAD_HIT, Vec2(0, 0), true);
    Frame(hero);
    Frame(hero);
    EXPECT_EQ(hero->GetCurrentStateId(), Player::STATE_ATTACK);
    int sweep = 0;
    for (int frame = 0; frame < 12 && hero->GetCurrentStateId() == Player::STATE_ATTACK; ++frame) {
        Frame(hero);
        if (frame == 3) sweep = Count(Draw(), 0xff, 0xf4, 0xc8);
    }
    EXPECT_GT(sweep, 100) << "the strike's sweep is drawn";
    for (int frame = 0; frame < 10; ++frame) Frame(hero);
    EXPECT_EQ(hero->GetCurrentStateId(), Player::STATE_IDLE) << "held, the button gave one swing";
    hero->RemoveController(&pad);
}

// The adventure level of the built archive, loaded with the creators and
// monster kinds the loading screen registers and the creature script's
// numbers: the hero the world made for itself revives and levels up among
// its real monsters.
class AdventureRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Start(TARNWICK_RES_PAK));
        Skirmer::Logic::EntityParamsDb::Instance()->Load();
        Skirmer::World::RegisterWorldObjectCreators(false);
        Skirmer::World::RegisterCreatureCreators(false);
        Skirmer::World::RegisterMonsterKinds();
        Skirmer::World::PlayerSpawner::ResetCounts();
        Skirmer::Logic::LevelEntities::Instance()->Reset();
        m_world = new Skirmer::World::WorldMap();
        m_world->Load("game/worlds/world_01/level1.xml");
        Skirmer::World::EntityFactory::Instance()->UnregisterAll();
    }
    void TearDown() override
    {
        Skirmer::World::WorldMap::DeleteInstance();
        Skirmer::World::MonsterMakers::Clear();
        Skirmer::World::PlayerSpawner::ResetCounts();
        Skirmer::Logic::LevelEntities::Instance()->Reset();
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
    }

    // The first living common monster of the level, with the hero put
    // 150 units to its left.
    Skirmer::World::CommonEnemy* MonsterBesideHero(Player* hero)
    {
        for (Skirmer::World::Entity* e : Skirmer::Logic::LevelEntities::Instance()->GetCommonMonsters()) {
            auto* monster = dynamic_cast<Skirmer::World::CommonEnemy*>(e);
            if (!monster || monster->IsDead()) continue;
            hero->SetPosition(monster->m_position - Vec2(150, 0));
            return monster;
        }
        return nullptr;
    }

    // Frames of a thirtieth of a second until the monster leaves Hit, at
    // most the limit; the frames spent in Hit.
    int FramesInHit(Skirmer::World::CommonEnemy* monster, int limit)
    {
        int frames = 0;
        while (frames < limit && monster->GetStateId() == Skirmer::World::CommonEnemy::STATE_HIT) {
            m_world->Update(1.0f / 30);
            ++frames;
        }
        return frames;
    }

    WorldTest::GlWorldContext m_gl{WIDTH, HEIGHT};
    Skirmer::World::WorldMap* m_world = nullptr;
};

// Reviving and levelling up push the monsters near the hero back and stun
// them for two seconds, also one that is already reeling from a blow.
TEST_F(AdventureRun, ReviveAndLevelUpStunTheMonstersAround)
{
    using Skirmer::World::CommonEnemy;
    Player* hero = m_world->GetPlayer();
    ASSERT_NE(hero, nullptr);
    for (int frame = 0; frame < 3; ++frame) m_world->Update(1.0f / 30);
    CommonEnemy* monster = MonsterBesideHero(hero);
    ASSERT_NE(monster, nullptr) << "the level holds common monsters";
    const Vec2 before = monster->m_position;

    hero->Revive();
    m_world->Update(1.0f / 30);
    ASSERT_EQ(monster->GetStateId(), CommonEnemy::STATE_HIT);
    // The push slides it away from the hero, and it stays down for the
    // whole stun though its slide ends well before.
    const int frames = 1 + FramesInHit(monster, 120);
    EXPECT_GT(monster->m_position.x, before.x);
    EXPECT_GE(frames, 58) << "stunned for two seconds";
    EXPECT_LT(frames, 120);

    // A monster struck by the hero reels without a stun; the level-up push
    // stuns it on top.
    hero->SetPosition(monster->m_position - Vec2(150, 0));
    monster->ReceiveDamage(Vec2(50, 0), 0, hero);
    m_world->Update(1.0f / 30);
    ASSERT_EQ(monster->GetStateId(), CommonEnemy::STATE_HIT);
    hero->LevelUp();
    m_world->Update(1.0f / 30);
    EXPECT_GE(1 + FramesInHit(monster, 120), 58) << "stunned for two seconds";
}

// The adventure level loaded with the creators the loading screen registers
// for its first load of a game and for any later one.
class FirstLevel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Start(TARNWICK_RES_PAK));
        Skirmer::Logic::EntityParamsDb::Instance()->Load();
        Skirmer::World::PlayerSpawner::ResetCounts();
        Skirmer::Logic::LevelEntities::Instance()->Reset();
    }
    void TearDown() override
    {
        Skirmer::World::MonsterMakers::Clear();
        Skirmer::World::PlayerSpawner::ResetCounts();
        Skirmer::Logic::LevelEntities::Instance()->Reset();
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
    }

    // The monsters the level holds once loaded.
    size_t MonstersLoaded(bool firstLoad)
    {
        Skirmer::LevelCreators::Register(false, firstLoad);
        Skirmer::World::WorldMap* world = new Skirmer::World::WorldMap();
        world->Load("game/worlds/world_01/level1.xml");
        Skirmer::LevelCreators::Unregister();
        size_t n = 0;
        for (Skirmer::World::ActiveEntity* e : world->GetEntities())
            if (dynamic_cast<Skirmer::World::CommonEnemy*>(e)) ++n;
        Skirmer::World::WorldMap::DeleteInstance();
        return n;
    }

    WorldTest::GlWorldContext m_gl{WIDTH, HEIGHT};
};

TEST_F(FirstLevel, TheFirstLoadOfAGameLeavesTheLevelsMonstersOut)
{
    EXPECT_EQ(MonstersLoaded(true), 0u) << "the first level of a game places no monsters";
    EXPECT_GT(MonstersLoaded(false), 0u) << "any later load has them";
}

} // namespace
