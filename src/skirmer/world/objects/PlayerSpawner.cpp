#include "skirmer/world/objects/PlayerSpawner.h"

#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace World {

uint32_t PlayerSpawner::s_liveCount = 0;
uint32_t PlayerSpawner::s_savedCount = 0;
uint32_t PlayerSpawner::s_chosenIndex = 0;

namespace {

Zelk::RNG& Generator()
{
    static Zelk::RNG rng;
    return rng;
}

} // namespace

PlayerSpawner::PlayerSpawner(Pellux::Scene::BoundingArea2* area) : Spawner(area), Io::GameEventHandler(false)
{
    // Registered once whole: the loader thread builds spawners while the
    // main thread may be sending events.
    RegisterGame();
    m_index = ++s_liveCount;
    s_chosenIndex = Choose(m_index);
    if (s_liveCount == 1) PlaceHero();
}

PlayerSpawner::~PlayerSpawner()
{
    UnregisterGame();
    if (s_liveCount > 0) --s_liveCount;
}

void PlayerSpawner::ResetCounts()
{
    s_liveCount = s_savedCount = s_chosenIndex = 0;
}

uint32_t PlayerSpawner::Choose(uint32_t count)
{
    // 1 for a single spawner, else one of the earlier ones (the newest only
    // for a draw of exactly 1).
    return static_cast<uint32_t>(1 + Generator().GetDouble() * (count > 0 ? count - 1 : 0));
}

void PlayerSpawner::PlaceHero()
{
    WorldMap* world = WorldMap::Instance();
    Player* hero = world ? world->GetPlayer() : nullptr;
    if (hero) hero->SetPosition(RandomPoint());
}

bool PlayerSpawner::OnEvent(const Io::GameEvent& event)
{
    switch (event.type) {
    case EVENT_LOAD_LEVEL:
        if (s_savedCount == 0) {
            s_savedCount = s_liveCount;
            s_liveCount = 0;
        }
        return false;
    case EVENT_LEVEL_LOADED:
        if (s_savedCount != 0) {
            s_liveCount = s_savedCount;
            s_savedCount = 0;
            s_chosenIndex = Choose(s_liveCount);
        }
        return false;
    case EVENT_MAP_CLOSING:
        if (m_index == s_chosenIndex) PlaceHero();
        return true;
    default:
        return false;
    }
}

} // namespace World
} // namespace Skirmer
