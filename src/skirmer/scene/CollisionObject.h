#pragma once
// The shape by which a world object takes part in collisions: a local area
// relative to its owner and a world area that follows the owner.
//
// The owner keeps the world area in place: whenever it is placed or moved or
// changes its local area it calls FollowOwner with its position. The world's
// movement code reports a touch through Touch, which calls the contact
// callback and tells whether the object stops the mover.
#include "pellux/scene/BoundingArea2.h"
#include "pellux/scene/CollisionObject.h"

namespace Skirmer {
namespace World {
class Entity;
}

namespace Scene {

class CollisionObject : public Pellux::Scene::CollisionObject<Pellux::Scene::BoundingArea2> {
public:
    typedef Pellux::Scene::BoundingArea2 Area;
    // Called with the mover's collision object and the touched one.
    typedef void (*ContactCallback)(CollisionObject* mover, CollisionObject* touched);

    enum Flags : unsigned {
        BLOCKING = 0x1, // stops movers; without it movers pass but still touch
    };

    // Blocking, with both areas copies of area.
    explicit CollisionObject(const Area& area);
    // Not blocking, with two empty areas of the kind (0 box, 1 oriented box,
    // 2 circle); with any other kind both areas are null.
    explicit CollisionObject(int kind);
    virtual ~CollisionObject();
    CollisionObject(const CollisionObject&) = delete;
    CollisionObject& operator=(const CollisionObject&) = delete;

    Area* GetBoundingArea() override { return m_worldArea; }
    Area* GetLocalBoundingArea() override { return m_localArea; }

    bool IsBlocking() const { return (m_flags & BLOCKING) != 0; }
    void SetBlocking(bool blocking);

    // World area = local area moved by position.
    void FollowOwner(const Pellux::Scene::Vec2& position);

    // A mover touched this object: calls the contact callback, if any, then
    // answers whether the mover is stopped.
    bool Touch(CollisionObject* mover);

    unsigned m_flags = 0;
    Area* m_worldArea = nullptr; // owned
    Area* m_localArea = nullptr; // owned
    World::Entity* m_owner = nullptr;
    ContactCallback m_callback = nullptr;
};

} // namespace Scene
} // namespace Skirmer
