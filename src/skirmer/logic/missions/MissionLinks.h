#pragma once
// What the objectives read from parts of the game that live elsewhere: the
// level statistics, the creature script's highest player level and the
// world map's player. Reached through Services::MissionLinks(). These methods
// answer "nothing there" (no statistics, no level cap, no player, no boss
// fight, no perks) except the player's level, asked of
// Services::LogicLinks(); the game's implementation is installed at start-up
// (GameServices::Join) and tests swap in their own with a Services::Scope.
#include <string>

namespace Skirmer {
namespace Logic {
namespace Missions {

class MissionLinks {
public:
    virtual ~MissionLinks() {}
    // Level statistics by category (0 enemies, 2 rewards) and id; an empty
    // id sums the category.
    virtual int StatCurrent(int, const std::string&) { return 0; }
    virtual int StatTotal(int, const std::string&) { return 0; }
    // The highest level a player can reach.
    virtual int MaxPlayerLevel() { return 0; }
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
