/*
 * Passes one number, unchanged, to a static seeding function of each class listed, so a single
 * call restarts them together. The list is kept by hand: a class that gains a random generator of
 * its own must be added here, or its draws can differ between two runs with the same seed.
 */
#include "skirmer/world/WorldSeed.h"

#include "skirmer/logic/CollectibleManager.h"
#include "skirmer/world/WorldFactory.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/Sensor.h"
#include "skirmer/world/objects/Spawner.h"
#include "skirmer/world/objects/active_entities/Bug.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/EvanescentEntity.h"
#include "skirmer/world/objects/active_entities/Pickup.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/Snake.h"
#include "skirmer/world/objects/active_entities/bosses/Boss.h"
#include "skirmer/world/objects/spawners/PlayerSpawner.h"
#include "skirmer/world/objects/static_entities/Chest.h"

namespace Skirmer {
namespace World {

// Objects already built from earlier draws are not changed by a new seed, so call this before the
// level is made.
void SeedWorld(unsigned seed)
{
    WorldFactory::SetSeed(seed);
    WorldMap::SeedRandom(seed);
    PlayerSpawner::SeedRandom(seed);
    Spawner::SeedRandom(seed);
    Sensor::SeedRandom(seed);
    Humanoid::SeedRandom(seed);
    BoidsHumanoid::SeedRandom(seed);
    CommonEnemy::SeedRandom(seed);
    Player::SeedRandom(seed);
    Boss::SeedRandom(seed);
    Bug::SeedRandom(seed);
    EvanescentEntity::SeedRandom(seed);
    Snake::SeedRandom(seed);
    Pickup::SeedRandom(seed);
    RewardEntity::SeedRandom(seed);
    Chest::SeedRandom(seed);
    Logic::CollectibleManager::SeedRandom(seed);
}

} // namespace World
} // namespace Skirmer
