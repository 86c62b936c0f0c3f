/*
 * Polls an area on a countdown and passes what it finds to the observers. Update runs the timer,
 * Poll queries the world map, and Dispatch sends the result.
 */
#include "skirmer/world/objects/Sensor.h"


#include "zelk/base/RNG.h"
#include "skirmer/world/WorldMap.h"

namespace Skirmer {
namespace World {

namespace {
// The sensors' own generator; the engine's generator seeds itself from the clock.
Zelk::RNG& Random()
{
    static Zelk::RNG rng;
    return rng;
}
} // namespace

void Sensor::SeedRandom(unsigned seed)
{
    Random().Seed(seed);
}

Sensor::Sensor(Pellux::Scene::BoundingArea2* area)
    : m_area(area), m_timer(static_cast<float>(Random().GetDouble()) * DEFAULT_POLL_INTERVAL)
{
}

Sensor::~Sensor()
{
    delete m_area;
}

void Sensor::RandomizePhase()
{
    // Uses the current interval, whereas the constructor knows only the default.
    m_timer = static_cast<float>(Random().GetDouble()) * m_pollInterval;
}

void Sensor::Update(float dt)
{
    if (!IsEnabled() || !m_active) return;
    if (m_timer < dt) {
        Poll();
        // Time beyond the interval is dropped: with 0.01 left and a dt of 0.016 the next wait is
        // again the full interval.
        m_timer = m_pollInterval;
    } else {
        m_timer -= dt;
    }
}

void Sensor::Poll()
{
    WorldMap* world = WorldMap::Instance();
    if (!world) return;
    const std::vector<Scene::CollisionObject*>& found = world->QueryArea(m_area).m_results;
    // Read before the dispatch, since an observer's own query could refill the shared list.
    bool nonEmpty = !found.empty();
    if (nonEmpty || m_occupied) {
        Dispatch(found);
        m_occupied = nonEmpty;
    }
}

void Sensor::Dispatch(const std::vector<Scene::CollisionObject*>& found)
{
    Send(SensorEvent{&found, this});
}

} // namespace World
} // namespace Skirmer
