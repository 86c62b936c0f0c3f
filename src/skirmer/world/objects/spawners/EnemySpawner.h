#pragma once
// Creates common monsters of one kind inside its area, a given number of
// times at random intervals; at most one per update. A count that reaches 0
// disables the spawner (the world map then deletes it); a negative count
// never does, so such a spawner keeps spawning for the whole level.
#include <string>

#include "skirmer/world/objects/Spawner.h"

namespace Skirmer {
namespace World {

// Builds a "Bear", "Snot", "Banshee" or "Earwig" at the position with a
// random tier of its kind and adds it to the world map; false for any other
// kind, or when the kind has no maker yet.
bool SpawnEnemy(const std::string& kind, const Pellux::Math::Vector2<float>& position);

class EnemySpawner : public Spawner {
public:
    // Takes ownership of the area; count 1, no delay, enabled.
    EnemySpawner(Pellux::Scene::BoundingArea2* area, const std::string& kind);

    void Update(float dt) override;

    // 0 disables the spawner, any other count enables it.
    void SetCount(int count);
    // Timer, minimum and maximum all become the delay (seconds).
    void SetDelay(float seconds);
    // The timer is drawn between the two; a reversed pair is put in order.
    void SetDelayRange(float minimum, float maximum);

    int GetCount() const { return m_count; }
    float GetTimer() const { return m_timer; }
    float GetDelayMin() const { return m_delayMin; }
    float GetDelayMax() const { return m_delayMax; }
    const std::string& GetKind() const { return m_kind; }

private:
    float DrawDelay();

    int m_count = 1;
    float m_timer = 0;
    float m_delayMin = 0;
    float m_delayMax = 0;
    std::string m_kind;
};

} // namespace World
} // namespace Skirmer
