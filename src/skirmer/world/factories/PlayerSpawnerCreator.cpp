/*
 * Turns a level element's shape into a player spawner that the world updates.
 */
#include "skirmer/world/factories/PlayerSpawnerCreator.h"

#include "pellux/scene/BoundingArea2.h"
#include "skirmer/world/WorldFactory.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/PlayerSpawner.h"

namespace Skirmer {
namespace World {

bool PlayerSpawnerCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int)
{
    Pellux::Scene::BoundingArea2* area = WorldFactory::ReadShape(element);
    // Moves the shape by the element's position, which already includes the sector's origin.
    area->Translate(transform.m_position);
    PlayerSpawner* spawner = new PlayerSpawner(area);
    if (world) {
        world->AddUpdateObject(spawner);
    } else {
        // Without a world the spawner is discarded, yet the element still counts as accepted.
        delete spawner;
    }
    return true;
}

// Each key needs its own instance, because the registry deletes the creator of every entry and a
// shared one would be deleted twice.
void RegisterPlayerSpawnerCreator()
{
    EntityFactory* factory = EntityFactory::Instance();
    factory->RegisterCreator("Spawner", new PlayerSpawnerCreator());
    factory->RegisterCreator("PlayerSpawner", new PlayerSpawnerCreator());
}

} // namespace World
} // namespace Skirmer
