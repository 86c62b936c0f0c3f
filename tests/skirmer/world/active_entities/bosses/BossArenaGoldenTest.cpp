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

#include "GlTestContext.h"
#include "GoldenImage.h"
#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/ApplicationSettings.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/CreatureCreators.h"
#include "skirmer/world/factories/EntityFactory.h"
#include "skirmer/world/factories/ObjectFactory.h"
#include "skirmer/world/factories/SceneCreators.h"
#include "skirmer/world/factories/WorldObjectCreators.h"
#include "skirmer/world/objects/active_entities/MonsterKinds.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/UserController.h"
#include "skirmer/world/objects/active_entities/bosses/Ball.h"
#include "skirmer/world/objects/active_entities/bosses/FishKing.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"
#include "skirmer/world/objects/Sensor.h"
#include "skirmer/world/objects/spawners/PlayerSpawner.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/posix/PosixFile.h"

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
        ASSERT_TRUE(m_context.IsValid()) << m_context.Error();
        Zelk::OpenGLBatcher::s_renderScale = 1.0f;
        m_context.InitEngine();
        Zelk::SmartPtr<Zelk::PosixFile> archive(new Zelk::PosixFile);
        ASSERT_TRUE(archive->OpenRead(TARNWICK_RES_PAK));
        Zelk::Vfs::Init();
        Zelk::Vfs::MountPak(archive.Get(), "", 0);
        Zelk::g_assetDict = new Zelk::AssetDict();
        AnimeStudio::AnimeBridge::SetApi(new Skirmer::AnimeStudioApi());
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        new Skirmer::AtlasManager();
        Skirmer::AtlasManager* atlases = Skirmer::AtlasManager::Instance();
        atlases->LoadAtlas("WORLD_GROUNDS", "game/worlds/world_01/grounds_atlas.xml@linear");
        atlases->LoadAtlas("WORLD_DECALS", "game/worlds/world_01/decals_atlas.xml@linear");
        atlases->LoadAtlas("WORLD_ISOMETRICS", "game/worlds/world_01/isometrics_atlas.xml@linear");
        Skirmer::Logic::EntityParamsDb::Instance()->Load();
        Skirmer::Logic::LevelEntities::Instance()->Reset();
        Skirmer::World::RegisterSceneCreators();
        Skirmer::World::RegisterWorldObjectCreators(false);
        Skirmer::World::RegisterCreatureCreators(false);
        Skirmer::World::RegisterMonsterKinds();
        Skirmer::World::PlayerSpawner::ResetCounts();
        Humanoid::SeedRandom(3);
        Player::SeedRandom(3);
        Skirmer::World::PlayerSpawner::SeedRandom(3);
        Skirmer::World::Sensor::SeedRandom(3);
        Skirmer::World::WorldMap::SeedRandom(3);
        Boss::s_random = [] { return 0.5; };
        Boss::s_playMusic = nullptr;
        Skirmer::Scene::RenderQueue::s_pInstance = new Skirmer::Scene::RenderQueue();
        m_world = new Skirmer::World::WorldMap();
        Renderer::s_camera.SetViewSize(WIDTH, HEIGHT);
    }
    void TearDown() override
    {
        Skirmer::World::WorldMap::DeleteInstance();
        Skirmer::World::EntityFactory::Instance()->UnregisterAll();
        Skirmer::World::ObjectFactory::Instance()->UnregisterAll();
        Skirmer::World::MonsterMakers::Clear();
        Skirmer::World::PlayerSpawner::ResetCounts();
        Skirmer::Logic::LevelEntities::Instance()->Reset();
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
        Boss::s_random = Boss::DefaultRandom;
        Skirmer::Scene::RenderQueue::DeleteInstance();
        Skirmer::AtlasManager::DeleteInstance();
        AnimeStudio::AnimeBridge::ReleaseApi();
        AnimeStudio::AtlasMgr::GetInstance()->Clear();
        Renderer::s_camera = Skirmer::Scene::Camera();
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
        m_context.ShutdownEngine();
    }

    Boss* LoadArena(const char* path)
    {
        m_world->Load(path);
        Skirmer::Logic::LevelEntities::EntityList& bosses =
            Skirmer::Logic::LevelEntities::Instance()->GetBossMonsters();
        return bosses.size() == 1 ? dynamic_cast<Boss*>(bosses.front()) : nullptr;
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
        m_world->CullToCamera();
        Zelk::SmartPtr<Zelk::Surface> display = new Zelk::Surface(m_context.Display());
        display->Clear(Zelk::Color(0, 0, 0));
        m_world->Render();
        Skirmer::Scene::RenderQueue::Instance()->Render(*display);
        Zelk::g_batcher->Flush();
        return TestSupport::MatchesGolden(m_context, std::string(WORLD_GOLDEN_DIR) + "/" + name, TOLERANCE, 40);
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
        pad.OnPadMoved(Skirmer::Ui::VirtualPad::PAD_MOVE, Vec2(0, -1), true);
        const float blow = std::ceil(boss->GetStat(Humanoid::CA_LIFE) / 5.0f);
        int started = 0, ended = 0, blows = 0;
        for (int frame = 1; frame <= shots[2]; ++frame) {
            Frame(hero, boss);
            if (!started && boss->GetStateId() != B::STATE_NONE) {
                started = frame;
                pad.OnPadHidden(Skirmer::Ui::VirtualPad::PAD_MOVE, Vec2(0, 0), false);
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

    TestSupport::GlTestContext m_context{WIDTH, HEIGHT};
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
