#pragma once
// What the objectives ask of the world map's player, which lives in the
// world above them. Reached through Services::MissionLinks(). These methods
// answer "nothing there" (no player, no boss fight, no perks) except the
// player's level, asked of Services::LogicLinks(); the game's implementation
// is installed at start-up (GameServices::Join) and tests swap in their own
// with a Services::Scope. The level statistics and the creature script's
// level cap sit in the logic beside the objectives, which read them
// directly.

namespace Skirmer {
namespace Logic {
namespace Missions {

class MissionLinks {
public:
    virtual ~MissionLinks() {}
    // Whether the world map has a player now.
    virtual bool HasPlayer() { return false; }
    // The player's level, whole (the level objective's view of it).
    virtual int PlayerLevel();
    // Whether a boss fight stands before the player's next level.
    virtual bool BossFightAvailable() { return false; }
    // How many perks the player owns.
    virtual int OwnedPerks() { return 0; }
};

} // namespace Missions
} // namespace Logic
} // namespace Skirmer
