#pragma once
// What the townsfolk, pickups and props ask of services that are not theirs:
// the quest and mission books, the player's extra abilities and the sound
// manager. Reached through Skirmer::Services::CreatureLinks(). These methods are the
// answers without a game (no quest running, nothing to hand in, no heal);
// the game's implementation is installed at start-up (GameServices::Join)
// and tests swap in their own with a Services::Scope.
//
// Main thread only.
#include <string>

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
    // The player heals by the amount, showing the gain.
    virtual void HealPlayer(float) {}
    // The player comments (kind 0: a chest was opened), on the voice channel.
    virtual void PlayerVoiceLine(int kind);
    // Plays a sound through the sound manager (exclusive: the voice
    // channel); silent while there is no sound manager.
    virtual void PlaySoundNow(const std::string& id, bool exclusive);

    // The stored daylight setting: 0 follow the clock, 1 day, 2 night.
    virtual int DaylightMode() { return 0; }
    // Boss music; without a game, on the sound manager's music channel.
    virtual void PlayBossMusic(const char* id, bool loop);
    // The play screen is the game's current screen (no popup over it).
    virtual bool PlayScreenOnTop() { return false; }
    // The play screen shows the village.
    virtual bool VillageMode() { return false; }

    // Plays a sound; an empty id plays nothing.
    void PlaySound(const std::string& id, bool exclusive = false)
    {
        if (!id.empty()) PlaySoundNow(id, exclusive);
    }
};

} // namespace World
} // namespace Skirmer
