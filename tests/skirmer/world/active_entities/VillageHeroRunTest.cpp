// A scripted run in the village of the built archive, drawn headless: the
// spawner places the hero, a user controller fed pad events walks him right,
// down, left and up and then swings; the frames are keyed to the script, not
// the clock. Read-backs at fixed frames show the warrior moving, facing each
// way with a different picture, and the pale sweep of the strike in front.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "GlTestContext.h"
#include "LevelTestSupport.h"
#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/world/factories/WorldObjectCreators.h"
#include "skirmer/world/factories/SceneCreators.h"
#include "skirmer/world/objects/spawners/PlayerSpawner.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/UserController.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/posix/PosixFile.h"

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
        Skirmer::World::RegisterSceneCreators();
        Skirmer::World::RegisterWorldObjectCreators(false);
        Skirmer::World::PlayerSpawner::ResetCounts();
        Skirmer::Scene::RenderQueue::s_pInstance = new Skirmer::Scene::RenderQueue();
        m_world = new Skirmer::World::WorldMap();
        Renderer::s_camera.SetViewSize(WIDTH, HEIGHT);
        m_world->Load("game/worlds/world_01/level_town.xml");
        Skirmer::World::EntityFactory::Instance()->UnregisterAll();
    }
    void TearDown() override
    {
        Skirmer::World::WorldMap::DeleteInstance();
        Skirmer::World::PlayerSpawner::ResetCounts();
        Skirmer::Scene::RenderQueue::DeleteInstance();
        Skirmer::World::ObjectFactory::Instance()->UnregisterAll();
        Skirmer::AtlasManager::DeleteInstance();
        AnimeStudio::AnimeBridge::ReleaseApi();
        AnimeStudio::AtlasMgr::GetInstance()->Clear();
        Renderer::s_camera = Skirmer::Scene::Camera();
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
        m_context.ShutdownEngine();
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
        m_world->CullToCamera();
        Zelk::SmartPtr<Zelk::Surface> display = new Zelk::Surface(m_context.Display());
        display->Clear(Zelk::Color(0, 0, 0));
        m_world->Render();
        Skirmer::Scene::RenderQueue::Instance()->Render(*display);
        Zelk::g_batcher->Flush();
        Crop crop;
        for (int y = CROP_Y; y < CROP_Y + CROP_H; ++y)
            for (int x = CROP_X; x < CROP_X + CROP_W; ++x) crop.push_back(m_context.ReadWindow(x, y));
        return crop;
    }

    TestSupport::GlTestContext m_context{WIDTH, HEIGHT};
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
        pad.OnPadMoved(Skirmer::Ui::VirtualPad::PAD_MOVE, leg.stick, true);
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
    pad.OnPadHidden(Skirmer::Ui::VirtualPad::PAD_MOVE, Vec2(0, 0), false);
    for (int frame = 0; frame < 3; ++frame) Frame(hero);
    pad.OnPadMoved(Skirmer::Ui::VirtualPad::PAD_HIT, Vec2(0, 0), true);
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

} // namespace
