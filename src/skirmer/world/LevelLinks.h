#pragma once
// What a level's fixed machinery asks of the game around it: where an exit
// leads, and the tutorial's monster and level exit.
// Reached through Skirmer::Services::LevelLinks(). These methods are the answers
// without a game: an exit asks for the level it names or the map screen,
// and the rest do nothing. The game's implementation is
// installed at start-up (GameServices::Join) and tests swap in their own
// with a Services::Scope.
//
// Main thread only.
#include <string>

namespace Skirmer {
namespace World {

class ActiveEntity;
class Entity;
class Sensor;

class LevelLinks {
public:
    virtual ~LevelLinks() {}

    // The player reached an exit leading to the level path (empty for
    // none): loads that level, or opens the map screen without a path.
    virtual void Leave(const std::string& levelPath);

    // The tutorial village's harmless monster, for the tutorial to follow.
    virtual void AddTutorialEnemy(ActiveEntity*) {}
    // The tutorial village's exit sensor, which the tutorial opens at its
    // end.
    virtual void SetLevelExitSensor(Sensor*) {}
};

} // namespace World
} // namespace Skirmer
