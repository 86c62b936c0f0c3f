/*
 * Tests a segment with width by building its oriented box and overlapping that with the area, so
 * no ray casting is involved. The box is rebuilt from the current fields on each call, and
 * DebugRender draws the same box.
 */
#include "pellux/scene/ThickSegment2.h"

#include "pellux/scene/SceneDebug.h"
#include "pellux/scene/Sphere2.h"

namespace Pellux {
namespace Scene {

OBB2 ThickSegment2::GetBox() const
{
    return OBB2(m_origin + m_direction * m_length / 2.0f, Vec2(m_length / 2.0f, m_halfWidth), m_direction,
                m_direction.Perp());
}

bool ThickSegment2::Intersect(const BoundingArea2& area, ContactSet2*) const
{
    if (IsEmptyArea(area)) return false;
    // A local box rather than a shared scratch one keeps the test re-entrant.
    OBB2 box = GetBox();
    switch (area.GetKind()) {
    case BoundingArea2::KIND_AABB:
    case BoundingArea2::KIND_OBB: {
        // Both box kinds are brought to the oriented form, so one overlap test serves them.
        ObbValue other;
        AsOrientedBox(area, other);
        return OverlapOrientedBoxes(box, other);
    }
    case BoundingArea2::KIND_SPHERE:
        return OverlapCircleOrientedBox(static_cast<const Sphere2&>(area), box);
    default:
        return false;
    }
}

void ThickSegment2::DebugRender(void* context, unsigned color) const
{
    DebugDrawLine(m_origin, GetEnd(), context, color);
    GetBox().DebugRender(context, color);
}

} // namespace Scene
} // namespace Pellux
