#pragma once
// A citizen that walks back and forth along the level's waypoints carrying
// its type name (0, 1, 2, 1, 0, ...), stops and faces the player to talk,
// and walks on afterwards. Without waypoints it stays where it is.
#include "skirmer/world/objects/active_entities/Citizen.h"

namespace Skirmer {
namespace World {

class Waypoint;

class WalkingCitizen : public Citizen {
public:
    static const float WALK_SPEED;    // world units per second, not scaled
    static const float ARRIVAL_RANGE; // world units, not scaled

    WalkingCitizen(Kind kind, const Vec2& position, float radius, const char* const files[4], const char* atlas);

    void Update(float dt) override;
    void StartTalk() override;
    void EndTalk() override;
    const char* GetDefaultAnimationId() const override;

    Waypoint* GetTarget() const { return m_target; }
    int GetWaypointCount() const { return m_waypointCount; }

private:
    void PickNextTarget();

    Waypoint* m_target = nullptr;
    int m_nextIndex = 0;
    int m_waypointCount = 0;
    bool m_returning = false;
};

} // namespace World
} // namespace Skirmer
