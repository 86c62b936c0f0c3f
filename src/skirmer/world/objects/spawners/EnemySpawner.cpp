/*
 * Runs a countdown that spawns a monster, uses up one count and draws the next delay. SpawnEnemy
 * works without a spawner: it checks the kind against a fixed list, finds its maker, draws a tier
 * and adds the result to the world map. The countdown ignores its answer, so a spawn that fails
 * still uses up a count.
 */
#include "skirmer/world/objects/spawners/EnemySpawner.h"

#include <algorithm>

#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/ActiveEntity.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace World {

namespace {
// The enemy spawners' own generator, seeded from the clock by the engine.
Zelk::RNG& Generator()
{
    static Zelk::RNG rng;
    return rng;
}

const char* const SPAWNABLE[] = {"Bear", "Snot", "Banshee", "Earwig"};
} // namespace

bool SpawnEnemy(const std::string& kind, const Pellux::Math::Vector2<float>& position)
{
    if (std::find(std::begin(SPAWNABLE), std::end(SPAWNABLE), kind) == std::end(SPAWNABLE)) return false;
    MonsterMakers::MakeFn make = MonsterMakers::Find(kind);
    WorldMap* world = WorldMap::Instance();
    if (!make || !world) return false;
    int tier = Logic::EntityParamsDb::Instance()->GetRandomTier(kind);
    ActiveEntity* monster = make(position, tier);
    if (!monster) return false;
    world->AddEntity(monster);
    return true;
}

EnemySpawner::EnemySpawner(Pellux::Scene::BoundingArea2* area, const std::string& kind)
    : Spawner(area), m_kind(kind)
{
}

void EnemySpawner::SetCount(int count)
{
    m_count = count;
    if (count != 0)
        Enable();
    else
        Disable();
}

void EnemySpawner::SetDelay(float seconds)
{
    m_timer = m_delayMin = m_delayMax = seconds;
}

void EnemySpawner::SetDelayRange(float minimum, float maximum)
{
    m_delayMin = std::min(minimum, maximum);
    m_delayMax = std::max(minimum, maximum);
    m_timer = DrawDelay();
}

float EnemySpawner::DrawDelay()
{
    // A fixed delay takes no draw from the shared generator. Otherwise a range of 2 to 6 with a
    // draw of 0.25 gives 3 seconds.
    if (m_delayMin == m_delayMax) return m_delayMin;
    return m_delayMin + static_cast<float>(Generator().GetDouble()) * (m_delayMax - m_delayMin);
}

void EnemySpawner::Update(float dt)
{
    if (!IsEnabled()) return;
    // With 0.5 left and steps of 0.2 the timer falls to 0.3 and 0.1, and the third update spawns.
    // A timer equal to the step runs down to 0 and spawns one update later.
    if (m_timer < dt) {
        SpawnEnemy(m_kind, RandomPoint());
        if (--m_count == 0) Disable();
        // The time left over is not carried into the next delay.
        m_timer = DrawDelay();
    } else {
        m_timer -= dt;
    }
}

} // namespace World
} // namespace Skirmer
