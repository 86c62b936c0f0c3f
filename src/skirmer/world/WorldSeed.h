#pragma once
// One seed for a whole run (--seed): the level layouts and every world
// generator (monster kinds and places, spawners, sensors, the creatures'
// fight rolls, critters, loot and the collectible roll) restart from it, so
// that a scripted run repeats itself. Without it each seeds from the clock.
namespace Skirmer {
namespace World {

// Fixes the level seed and restarts every world generator from it.
void SeedWorld(unsigned seed);

} // namespace World
} // namespace Skirmer
