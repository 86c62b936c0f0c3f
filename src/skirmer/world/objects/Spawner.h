#pragma once
// The base of spawners: an update object with a spawn area (box, oriented
// box or circle) and random points in it.
#include "pellux/scene/BoundingArea2.h"
#include "skirmer/world/objects/UpdateObject.h"

namespace Skirmer {
namespace World {

class Spawner : public UpdateObject {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    // Takes ownership of the shape, which must not be null.
    explicit Spawner(Pellux::Scene::BoundingArea2* shape);
    // A spawn area of one point, of the kind given.
    Spawner(const Vec2& point, int shapeKind);
    ~Spawner() override;
    Spawner(const Spawner&) = delete;
    Spawner& operator=(const Spawner&) = delete;

    // A random point of the area; (0, 0) for a shape of an unknown kind. In
    // a circle the distance from the centre is uniform, so points crowd
    // towards the centre.
    Vec2 RandomPoint();

    const Pellux::Scene::BoundingArea2* GetShape() const { return m_shape; }

    // Restarts the spawners' shared random sequence (tests).
    static void SeedRandom(unsigned seed);

protected:
    Pellux::Scene::BoundingArea2* m_shape; // owned
};

} // namespace World
} // namespace Skirmer
