/*
 * Casts a segment of finite length through LineCast and draws it from origin to end through the
 * debug sink.
 */
#include "pellux/scene/Segment2.h"

#include "pellux/scene/LineCast.h"
#include "pellux/scene/SceneDebug.h"

namespace Pellux {
namespace Scene {

bool Segment2::Intersect(const BoundingArea2& area, ContactSet2* contacts) const
{
    return LineCast::Cast(m_origin, m_direction, m_length, true, area, contacts);
}

void Segment2::DebugRender(void* context, unsigned color) const
{
    // With a unit direction the tick reaches 4 units either side.
    Vec2 tick = m_direction.Perp() * 4.0f;
    DebugDrawLine(m_origin, GetEnd(), context, color);
    DebugDrawLine(m_origin - tick, m_origin + tick, context, color);
}

} // namespace Scene
} // namespace Pellux
