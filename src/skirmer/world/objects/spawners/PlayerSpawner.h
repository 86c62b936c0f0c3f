#pragma once
// The places where the player enters a level. Spawners number themselves
// from 1 in order of construction; one of them, drawn at random, is chosen
// to place the player when the map screen closes (game event 14). The first
// spawner of a level places the player at once.
//
// The numbering is class-wide: loading a level (event 0) puts the current
// count aside so the new level's spawners count from 1, and the end of the
// load (event 5) brings it back and draws the chosen spawner again.
#include "skirmer/io/EventHandlers.h"
#include "skirmer/world/objects/Spawner.h"

namespace Skirmer {
namespace World {

class PlayerSpawner : public Spawner, public Io::GameEventHandler {
public:
    // Takes ownership of the area and registers with the game dispatcher.
    explicit PlayerSpawner(Pellux::Scene::BoundingArea2* area);
    ~PlayerSpawner() override;

    void Update(float) override {}
    bool OnEvent(const Io::GameEvent& event) override;

    unsigned GetIndex() const { return m_index; }

    static unsigned GetLiveCount() { return s_liveCount; }
    static unsigned GetSavedCount() { return s_savedCount; }
    static unsigned GetChosenIndex() { return s_chosenIndex; }
    // Forgets the class-wide numbering (tests).
    static void ResetCounts();
    // Restarts the player spawners' random sequence (tests).
    static void SeedRandom(unsigned seed);

private:
    static unsigned DrawChosen(unsigned count);
    void PlacePlayer();

    unsigned m_index;

    static unsigned s_liveCount;
    static unsigned s_savedCount;
    static unsigned s_chosenIndex;
};

} // namespace World
} // namespace Skirmer
