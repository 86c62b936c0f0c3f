/*
 * Starts a looping sound on contact and stops it by polling, because contacts tell of arrival but
 * not of departure. OnContact notes the player's position and starts the loop; the validator calls
 * Validate on each of its updates to see whether the player is still there. The trigger and its
 * validator have separate lifetimes, so the trigger's destructor cuts the link between them.
 */
#include "skirmer/world/objects/static_entities/SoundTrigger.h"

#include <cmath>

#include "pellux/NumberTraits.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/handlers/SensorHandlers.h"

namespace Skirmer {
namespace World {

SoundTrigger::SoundTrigger(const Vec2& position, const Pellux::Scene::BoundingArea2& shape,
                           const std::string& soundId)
    : Obstacle(position, shape), m_soundId(soundId)
{
    m_collision->SetBlocking(false);
    m_collision->m_owner = this;
    m_collision->m_callback = &SoundTrigger::OnContact;
    if (WorldMap* world = WorldMap::Instance()) {
        m_validator = new Validator(this);
        world->AddUpdateObject(m_validator);
    }
}

SoundTrigger::~SoundTrigger()
{
    if (m_playing) Sfx::SoundManager::StopNow(m_channel);
    // The validator may outlive the trigger in the world's list; it must not
    // reach back into a deleted trigger.
    if (m_validator) m_validator->Detach();
}

void SoundTrigger::OnContact(Scene::CollisionObject* mover, Scene::CollisionObject* touched)
{
    if (!mover || !touched || !mover->m_owner) return;
    Player* player = WorldMap::CurrentPlayer();
    // Both sides are compared as Entity pointers, the type the owner is kept as.
    if (!player || mover->m_owner != static_cast<Entity*>(player)) return;
    SoundTrigger* trigger = dynamic_cast<SoundTrigger*>(touched->m_owner);
    if (!trigger) return;
    // Refreshed on every contact, even while the sound already plays.
    trigger->MarkInside(player->m_position);
    if (!trigger->m_playing && !trigger->m_soundId.empty()) {
        trigger->m_channel = Sfx::SoundManager::LoopNow(trigger->m_soundId);
        trigger->m_playing = true;
    }
}

void SoundTrigger::MarkInside(const Vec2& playerPosition)
{
    m_playerInside = true;
    m_contact = playerPosition;
}

// Leaving takes two steps. If the contact was at x 10 and the player is now at 12, the first
// update only clears the inside flag; the next, unless a new contact has set it, tests the overlap
// and either notes 12 as the new contact or stops the loop.
void SoundTrigger::Validate()
{
    if (!m_playing) return;
    Player* player = WorldMap::CurrentPlayer();
    if (m_playerInside) {
        const float tolerance = Pellux::NumberTraits<float>::ZERO_TOLERANCE;
        // Standing still produces no new contact, so an unchanged position counts as still inside.
        if (!player || std::fabs(player->m_position.x - m_contact.x) >= tolerance ||
            std::fabs(player->m_position.y - m_contact.y) >= tolerance)
            m_playerInside = false;
        return;
    }
    Scene::CollisionObject* body = player ? player->GetCollisionObject() : nullptr;
    if (body && m_collision->GetBoundingArea()->Intersects(*body->GetBoundingArea())) {
        MarkInside(player->m_position);
    } else {
        Sfx::SoundManager::StopNow(m_channel);
        m_playing = false;
    }
}

void SoundTrigger::Validator::Update(float)
{
    if (m_trigger) m_trigger->Validate();
}

void SoundTrigger::Validator::Detach()
{
    // Cleared before disabling, so an update that still arrives does nothing.
    m_trigger = nullptr;
    Disable();
}

} // namespace World
} // namespace Skirmer
