#pragma once
// The creators a level load registers for the time its file is read: the
// scenery, the world's machinery (spawners, sensors, waypoints, triggers),
// the creatures with every monster kind, and the props. Also where a level
// exit leads in the play flow.
#include <string>

namespace Skirmer {

struct LevelCreators {
    // Fills the object and entity factories for one load; the tutorial form
    // builds the tutorial's sensors and harmless monster.
    static void Register(bool tutorial, bool firstLoad);
    // Empties them again, freeing the creators.
    static void Unregister();

    // A level exit reached: the level it names loads with the current world
    // kept aside; an exit without a level opens the world map, wherever it
    // stands. Writes "play exit-reached <level|->" to the run's trace.
    // The game's level links lead every exit here.
    static void ExitReached(const std::string& level);
};

} // namespace Skirmer
