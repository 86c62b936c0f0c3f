// The level loader: what the loading screen's thread does for one load, on
// the normal road (character data, the world cleared or set aside, atlases,
// the level) or on the return road (the world set aside comes back).
#include <chrono>

#include "platform/Platform.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/game_states/GameStateLoad.h"
#include "skirmer/game_states/HomeVillage.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/world/WorldMap.h"
#include "zelk/base/Registry.h"

namespace Skirmer {

namespace {

// The synchronised data sets as the character data reads them: each is
// closed again once read, so the task's lock is never left held.
Zelk::SmartPtr<Zelk::File> OpenSynced(const char* task) { return ServerSync::Instance()->Open(task); }
void CloseSynced(const char* task, Zelk::SmartPtr<Zelk::File>& stream) { ServerSync::Instance()->Close(task, stream); }

// The village to come back to when nothing was set aside.
const char* StoredVillage()
{
    bool done = false;
    if (Zelk::g_registry) Zelk::g_registry->GetBool(HomeVillage::TUTORIAL_COMPLETE_KEY, &done);
    return done ? HomeVillage::TOWN_LEVEL : HomeVillage::TUTORIAL_TOWN_LEVEL;
}

} // namespace

void GameStateLoad::Step(const std::string& name)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    m_loadTrace.push_back(name);
}

std::vector<std::string> GameStateLoad::TakeLoadTrace()
{
    std::lock_guard<std::mutex> hold(m_mutex);
    std::vector<std::string> steps;
    steps.swap(m_loadTrace);
    return steps;
}

void GameStateLoad::LoadCharacterData()
{
    Logic::CharacterDatabase::Instance()->LoadAll(&OpenSynced, &CloseSynced);
}

void GameStateLoad::RunLoader()
{
    const auto started = std::chrono::steady_clock::now();
    // The downloaded copies this load reads stay marked in use until it is
    // over: a load that crashes or stalls on one costs one start at most.
    ServerSync::UseScope inUse;
    SetProgress(0.0f);
    Step("start");
    if (!World::WorldMap::Instance()) new World::WorldMap();
    Logic::EntityParamsDb::Instance()->LoadSyncedScript();
    Step("creature-script");
    // A village set aside that is no longer the one to come home to (the
    // tutorial village, once the tutorial is done) is let go: the return
    // then goes the normal road to the village the progress names.
    if (m_returnFlag && World::WorldMap::KeptWorldCount() > 0 &&
        m_keptLevel == HomeVillage::TUTORIAL_TOWN_LEVEL && m_keptLevel != StoredVillage()) {
        World::WorldMap::PopWorld();
        Step("world-drop-kept " + m_keptLevel);
        m_keptLevel.clear();
        m_keepCurrentWorld = false;
        m_returnFlag = false;
        m_levelPath = StoredVillage();
    }
    // A return with nothing set aside goes the normal road to the village.
    if (m_returnFlag && World::WorldMap::KeptWorldCount() == 0) {
        m_returnFlag = false;
        m_keepCurrentWorld = false;
        m_levelPath = StoredVillage();
        Step("return-without-world " + m_levelPath);
    }
    if (m_returnFlag) {
        RegisterLevelStats();
        m_keepCurrentWorld = false;
        World::WorldMap::PopWorld();
        m_loadedLevel = m_keptLevel;
        m_keptLevel.clear();
        Step("world-pop");
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::LEVEL_LOADED, 0.0f);
        SetProgress(0.6f);
        Step("event-5");
    } else {
        LoadCharacterData();
        SetProgress(0.3f);
        Step("character-data");
        if (m_keepCurrentWorld && World::WorldMap::KeptWorldCount() > 0) {
            // Only one world waits aside (the village): the level being left
            // goes, so the village still comes back at the next return.
            World::WorldMap::Instance()->Clear();
            Step("world-clear-kept-aside");
        } else if (m_keepCurrentWorld) {
            World::WorldMap::PushWorld();
            m_keptLevel = m_loadedLevel;
            Step("world-push");
        } else {
            World::WorldMap::Instance()->Clear();
            UnloadLevelAtlases();
            Step("world-clear");
        }
        LoadLevelAtlases(m_levelPath);
        SetProgress(0.55f);
        Step("atlases");
        LoadLevel(m_levelPath);
        m_loadedLevel = m_levelPath;
        SetProgress(0.6f);
        Step("level " + m_levelPath);
    }
    LoadLevelSounds(m_levelPath);
    SetProgress(0.95f);
    Step("sounds");
    CreateLevelEffects();
    SetProgress(0.98f);
    Step("effects");
    // The creature script's work is counted per frame from here on.
    Logic::EntityParamsDb::Instance()->EndLevelLoad();
    if (AtlasManager* atlases = AtlasManager::Instance()) atlases->FlushUnloads();
    SetProgress(1.0f);
    // The loader's wall time, traced with its last step for measurements.
    m_loadMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    Step("done");
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::LEVEL_STARTED, m_firstLoad ? 1.0f : 0.0f);
    m_firstLoad = false;
}

void GameStateLoad::FlushTrace()
{
    if (!Platform::Tracing()) return;
    // "load done 412 ms": the last step carries the loader's wall time.
    for (const std::string& step : TakeLoadTrace())
        Platform::Trace("load " + step + (step == "done" ? " " + std::to_string(m_loadMs.load()) + " ms" : ""));
}

} // namespace Skirmer
