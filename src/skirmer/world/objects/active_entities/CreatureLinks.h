#pragma once
// What the creatures, townsfolk and pickups ask of the game around the
// world: the quest and mission books (whether a collectible quest runs and
// its text, whether a quest waits, how many perks the hero's level unlocks),
// whether the hero has reached the boss fight, and what the layers above
// the world keep: the daylight setting, the boss music on the play screen's
// channel, the play screen's state and whether dropped loot expires.
// Reached through Skirmer::Services::CreatureLinks(). These methods are the
// answers without a game (no quest running, nothing to hand in, daylight by
// the clock, no play screen, boss music on the sound manager's music
// channel, dropped loot expiring as usual); the game's
// implementation is installed at start-up (GameServices::Join) and tests
// swap in their own with a Services::Scope.
//
// Main thread only.
#include "zelk/base/NarrowString.h"

namespace Skirmer {
namespace World {

class CreatureLinks {
public:
    virtual ~CreatureLinks() {}
    // True while the current collectible quest has an objective left; false
    // when no collectible quest runs.
    virtual bool CollectibleQuestOpen() { return false; }
    // The current collectible quest's first open objective (or its first
    // finished one) with progress and target filled in; empty without one.
    virtual Zelk::WideString CollectibleQuestText() { return Zelk::WideString(); }
    // The old hag's marker rule: the quest books are ready and either no
    // collectible quest runs or the current one can be handed in.
    virtual bool CollectibleQuestReady() { return false; }
    // A finished quest waits to be handed in to the captain.
    virtual bool QuestWaiting() { return false; }
    // The number of perks the player's level unlocks.
    virtual int UnlockedPerks() { return 0; }
    // The player has reached the boss fight and gains no experience.
    virtual bool BossFightAvailable() { return false; }

    // The stored daylight setting: 0 follow the clock, 1 day, 2 night.
    virtual int DaylightMode() { return 0; }
    // Plays the boss music (looping or once).
    virtual void PlayBossMusic(const char* id, bool loop);
    // The play screen is the game's current screen (no popup over it).
    virtual bool PlayScreenOnTop() { return false; }
    // The play screen shows the village.
    virtual bool VillageMode() { return false; }
    // Whether the loot a death drops is removed after its time out of view
    // as usual; false while the game keeps it until it is picked up.
    virtual bool DropsExpire() { return true; }
};

} // namespace World
} // namespace Skirmer
