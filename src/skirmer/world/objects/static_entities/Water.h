#pragma once
// Water: a fixed shape that movers pass through; touching it puts the player
// into the water terrain.
#include "skirmer/world/objects/static_entities/Obstacle.h"

namespace Skirmer {
namespace World {

class Water : public Obstacle {
public:
    Water(const Vec2& position, const Pellux::Scene::BoundingArea2& shape);

    // Puts the world's player, when it is the mover, into the water terrain.
    static void OnContact(Scene::CollisionObject* mover, Scene::CollisionObject* own);
};

} // namespace World
} // namespace Skirmer
