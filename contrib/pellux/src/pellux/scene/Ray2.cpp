/*
 * Casts and clips an endless ray by handing its origin and direction to LineCast, and draws it
 * through the debug sink. Both Clip overloads get entry and exit distances from LineCast, then
 * share ClipResult to turn them into a segment.
 */
#include "pellux/scene/Ray2.h"

#include "pellux/scene/AABB2.h"
#include "pellux/scene/LineCast.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/SceneDebug.h"
#include "pellux/scene/Segment2.h"

namespace Pellux {
namespace Scene {

namespace {

const float MAX_REAL = NumberTraits<float>::MAX_REAL;

bool ClipResult(const Vec2& o, const Vec2& d, bool clipped, float t0, float t1, Segment2& out)
{
    if (!clipped) {
        out = Segment2(o, d, MAX_REAL);
        return false;
    }
    // Distances run along the unit direction, so t0 = 2 and t1 = 5 give a segment starting 2 units
    // from the origin with length 3.
    out = Segment2(o + d * t0, d, t1 - t0);
    return true;
}

} // namespace

bool Ray2::Intersect(const BoundingArea2& area, ContactSet2* contacts) const
{
    return LineCast::Cast(m_origin, m_direction, MAX_REAL, false, area, contacts);
}

bool Ray2::Clip(const AABB2& box, Segment2& out) const
{
    float t0, t1;
    bool clipped = LineCast::ClipBox(m_origin, m_direction, box, t0, t1);
    return ClipResult(m_origin, m_direction, clipped, t0, t1, out);
}

bool Ray2::Clip(const OBB2& box, Segment2& out) const
{
    float t0, t1;
    bool clipped = LineCast::ClipOrientedBox(m_origin, m_direction, box, t0, t1);
    return ClipResult(m_origin, m_direction, clipped, t0, t1, out);
}

void Ray2::DebugRender(void* context, unsigned color) const
{
    float len = m_direction.Length();
    // Dividing by the length keeps drawn sizes fixed: direction (0, 2) still gives a 250-unit
    // line.
    Vec2 p = m_direction.Perp() / len;
    DebugDrawLine(m_origin, m_origin + m_direction * 250.0f / len, context, color);
    DebugDrawLine(m_origin - p * 5.0f, m_origin + p * 5.0f, context, color);
}

} // namespace Scene
} // namespace Pellux
