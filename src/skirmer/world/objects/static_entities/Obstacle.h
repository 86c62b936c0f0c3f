#pragma once
// A fixed collision shape: blocks movers and sight.
#include "pellux/scene/BoundingArea2.h"
#include "skirmer/world/objects/StaticEntity.h"

namespace Skirmer {
namespace World {

class Obstacle : public StaticEntity {
public:
    // The shape is copied, relative to the position.
    Obstacle(const Vec2& position, const Pellux::Scene::BoundingArea2& shape);
    ~Obstacle() override;
    Obstacle(const Obstacle&) = delete;
    Obstacle& operator=(const Obstacle&) = delete;

    Scene::CollisionObject* GetCollisionObject() override { return m_collision; }

protected:
    Scene::CollisionObject* m_collision; // owned
};

} // namespace World
} // namespace Skirmer
