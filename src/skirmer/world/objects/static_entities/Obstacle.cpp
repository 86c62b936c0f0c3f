#include "skirmer/world/objects/static_entities/Obstacle.h"

#include "skirmer/scene/CollisionObject.h"

namespace Skirmer {
namespace World {

Obstacle::Obstacle(const Vec2& position, const Pellux::Scene::BoundingArea2& shape)
    : StaticEntity(position), m_collision(new Scene::CollisionObject(shape))
{
    // Obstacles never move: the world area is placed once.
    m_collision->FollowOwner(position);
}

Obstacle::~Obstacle()
{
    delete m_collision;
}

} // namespace World
} // namespace Skirmer
