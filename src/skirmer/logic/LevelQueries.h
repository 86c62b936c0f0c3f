#pragma once
// What the level's books and the creature script ask about the creatures
// they hold: whether a common monster is fighting, and the hero's level as
// the script sees it. Reached through Skirmer::Services::LevelQueries().
//
// These methods are the answers without a game: no monster is fighting (the
// books know entities, not what a monster does), and the hero's level is the
// current world map's player's, 1 without one. The game's implementation is
// installed at start-up (GameServices::Join) and asks each monster itself;
// tests swap in their own with a Services::Scope.
//
// Main thread only.

namespace Skirmer {
namespace World {
class Entity;
}

namespace Logic {

class LevelQueries {
public:
    virtual ~LevelQueries() {}
    // Whether the common monster is fighting.
    virtual bool InCombat(World::Entity*) { return false; }
    // The player's level, fraction included.
    virtual double PlayerLevel();
};

} // namespace Logic
} // namespace Skirmer
