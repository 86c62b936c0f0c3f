#pragma once
// Anything placed in the world: a position, and optionally a drawable that
// the world map culls and queues and a collision shape that it registers.
#include "pellux/math/Vector2.h"

namespace Skirmer {
namespace Scene {
class RenderObject;
class CollisionObject;
} // namespace Scene

namespace World {

class Entity {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    Entity() : m_position(0, 0) {}
    explicit Entity(const Vec2& position) : m_position(position) {}
    virtual ~Entity() {}

    virtual Scene::RenderObject* GetRenderObject() { return nullptr; }
    virtual Scene::CollisionObject* GetCollisionObject() { return nullptr; }

    Vec2 m_position;
};

} // namespace World
} // namespace Skirmer
