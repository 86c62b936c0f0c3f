#pragma once
// What the level's books and the creature script ask about the creatures
// they hold: whether a common monster is fighting, and the hero's level as
// the script sees it. The logic reaches the one in place through
// Skirmer::Services::LevelQueries().
//
// These methods are the answers without a game: no monster is fighting (the
// books know entities, not what a monster does) and, with no hero, the level
// is 1. The game's implementation is installed at start-up
// (GameServices::Join): it asks each monster itself and reads the world
// map's player; tests swap in their own with a Services::Scope.
//
// Main thread only.
#include "skirmer/common/Services.h"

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
    virtual double PlayerLevel() { return 1.0; }
};

} // namespace Logic
} // namespace Skirmer
