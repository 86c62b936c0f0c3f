#pragma once
// Anything placed in the world: a position, and optionally a drawable that
// the world map culls and queues and a collision shape that it registers.
#include <memory>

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
    // A copy is another entity: it gets its own lifetime handle.
    Entity(const Entity& other) : m_position(other.m_position) {}
    Entity& operator=(const Entity& other)
    {
        m_position = other.m_position;
        return *this;
    }

    // A weak handle that expires when the entity is destroyed, for holders
    // that the world does not tell when it deletes the entity.
    std::weak_ptr<Entity*> GetLifetime()
    {
        if (!m_lifetime) m_lifetime = std::make_shared<Entity*>(this);
        return m_lifetime;
    }

    virtual Scene::RenderObject* GetRenderObject() { return nullptr; }
    virtual Scene::CollisionObject* GetCollisionObject() { return nullptr; }

    Vec2 m_position;

private:
    std::shared_ptr<Entity*> m_lifetime;
};

} // namespace World
} // namespace Skirmer
