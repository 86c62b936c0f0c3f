#include "skirmer/world/objects/handlers/SensorHandlers.h"

#include <algorithm>

#include "skirmer/io/EventDispatchers.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/CreatureServices.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

namespace {
Sfx::SoundHandle PlayLoop(const std::string& id)
{
    Sfx::SoundManager* sounds = Sfx::SoundManager::Instance();
    return sounds ? sounds->Play(id, true, true) : Sfx::SoundHandle();
}

void StopLoop(Sfx::SoundHandle& handle)
{
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance()) sounds->Stop(handle);
}

// The screen the map screen has in the screen table.
} // namespace

Sfx::SoundHandle (*LoopSound::s_play)(const std::string&) = PlayLoop;
void (*LoopSound::s_stop)(Sfx::SoundHandle&) = StopLoop;

void LoopSound::Restore()
{
    s_play = PlayLoop;
    s_stop = StopLoop;
}

bool PlayerInside(const SensorEvent& event)
{
    if (!event.m_found || event.m_found->empty()) return false;
    WorldMap* world = WorldMap::Instance();
    Player* player = world ? world->GetPlayer() : nullptr;
    Scene::CollisionObject* body = player ? player->GetCollisionObject() : nullptr;
    if (!body) return false;
    return std::find(event.m_found->begin(), event.m_found->end(), body) != event.m_found->end();
}

void (*BossFightHandler::s_startFight)(Entity*) = nullptr;

bool BossFightHandler::OnSensorEvent(const SensorEvent& event)
{
    if (!PlayerInside(event)) return false;
    if (event.m_sensor) event.m_sensor->Disable();
    Logic::LevelEntities::EntityList& bosses = Logic::LevelEntities::Instance()->GetBossMonsters();
    if (s_startFight)
        for (Entity* boss : bosses) s_startFight(boss);
    return !bosses.empty();
}

void (*NextLevelHandler::s_leave)(const std::string&) = &NextLevelHandler::DefaultLeave;

void NextLevelHandler::DefaultLeave(const std::string& levelPath)
{
    if (!levelPath.empty())
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::LOAD_LEVEL, 1.0f, levelPath);
    else
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::PUSH_SCREEN, SCREEN_MAP);
}

bool NextLevelHandler::OnSensorEvent(const SensorEvent& event)
{
    const bool inside = PlayerInside(event);
    const bool entered = inside && !m_inside;
    m_inside = inside;
    if (!entered) return false;
    CreatureServicesInUse().FinishPlayerAction(WorldMap::Instance()->GetPlayer());
    if (s_leave) s_leave(m_levelPath);
    return true;
}

SoundHandler::~SoundHandler()
{
    if (m_playing) LoopSound::s_stop(m_channel);
}

bool SoundHandler::OnSensorEvent(const SensorEvent& event)
{
    if (!event.m_found || event.m_found->empty()) {
        if (m_playing) {
            LoopSound::s_stop(m_channel);
            m_playing = false;
        }
    } else if (PlayerInside(event) && !m_playing && !m_soundId.empty()) {
        m_channel = LoopSound::s_play(m_soundId);
        m_playing = true;
    }
    return true;
}

} // namespace World
} // namespace Skirmer
