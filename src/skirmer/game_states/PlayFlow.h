#pragma once
// What the level loader and the screens read of the hero while a level is
// played: his collection, life and level, each answered by the layer that
// owns it. The collection lives in the registry under
// "/progress/inventory/collectible", which the progress manager and the
// world map's player mirror; life and the level-up are the world map's
// player's. Without a world or a player the answers are those of a hero
// alone: full life, a hundred experience a level read from the registry, no
// boss fight.
//
// Main thread only.
#include <string>

namespace Skirmer {

namespace World {
class Player;
}
namespace Logic {
class PotionScreen;
}

namespace PlayFlow {

// The current world map's player; null without a world or a player.
World::Player* Hero();

// The hero's collection item (0 experience, 1 energy, 2 coins, 3 gems,
// 4 level) and a change of it; 0 without a registry.
float Collectible(int index);
void AddCollectible(int index, float delta);
// A gain or a cost of the hero's, through the hero when there is one, who
// plays the money sound for a gain in the village; the registry alone
// without him.
void AddToHero(int index, float delta);

// The hero's life and its maximum (1 and 1 without a hero).
float Life();
float MaxLife();
// Experience needed to leave the current level, never below 1.
float LevelUpRequirement();
// The level rises by one and the experience starts over.
void LevelUp();
// True while the hero has a boss fight due.
bool BossFightAvailable();

// Whether the mission solver holds the mission and it is active.
bool IsMissionActive(const std::string& name);
// Switches a mission the solver holds on or off.
void SetMissionActive(const std::string& name, bool active);

// A frame of the level's missions, of the quests and of the potions (which
// act on the play screen's potion button and indicators), each only where
// its solver, manager or database exists: none holds anything before it is
// made.
void UpdateMissions(float dt);
void UpdateQuests(float dt);
void UpdatePotions(Logic::PotionScreen* screen, float dt);

} // namespace PlayFlow
} // namespace Skirmer
