/*
 * Makes an obstacle passable and uses its contact callback to switch the player's terrain, leaving
 * other movers alone.
 */
#include "skirmer/world/objects/static_entities/Water.h"

#include "skirmer/scene/CollisionObject.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

Water::Water(const Vec2& position, const Pellux::Scene::BoundingArea2& shape) : Obstacle(position, shape)
{
    // Obstacles block by default; water has to let the mover in while still reporting the contact.
    m_collision->SetBlocking(false);
    m_collision->m_owner = this;
    m_collision->m_callback = &Water::OnContact;
}

void Water::OnContact(Scene::CollisionObject* mover, Scene::CollisionObject*)
{
    // Ownerless movers cannot be the player.
    if (!mover || !mover->m_owner) return;
    WorldMap* world = WorldMap::Instance();
    if (!world || !world->GetPlayer()) return;
    if (mover->m_owner == static_cast<Entity*>(world->GetPlayer())) world->GetPlayer()->SetTerrain(Player::TERRAIN_WATER);
}

} // namespace World
} // namespace Skirmer
