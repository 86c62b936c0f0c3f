/*
 * Owns a spawn area and draws random points from it. RandomPoint picks its formula by the kind of
 * shape, and all spawners draw from one generator, so the points of one depend on the draws of the
 * others.
 */
#include "skirmer/world/objects/Spawner.h"

#include <cmath>

#include "pellux/NumberTraits.h"
#include "pellux/scene/AABB2.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Sphere2.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace World {

namespace {
// The spawners' own generator; the engine's generator seeds itself from the clock.
Zelk::RNG& Generator()
{
    static Zelk::RNG rng;
    return rng;
}

float Draw()
{
    return static_cast<float>(Generator().GetDouble());
}
} // namespace

void Spawner::SeedRandom(unsigned seed)
{
    Generator().Seed(seed);
}

Spawner::Spawner(Pellux::Scene::BoundingArea2* shape) : m_shape(shape) {}

Spawner::Spawner(const Vec2& point, int shapeKind) : m_shape(Pellux::Scene::BoundingArea2::Create(shapeKind))
{
    // If no shape was made for the kind, RandomPoint answers (0, 0).
    if (m_shape) m_shape->SetPoint(point);
}

Spawner::~Spawner()
{
    delete m_shape;
}

Spawner::Vec2 Spawner::RandomPoint()
{
    if (!m_shape) return Vec2(0, 0);
    switch (m_shape->GetKind()) {
    case Pellux::Scene::BoundingArea2::KIND_AABB: {
        const Pellux::Scene::AABB2& box = static_cast<const Pellux::Scene::AABB2&>(*m_shape);
        float hx = (box.m_max.x - box.m_min.x) * 0.5f;
        // For a box from 10 to 30, hx is 10 and a draw of 0.75 gives -10 + 15 + 20 = 25.
        float x = -hx + Draw() * 2 * hx + (box.m_min.x + box.m_max.x) * 0.5f;
        float hy = (box.m_max.y - box.m_min.y) * 0.5f;
        float y = -hy + Draw() * 2 * hy + (box.m_min.y + box.m_max.y) * 0.5f;
        return Vec2(x, y);
    }
    case Pellux::Scene::BoundingArea2::KIND_OBB: {
        const Pellux::Scene::OBB2& box = static_cast<const Pellux::Scene::OBB2&>(*m_shape);
        // The offsets run along the box's own axes, each from minus to plus its extent.
        float a = -box.m_extents.x + Draw() * 2 * box.m_extents.x;
        float b = -box.m_extents.y + Draw() * 2 * box.m_extents.y;
        return box.m_center + box.m_axis[0] * a + box.m_axis[1] * b;
    }
    case Pellux::Scene::BoundingArea2::KIND_SPHERE: {
        const Pellux::Scene::Sphere2& circle = static_cast<const Pellux::Scene::Sphere2&>(*m_shape);
        // With radius 10 a draw of 0.5 gives distance 5, so about half the points land in the
        // inner quarter of the area.
        float d = Draw() * circle.m_radius;
        const float pi = Pellux::NumberTraits<float>::PI;
        float theta = -pi + Draw() * 2 * pi;
        return Vec2(circle.m_center.x + d * std::sin(theta), circle.m_center.y + d * std::cos(theta));
    }
    default:
        return Vec2(0, 0);
    }
}

} // namespace World
} // namespace Skirmer
