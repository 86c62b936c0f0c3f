#pragma once
// What the creatures ask of the layers above the world: the daylight
// setting, the boss music on the play screen's channel, the play screen's
// state and whether dropped loot expires. Reached through
// Skirmer::Services::CreatureLinks(). These methods are the answers without
// a game (daylight by the clock, no play screen, boss music on the sound
// manager's music channel, dropped loot expiring as usual); the game's
// implementation is installed at start-up (GameServices::Join) and tests
// swap in their own with a Services::Scope. The quest books, which lie below
// the world, are asked directly (skirmer/logic/QuestBooks.h), and so is the
// hero about his boss fight.
//
// Main thread only.

namespace Skirmer {
namespace World {

class CreatureLinks {
public:
    virtual ~CreatureLinks() {}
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
