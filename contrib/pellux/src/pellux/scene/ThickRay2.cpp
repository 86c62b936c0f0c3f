/*
 * Tests a ray with width by growing the target instead: the shape is enlarged by the half-width
 * and the plain centre ray is cast at it through LineCast. Empty areas are rejected before any
 * growing, and kinds without a case count as a miss.
 */
#include "pellux/scene/ThickRay2.h"

#include <cmath>

#include "pellux/scene/AABB2.h"
#include "pellux/scene/LineCast.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/SceneDebug.h"
#include "pellux/scene/Sphere2.h"

namespace Pellux {
namespace Scene {

bool ThickRay2::Intersect(const BoundingArea2& area, ContactSet2*) const
{
    if (IsEmptyArea(area)) return false;
    const Vec2& d = m_direction;
    const float r = m_halfWidth;
    switch (area.GetKind()) {
    case BoundingArea2::KIND_AABB: {
        const AABB2& b = static_cast<const AABB2&>(area);
        Vec2 half = (b.m_max - b.m_min) / 2.0f;
        // Each axis grows by the share of the half-width that points along it: direction (1, 0)
        // with half-width 2 adds 2 to y and nothing to x.
        half += Vec2(r * std::fabs(d.y), r * std::fabs(d.x));
        return LineCast::RayTestsBox(m_origin, d, (b.m_min + b.m_max) / 2.0f, half);
    }
    case BoundingArea2::KIND_OBB: {
        ObbValue grown = static_cast<const OBB2&>(area);
        // The same growth in the box's own axes, done on a copy so the area stays unchanged.
        grown.m_extents += Vec2(r * std::fabs(d.Dot(grown.m_axis[1])), r * std::fabs(d.Dot(grown.m_axis[0])));
        return LineCast::RayTestsOrientedBox(m_origin, d, grown);
    }
    case BoundingArea2::KIND_SPHERE: {
        const Sphere2& c = static_cast<const Sphere2&>(area);
        return LineCast::RayTestsCircle(m_origin, d, CircleValue(c.m_center, c.m_radius + r));
    }
    default:
        return false;
    }
}

void ThickRay2::DebugRender(void* context, unsigned color) const
{
    Vec2 u = m_direction.Perp() * m_halfWidth;
    Vec2 reach = m_direction * 500.0f;
    DebugDrawLine(m_origin, m_origin + reach, context, color);
    DebugDrawLine(m_origin + u, m_origin + u + reach, context, color);
    DebugDrawLine(m_origin - u, m_origin - u + reach, context, color);
    DebugDrawLine(m_origin + u, m_origin - u, context, color);
}

} // namespace Scene
} // namespace Pellux
