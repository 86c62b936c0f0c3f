#pragma once
// The places where the hero enters a level. The first spawner a level
// builds puts the hero at a random point of its area; one chosen spawner
// puts it there again when the map screen closes (event 14). The spawners
// number themselves from 1 per level; a level loaded over another keeps the
// other's numbering aside until the new one is loaded.
#include <cstdint>

#include "skirmer/io/EventDispatchers.h"
#include "skirmer/world/objects/Spawner.h"

namespace Skirmer {
namespace World {

class PlayerSpawner : public Spawner, public Io::GameEventHandler {
public:
    enum { EVENT_LOAD_LEVEL = 0, EVENT_LEVEL_LOADED = 5, EVENT_MAP_CLOSING = 14 };

    // Takes ownership of the placed area.
    explicit PlayerSpawner(Pellux::Scene::BoundingArea2* area);
    ~PlayerSpawner() override;

    void Update(float) override {}
    bool OnEvent(const Io::GameEvent& event) override;

    uint32_t GetIndex() const { return m_index; }
    static uint32_t GetLiveCount() { return s_liveCount; }
    static uint32_t GetChosenIndex() { return s_chosenIndex; }
    // Forgets every count (tests, a fresh game).
    static void ResetCounts();

private:
    void PlaceHero();
    static uint32_t Choose(uint32_t count);

    uint32_t m_index;
    static uint32_t s_liveCount;
    static uint32_t s_savedCount;
    static uint32_t s_chosenIndex;
};

} // namespace World
} // namespace Skirmer
