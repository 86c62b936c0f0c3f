#pragma once
// A world of 1000 x 1000 with a 480 x 320 view over its top-left corner, the
// built archive mounted, and humanoids drawn with the sample character.
// The level's books and the creature script are the real ones, fresh for
// each test (a script of the test's own with LoadCountingScript); a sound
// manager without a mixer takes the plays, which a SoundLog can record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../scene/SceneTestSupport.h"
#include "../CreatureLinksFake.h"
#include "../WorldTestSupport.h"
#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/sfx/SoundManager.h"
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

// A creature script of the test's own: every SetEntityParams call is
// counted under the type name asked for (and under "*"), then runs the Lua
// lines given with the humanoid as h. The counts read back through the
// script's GetEntitySwarmFactor (ScriptCalls).
inline void LoadCountingScript(const std::string& lines = std::string())
{
    Skirmer::Logic::EntityParamsDb::Instance()->LoadText("calls = {}\n"
                                                         "function SetEntityParams(h, name)\n"
                                                         "  calls[name] = (calls[name] or 0) + 1\n"
                                                         "  calls['*'] = (calls['*'] or 0) + 1\n" +
                                                             lines +
                                                             "end\n"
                                                             "function GetEntitySwarmFactor(name)\n"
                                                             "  return calls[name] or 0\n"
                                                             "end\n",
                                                         "=creature test");
}
inline int ScriptCalls(const std::string& typeName)
{
    return Skirmer::Logic::EntityParamsDb::Instance()->GetEntitySwarmFactor(typeName);
}
// The Lua line that sets a stat of h.
inline std::string SetStatLine(int stat, float value)
{
    return "  h:SetStat(" + std::to_string(stat) + ", " + std::to_string(value) + ")\n";
}
// The level's statistics count the stats id among the enemies; Counted is
// how many of it they count now.
inline void RegisterEnemyStats(const std::string& statsId)
{
    Skirmer::Logic::LevelStats::Instance()->RegisterStatsId(Skirmer::Logic::LevelStats::CATEGORY_ENEMIES, statsId);
}
inline int Counted(const std::string& statsId)
{
    return Skirmer::Logic::LevelStats::Instance()->GetCurrent(Skirmer::Logic::LevelStats::CATEGORY_ENEMIES, statsId);
}
// Whether the level's entity lists hold the entity under the type name.
inline bool Listed(const std::string& typeName, Skirmer::World::Entity* entity)
{
    const auto& list = Skirmer::Logic::LevelEntities::Instance()->GetEntities(typeName);
    return std::find(list.begin(), list.end(), entity) != list.end();
}

// What the game asks the sound manager to play, in order: effects by their
// id, voice-overs as "voice:<id>", music as "music:<id>". Listens while it
// lives.
class SoundLog : public Skirmer::Sfx::SoundManager::Listener {
public:
    explicit SoundLog(std::vector<std::string>& log) : m_log(log)
    {
        Skirmer::Sfx::SoundManager::Instance()->SetListener(this);
    }
    ~SoundLog() override
    {
        if (Skirmer::Sfx::SoundManager* sounds = Skirmer::Sfx::SoundManager::Instance()) sounds->SetListener(nullptr);
    }
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;
    void OnPlay(const std::string& id, Kind kind) override
    {
        m_log.push_back(kind == VOICE ? "voice:" + id : kind == MUSIC ? "music:" + id : id);
    }

private:
    std::vector<std::string>& m_log;
};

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
        new Skirmer::Sfx::SoundManager();
        Humanoid::SeedRandom(7);
        Skirmer::World::BoidsHumanoid::SeedRandom(7);
    }
    void TearDown() override
    {
        m_world.reset();
        Skirmer::Sfx::SoundManager::DeleteInstance();
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
        Skirmer::Logic::LevelStats::DeleteInstance();
        Skirmer::Logic::LevelEntities::DeleteInstance();
        AnimeStudio::AnimeBridge::ReleaseApi();
        AnimeStudio::AtlasMgr::GetInstance()->Clear();
        Skirmer::Scene::Renderer::s_camera = Skirmer::Scene::Camera();
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
    }

    Skirmer::World::WorldMap* World() { return m_world->m_world; }

    // Installed for the whole test, so the world goes before them.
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
