/*
 * Turns a sensor's list of found objects into actions, with PlayerInside as the shared test. The
 * boss fight acts once by switching its sensor off, while the level exit and the sound remember
 * their state between events and act on changes.
 */
#include "skirmer/world/objects/handlers/SensorHandlers.h"

#include <algorithm>

#include "skirmer/common/Services.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/world/LevelLinks.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/bosses/Boss.h"

namespace Skirmer {
namespace World {

bool PlayerInside(const SensorEvent& event)
{
    if (!event.m_found || event.m_found->empty()) return false;
    Player* player = WorldMap::CurrentPlayer();
    Scene::CollisionObject* body = player ? player->GetCollisionObject() : nullptr;
    if (!body) return false;
    return std::find(event.m_found->begin(), event.m_found->end(), body) != event.m_found->end();
}

bool BossFightHandler::OnSensorEvent(const SensorEvent& event)
{
    if (!PlayerInside(event)) return false;
    // Switched off before the bosses start, and also when the level turns out to have none.
    if (event.m_sensor) event.m_sensor->Disable();
    Logic::LevelEntities::EntityList& bosses = Logic::LevelEntities::Instance()->GetBossMonsters();
    for (Entity* boss : bosses) Boss::StartFightOf(boss);
    return !bosses.empty();
}

bool NextLevelHandler::OnSensorEvent(const SensorEvent& event)
{
    const bool inside = PlayerInside(event);
    const bool entered = inside && !m_inside;
    // Stored on events without the player too, since those arm the exit again: outside, inside,
    // inside, outside, inside leaves twice.
    m_inside = inside;
    if (!entered) return false;
    if (Player* player = WorldMap::Instance()->GetPlayer()) player->FinishAction();
    Services::LevelLinks().Leave(m_levelPath);
    return true;
}

SoundHandler::~SoundHandler()
{
    if (m_playing) Sfx::SoundManager::StopNow(m_channel);
}

bool SoundHandler::OnSensorEvent(const SensorEvent& event)
{
    if (!event.m_found || event.m_found->empty()) {
        if (m_playing) {
            Sfx::SoundManager::StopNow(m_channel);
            m_playing = false;
        }
    } else if (PlayerInside(event) && !m_playing && !m_soundId.empty()) {
        // Only reached while nothing plays; a second loop would overwrite the handle needed to
        // stop the first.
        m_channel = Sfx::SoundManager::LoopNow(m_soundId);
        m_playing = true;
    }
    return true;
}

} // namespace World
} // namespace Skirmer
