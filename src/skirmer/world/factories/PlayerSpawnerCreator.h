#pragma once
// Builds the player spawners of a level ("Spawner" and "PlayerSpawner"
// elements): the element's shape placed at its position becomes the area.
#include "skirmer/world/factories/EntityFactory.h"

namespace Skirmer {
namespace World {

class PlayerSpawnerCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

// Registers the creator under both keys with the entity factory.
void RegisterPlayerSpawnerCreator();

} // namespace World
} // namespace Skirmer
