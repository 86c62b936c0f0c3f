#pragma once
// Whether a player can meet what the game data defines: every creature kind
// of the bestiary, every critter the levels' bug creator makes, every daily
// quest and every collectible must be reachable in a level the game loads.
//
// The levels the game loads are those of the world map's places
// (data/map/locations.xml) and the ones the program opens by itself (the
// villages), named by the manifest. A level reaches what its sectors place
// (every sector a map can draw counts): monsters of a kind ("Enemy" and
// "Boss" by "id", "EnemySpawner" by "spawnId"), common monsters of the
// script's choosing ("Normal"), critters ("Bug" by "id", a fly without one;
// none for a count below 1), pots and chests. A placement whose kind its
// creator does not make (an "EnemySpawner" of a kind the spawner cannot
// create, a "Boss" that is no boss) is a problem of its own: it places
// nothing.
//
// What counts as reached:
// - a bestiary kind (data/characters/NAME_data.xml, the name written as
//   one word with capitals, "fish_king" as "FishKing"): placed by its name
//   or a variant of it (the name followed by a capitalised word,
//   "RamNormal" for "Ram"), or one of the common monsters "Normal" draws
//   from, while a level places "Normal" and the script makes it available
//   at some player level from 1 to its highest;
// - a critter id: placed by some reached level;
// - a daily quest: each of its objectives can progress in the reached
//   levels (kills of its kind, squashed critters, picked up loot, a place of
//   the adventure's type, broken pots or opened chests); objectives the
//   levels have no part in (purchases, revivals, levels gained, other
//   quests) always can, and an objective the check does not know cannot;
// - a collectible: some monster kind it drops from (at a rate above 0) is
//   reached.
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ContentCheck {

struct ReachInputs {
    std::vector<std::string> entries;       // the archive's file names
    std::vector<std::string> ownLevels;     // levels the program opens itself
    std::vector<std::string> critters;      // the bug creator's critter ids
    std::set<std::string> squashable;       // those of them the hero squashes
    std::set<std::string> common;           // the kinds "Normal" draws from
    // What each creator makes: "Enemy" makes "Normal", the common kinds and
    // these; "Boss" and "EnemySpawner" only theirs.
    std::set<std::string> enemies;
    std::set<std::string> bosses;
    std::set<std::string> spawned;
    // Whether the script makes the common monster kind available at the
    // player level; null when there is no script (then "Normal" reaches
    // nothing).
    std::function<bool(const std::string& kind, int level)> available;
    int maxLevel = 0;                       // the script's highest player level
};

// One message for each defined thing no loaded level reaches, and for each
// level or data file that does not load. Files are read through the
// engine's file system.
std::vector<std::string> CheckReach(const ReachInputs& inputs);

} // namespace ContentCheck
