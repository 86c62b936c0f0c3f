#pragma once
// The shape by which a world object takes part in collisions: a local area
// relative to its owner and a world area that follows the owner.
//
// The owner keeps the world area in place: whenever it is placed or moved or
// changes its local area it calls FollowOwner with its position. The world's
// movement code reports a touch through Touch, which calls the contact
// callback and tells whether the object stops the mover.
#include <cstddef>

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

    // Collision objects come from a pool of slots that each start a cache
    // line, packed together rather than spread over the heap with their
    // owners: a crowd's queries read its neighbours' shapes from a few
    // hundred kilobytes.
    static void* operator new(size_t size);
    static void operator delete(void* object, size_t size);

    Area* GetBoundingArea() override { return m_hasAreas ? reinterpret_cast<Area*>(m_worldStorage) : nullptr; }
    Area* GetLocalBoundingArea() override
    {
        return m_hasAreas ? reinterpret_cast<Area*>(m_localStorage) : nullptr;
    }

    bool IsBlocking() const { return (m_flags & BLOCKING) != 0; }
    void SetBlocking(bool blocking);

    // World area = local area moved by position.
    void FollowOwner(const Pellux::Scene::Vec2& position);

    // A mover touched this object: calls the contact callback, if any, then
    // answers whether the mover is stopped.
    bool Touch(CollisionObject* mover);

    // What an area query and a mover's avoidance read of every shape near
    // them, the virtual table, the flags and the world area, comes first,
    // so that it lies within the object's first 64 bytes and a crowd pays
    // about one cache miss per neighbour. Both areas live inside the object.
    unsigned m_flags = 0;

private:
    bool m_hasAreas = false; // false for a kind without a shape
    alignas(void*) unsigned char m_worldStorage[Area::STORAGE_SIZE];

public:
    World::Entity* m_owner = nullptr;
    ContactCallback m_callback = nullptr;

private:
    alignas(void*) unsigned char m_localStorage[Area::STORAGE_SIZE];
};

} // namespace Scene
} // namespace Skirmer
