#pragma once
// The levels of the built archive drawn on a headless GL context: the engine
// and the archive (see SceneGlTestSupport.h), the game scale at 1, the
// animation bridge on the game's API, the three world atlases the levels draw
// from, the scene creators, a render queue and the camera's view the size of
// the window. The test makes its worlds and registers any other creators.
// When it goes it deletes the current world, forgets every creator, and
// undoes the rest in reverse order, also after a start that failed half-way.
#include <gtest/gtest.h>

#include "../scene/SceneGlTestSupport.h"
#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/EntityFactory.h"
#include "skirmer/world/factories/ObjectFactory.h"
#include "skirmer/world/factories/SceneCreators.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"

namespace WorldTest {

class GlWorldContext {
public:
    GlWorldContext(int width, int height) : m_gl(width, height) {}
    ~GlWorldContext()
    {
        Skirmer::World::WorldMap::DeleteInstance();
        Skirmer::World::EntityFactory::Instance()->UnregisterAll();
        Skirmer::World::ObjectFactory::Instance()->UnregisterAll();
        Skirmer::Scene::RenderQueue::DeleteInstance();
        Skirmer::AtlasManager::DeleteInstance();
        AnimeStudio::AnimeBridge::ReleaseApi();
        AnimeStudio::AtlasMgr::GetInstance()->Clear();
    }
    GlWorldContext(const GlWorldContext&) = delete;
    GlWorldContext& operator=(const GlWorldContext&) = delete;

    // Fails when there is no GL context or the archive at path cannot be
    // opened.
    ::testing::AssertionResult Start(const char* archivePath)
    {
        ::testing::AssertionResult started = m_gl.Start(archivePath);
        if (!started) return started;
        AnimeStudio::AnimeBridge::SetApi(new Skirmer::AnimeStudioApi());
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        Skirmer::AtlasManager* atlases = new Skirmer::AtlasManager();
        atlases->LoadAtlas("WORLD_GROUNDS", "game/worlds/world_01/grounds_atlas.xml@linear");
        atlases->LoadAtlas("WORLD_DECALS", "game/worlds/world_01/decals_atlas.xml@linear");
        atlases->LoadAtlas("WORLD_ISOMETRICS", "game/worlds/world_01/isometrics_atlas.xml@linear");
        Skirmer::World::RegisterSceneCreators();
        Skirmer::Scene::RenderQueue::s_pInstance = new Skirmer::Scene::RenderQueue();
        Skirmer::Scene::Renderer::s_camera.SetViewSize(m_gl.Context().Width(), m_gl.Context().Height());
        return ::testing::AssertionSuccess();
    }

    // Draws what the camera sees of the current world onto the window cleared
    // to the colour given, the way a game frame does: the world culled to
    // the camera queues its objects, the queue draws them in depth order and
    // the batcher is flushed.
    void Draw(const Zelk::Color& clear = Zelk::Color(0, 0, 0))
    {
        Skirmer::World::WorldMap* world = Skirmer::World::WorldMap::Instance();
        world->CullToCamera();
        Zelk::SmartPtr<Zelk::Surface> display = new Zelk::Surface(m_gl.Context().Display());
        display->Clear(clear);
        world->Render();
        Skirmer::Scene::RenderQueue::Instance()->Render(*display);
        Zelk::g_batcher->Flush();
    }

    TestSupport::GlTestContext& Context() { return m_gl.Context(); }

private:
    SceneTest::GlArchiveContext m_gl;
};

} // namespace WorldTest
