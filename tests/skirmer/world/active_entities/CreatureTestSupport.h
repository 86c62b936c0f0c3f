#pragma once
// A world of 1000 x 1000 with a 480 x 320 view over its top-left corner, the
// built archive mounted, and humanoids drawn with the sample character.
// Hooks of the humanoid's game-data services record what they are told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../scene/SceneTestSupport.h"
#include "../CreatureServicesFake.h"
#include "../WorldTestSupport.h"
#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/world/objects/active_entities/BoidsHumanoid.h"

namespace CreatureTest {

typedef Pellux::Math::Vector2<float> Vec2;
using Skirmer::World::Humanoid;

const char* const SAMPLE[4] = {
    "game/characters/sample/sample_up.anm",
    "game/characters/sample/sample_down.anm",
    "game/characters/sample/sample_left.anm",
    "game/characters/sample/sample_right.anm",
};

const char* const SAMPLE_ATLAS = "game/characters/sample/sample_atlas.xml@linear";

// What the hooks were told, in order: "stats+:<id>", "stats-:<id>",
// "entity+:<type>", "entity-", "params:<type>".
inline std::vector<std::string>& Books()
{
    static std::vector<std::string> books;
    return books;
}

class CreatureFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::MountBuiltArchive(TARNWICK_RES_PAK));
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        AnimeStudio::AnimeBridge::SetApi(new Skirmer::AnimeStudioApi());
        Skirmer::Scene::Renderer::s_camera.SetViewSize(480, 320);
        Skirmer::Scene::Renderer::s_camera.SetPosition(Vec2(240, 160));
        m_world.reset(new WorldTest::WorldFixture());
        m_world->m_world->SetWorldSize(Vec2(1000, 1000));
        Books().clear();
        WorldTest::CreatureServicesFake& s = m_services;
        s.statsAdded = [](const std::string& id) { Books().push_back("stats+:" + id); };
        s.statsRemoved = [](const std::string& id) { Books().push_back("stats-:" + id); };
        s.entityAdded = [](const std::string& type, Humanoid*) { Books().push_back("entity+:" + type); };
        s.entityRemoved = [](Humanoid*) { Books().push_back("entity-"); };
        s.setEntityParams = [](Humanoid*, const std::string& type) { Books().push_back("params:" + type); };
        Humanoid::SeedRandom(7);
        Skirmer::World::BoidsHumanoid::SeedRandom(7);
    }
    void TearDown() override
    {
        m_world.reset();
        AnimeStudio::AnimeBridge::ReleaseApi();
        AnimeStudio::AtlasMgr::GetInstance()->Clear();
        Skirmer::Scene::Renderer::s_camera = Skirmer::Scene::Camera();
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
    }

    Skirmer::World::WorldMap* World() { return m_world->m_world; }

    // Installed for the whole test, so the world goes before them.
    WorldTest::CreatureServicesFake m_services;
    WorldTest::CreatureLinksFake m_creatureLinks;
    std::unique_ptr<WorldTest::WorldFixture> m_world;
};

// A humanoid drawn with the sample character.
inline Skirmer::World::BoidsHumanoid* Creature(const Vec2& at, const char* type = nullptr, const char* stats = nullptr,
                                                float radius = 10)
{
    return new Skirmer::World::BoidsHumanoid(at, SAMPLE, SAMPLE_ATLAS, 0, radius, type, stats);
}

} // namespace CreatureTest
