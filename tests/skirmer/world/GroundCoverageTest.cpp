// Every level of the built archive drawn on a display of the game's size with
// the camera where the hero can take it: over each corner of the walled
// area, where half the screen looks past the walls, and over the middle.
// The ground must cover every pixel: the screen is cleared to magenta first,
// and no magenta may show through.
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "LevelTestSupport.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/world/factories/SceneCreators.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace {

using Skirmer::Scene::Renderer;
using Skirmer::World::WorldFactory;
using Skirmer::World::WorldMap;
typedef Pellux::Math::Vector2<float> Vec2;

// The game's display.
const int WIDTH = 1024, HEIGHT = 600;
// How near the walls the hero comes.
const float INSET = 16.0f;

// Pixels where the clear colour still shows.
int Uncovered(const std::vector<uint8_t>& rgba)
{
    int count = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i] > 240 && rgba[i + 1] < 16 && rgba[i + 2] > 240) ++count;
    return count;
}

TEST(GroundCoverage, NoLevelShowsBareScreenWhereverTheCameraGoes)
{
    TestSupport::GlTestContext context(WIDTH, HEIGHT);
    ASSERT_TRUE(context.IsValid()) << context.Error();
    Zelk::OpenGLBatcher::s_renderScale = 1.0f;
    context.InitEngine();
    Zelk::SmartPtr<Zelk::PosixFile> archive(new Zelk::PosixFile);
    ASSERT_TRUE(archive->OpenRead(TARNWICK_RES_PAK));
    Zelk::Vfs::Init();
    Zelk::Vfs::MountPak(archive.Get(), "", 0);
    Zelk::g_assetDict = new Zelk::AssetDict();
    Skirmer::ApplicationSettings::SetGameScale(1.0f);
    new Skirmer::AtlasManager();
    Skirmer::AtlasManager::Instance()->LoadAtlas("WORLD_GROUNDS", "game/worlds/world_01/grounds_atlas.xml@linear");
    Skirmer::AtlasManager::Instance()->LoadAtlas("WORLD_DECALS", "game/worlds/world_01/decals_atlas.xml@linear");
    Skirmer::AtlasManager::Instance()->LoadAtlas("WORLD_ISOMETRICS",
                                                 "game/worlds/world_01/isometrics_atlas.xml@linear");
    Skirmer::World::RegisterSceneCreators();
    Skirmer::Scene::RenderQueue* queue = new Skirmer::Scene::RenderQueue();
    Skirmer::Scene::RenderQueue::s_pInstance = queue;
    Renderer::s_camera.SetViewSize(WIDTH, HEIGHT);
    Zelk::SmartPtr<Zelk::Surface> display = new Zelk::Surface(context.Display());

    const char* const levels[] = {
        "game/worlds/world_01/level_townTutorial.xml", "game/worlds/world_01/level_town.xml",
        "game/worlds/world_01/level1.xml",             "game/worlds/world_01/level2.xml",
        "game/worlds/world_01/level_boss_ball.xml",    "game/worlds/world_01/level_boss_fishking.xml",
        "game/worlds/world_01/level_ram.xml",          "game/worlds/world_01/level_snake.xml",
    };
    for (const char* level : levels) {
        WorldFactory::SetSeed(3); // one layout of the generated level
        WorldMap* world = new WorldMap();
        world->Load(level);
        const Vec2 size = world->GetWorldSize();
        ASSERT_GT(size.x, 0) << level;
        const Vec2 spots[] = {Vec2(INSET, INSET), Vec2(size.x - INSET, INSET), Vec2(INSET, size.y - INSET),
                              Vec2(size.x - INSET, size.y - INSET), Vec2(size.x / 2, size.y / 2)};
        for (const Vec2& spot : spots) {
            Renderer::s_camera.SetPosition(spot);
            world->CullToCamera();
            display->Clear(Zelk::Color(255, 0, 255));
            world->Render();
            queue->Render(*display);
            Zelk::g_batcher->Flush();
            EXPECT_EQ(Uncovered(context.ReadWindowAll()), 0)
                << level << " with the camera at " << spot.x << " " << spot.y;
        }
        WorldMap::DeleteInstance();
    }

    WorldFactory::ClearSeed();
    Skirmer::Scene::RenderQueue::DeleteInstance();
    Skirmer::World::ObjectFactory::Instance()->UnregisterAll();
    Skirmer::World::EntityFactory::Instance()->UnregisterAll();
    AnimeStudio::AtlasMgr::GetInstance()->Clear();
    Skirmer::AtlasManager::DeleteInstance();
    Renderer::s_camera = Skirmer::Scene::Camera();
    Zelk::g_assetDict = nullptr;
    Zelk::Vfs::Shutdown();
    context.ShutdownEngine();
}

} // namespace
