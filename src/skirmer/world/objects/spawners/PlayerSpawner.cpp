/*
 * Numbers the spawners through class-wide counters and lets only the one whose number was drawn
 * place the player. Level loading sets the live count aside and later restores it; as every
 * registered spawner may see these events, the tests for zero let the swap happen once.
 */
#include "skirmer/world/objects/spawners/PlayerSpawner.h"

#include "skirmer/io/GameEvent.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace World {

namespace {
Zelk::RNG& Generator()
{
    static Zelk::RNG rng;
    return rng;
}
} // namespace

unsigned PlayerSpawner::s_liveCount = 0;
unsigned PlayerSpawner::s_savedCount = 0;
unsigned PlayerSpawner::s_chosenIndex = 0;

void PlayerSpawner::ResetCounts()
{
    s_liveCount = s_savedCount = s_chosenIndex = 0;
}

void PlayerSpawner::SeedRandom(unsigned seed)
{
    Generator().Seed(seed);
}

unsigned PlayerSpawner::DrawChosen(unsigned count)
{
    // 1 + r x (count - 1) truncated, r in [0, 1): 1 to count - 1 for two or
    // more spawners, and 1 for a single one.
    if (count <= 1) return 1;
    return 1 + static_cast<unsigned>(Generator().GetDouble() * (count - 1));
}

PlayerSpawner::PlayerSpawner(Pellux::Scene::BoundingArea2* area) : Spawner(area), Io::GameEventHandler(false)
{
    m_index = ++s_liveCount;
    s_chosenIndex = DrawChosen(m_index);
    if (s_liveCount == 1) PlacePlayer();
    // Registered last, so that no event reaches a spawner that has no number yet.
    RegisterGame();
}

PlayerSpawner::~PlayerSpawner()
{
    UnregisterGame();
    // A load may already have set the count to 0 while older spawners still exist; without the
    // test the unsigned value would wrap around.
    if (s_liveCount > 0) --s_liveCount;
}

void PlayerSpawner::PlacePlayer()
{
    if (Player* player = WorldMap::CurrentPlayer()) player->SetPosition(RandomPoint());
}

bool PlayerSpawner::OnEvent(const Io::GameEvent& event)
{
    switch (event.type) {
    case Io::GameEvent::LOAD_LEVEL:
        // With three spawners the first saves 3 and sets the live count to 0. Without this test
        // the second would overwrite the saved 3 with that 0.
        if (s_savedCount == 0) {
            s_savedCount = s_liveCount;
            s_liveCount = 0;
        }
        return false;
    case Io::GameEvent::LEVEL_LOADED:
        if (s_savedCount != 0) {
            s_liveCount = s_savedCount;
            s_savedCount = 0;
            s_chosenIndex = DrawChosen(s_liveCount);
        }
        return false;
    case Io::GameEvent::SPAWN_PLAYER:
        if (m_index == s_chosenIndex) PlacePlayer();
        return true;
    default:
        return false;
    }
}

} // namespace World
} // namespace Skirmer
