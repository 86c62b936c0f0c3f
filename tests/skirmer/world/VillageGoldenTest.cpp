// The village of the built archive loaded headless through the level loader
// and the scenery creators, its first screen drawn on a GL context and
// compared with a checked-in screenshot (ground tiles, the pond, houses,
// the statue's monument, the townsfolk and trees in depth order). TARNWICK_UPDATE_GOLDEN=1 rewrites
// the screenshot.
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "GoldenImage.h"
#include "LevelTestSupport.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/scene/Renderer.h"
#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/world/factories/EntityFactory.h"
#include "skirmer/world/factories/PropCreators.h"
#include "skirmer/world/factories/SceneCreators.h"
#include "skirmer/world/objects/PropKinds.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace {

using Skirmer::Scene::Renderer;
typedef Pellux::Math::Vector2<float> Vec2;

const int WIDTH = 400, HEIGHT = 240, TOLERANCE = 3;

TEST(VillageGolden, FirstScreenOfTheVillage)
{
    TestSupport::GlTestContext context(WIDTH, HEIGHT);
    ASSERT_TRUE(context.IsValid()) << context.Error();
    Zelk::OpenGLBatcher::s_renderScale = 1.0f;
    context.InitEngine();
    {
        Zelk::SmartPtr<Zelk::PosixFile> archive(new Zelk::PosixFile);
        ASSERT_TRUE(archive->OpenRead(TARNWICK_RES_PAK));
        Zelk::Vfs::Init();
        Zelk::Vfs::MountPak(archive.Get(), "", 0);
    }
    Zelk::g_assetDict = new Zelk::AssetDict();
    Skirmer::ApplicationSettings::SetGameScale(1.0f);
    new Skirmer::AtlasManager();
    Skirmer::AtlasManager::Instance()->LoadAtlas("WORLD_GROUNDS", "game/worlds/world_01/grounds_atlas.xml@linear");
    Skirmer::AtlasManager::Instance()->LoadAtlas("WORLD_DECALS", "game/worlds/world_01/decals_atlas.xml@linear");
    Skirmer::AtlasManager::Instance()->LoadAtlas("WORLD_ISOMETRICS", "game/worlds/world_01/isometrics_atlas.xml@linear");
    Skirmer::World::RegisterSceneCreators();
    AnimeStudio::AnimeBridge::SetApi(new Skirmer::AnimeStudioApi());
    Skirmer::World::RegisterPropCreators();
    Skirmer::World::RegisterPropKinds();
    Skirmer::Scene::RenderQueue* queue = new Skirmer::Scene::RenderQueue();
    Skirmer::Scene::RenderQueue::s_pInstance = queue;
    {
        Skirmer::World::WorldMap* world = new Skirmer::World::WorldMap();
        Renderer::s_camera.SetViewSize(WIDTH, HEIGHT);
        world->Load("game/worlds/world_01/level_town.xml");
        EXPECT_EQ(Vec2(1024, 768), world->GetWorldSize());
        // Ground, pond and iso tiles: the level is not empty.
        EXPECT_GT(world->GetSceneObjects().size(), 100u);

        Renderer::s_camera.SetPosition(Vec2(460, 380));
        world->CullToCamera();
        Zelk::SmartPtr<Zelk::Surface> display = new Zelk::Surface(context.Display());
        display->Clear(Zelk::Color(0, 0, 0));
        world->Render();
        queue->Render(*display);
        Zelk::g_batcher->Flush();
        EXPECT_TRUE(TestSupport::MatchesGolden(context, std::string(WORLD_GOLDEN_DIR) + "/village_first_screen.png",
                                               TOLERANCE));
        Skirmer::World::WorldMap::DeleteInstance();
    }
    Skirmer::Scene::RenderQueue::DeleteInstance();
    Skirmer::World::ObjectFactory::Instance()->UnregisterAll();
    Skirmer::World::EntityFactory::Instance()->UnregisterAll();
    Skirmer::World::CitizenCreator::s_make = nullptr;
    Skirmer::World::InteractiveCreator::s_make = nullptr;
    AnimeStudio::AnimeBridge::ReleaseApi();
    AnimeStudio::AtlasMgr::GetInstance()->Clear();
    Skirmer::AtlasManager::DeleteInstance();
    Renderer::s_camera = Skirmer::Scene::Camera();
    Zelk::g_assetDict = nullptr;
    Zelk::Vfs::Shutdown();
    context.ShutdownEngine();
}

} // namespace
