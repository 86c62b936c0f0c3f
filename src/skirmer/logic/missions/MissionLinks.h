#pragma once
// What the objectives read from parts of the game that live elsewhere: the
// level statistics, the creature script's highest player level and the
// world map's player. The defaults answer "nothing there" (no statistics,
// no level cap, no boss fight, no perks) except the player, read through
// the world map; the game joins the rest at start-up
// (GameServices::Join) and tests set their own answers here.
#include <string>

namespace Skirmer {
namespace Logic {
namespace Missions {

struct MissionLinks {
    // Level statistics by category (0 enemies, 2 rewards) and id; an empty
    // id sums the category.
    typedef int (*StatFn)(int category, const std::string& id);
    typedef int (*IntFn)();
    typedef bool (*BoolFn)();

    static StatFn s_statCurrent;
    static StatFn s_statTotal;
    // The highest level a player can reach.
    static IntFn s_maxPlayerLevel;
    // Whether the world map has a player now.
    static BoolFn s_hasPlayer;
    // The player's level, whole (the level objective's view of it).
    static IntFn s_playerLevel;
    // Whether a boss fight stands before the player's next level.
    static BoolFn s_bossFightAvailable;
    // How many perks the player owns.
    static IntFn s_ownedPerks;

    static int NoStat(int category, const std::string& id);
    static int NoMaxLevel();
    static bool WorldHasPlayer();
    static int WorldPlayerLevel();
    static bool NoBossFight();
    static int NoOwnedPerks();
    // Puts every default back.
    static void Restore();
};

} // namespace Missions
} // namespace Logic
} // namespace Skirmer
