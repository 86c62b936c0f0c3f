/*
 * Implements the oriented box as a scene shape. Overlap, emptiness and conversion go to the
 * helpers shared by all shapes, while point tests and transforms work directly on centre, extents
 * and axes. The point test takes the axes to be perpendicular unit vectors.
 */
#include "pellux/scene/OBB2.h"

#include <cmath>

#include "pellux/scene/SceneDebug.h"

namespace Pellux {
namespace Scene {

namespace {
const float MAX_REAL = NumberTraits<float>::MAX_REAL;
const float TOL = NumberTraits<float>::ZERO_TOLERANCE;
} // namespace

OBB2::OBB2() : BoundingArea2(KIND_OBB) {}

OBB2::OBB2(const Vec2& center, const Vec2& extents, const Vec2& axis0, const Vec2& axis1)
    : BoundingArea2(KIND_OBB), ObbValue(center, extents, axis0, axis1)
{
}

bool OBB2::Intersects(const OBB2& a, const OBB2& b)
{
    return OverlapOrientedBoxes(a, b);
}

void OBB2::MakeEmpty()
{
    m_center = Vec2();
    m_extents = Vec2(-MAX_REAL, -MAX_REAL);
}

bool OBB2::IsEmpty() const
{
    return IsEmptyOrientedBox(*this);
}

void OBB2::SetPoint(const Vec2& p)
{
    m_center = p;
    m_extents = Vec2();
}

bool OBB2::IsPoint() const
{
    return std::fabs(m_extents.x) < TOL && std::fabs(m_extents.y) < TOL;
}

bool OBB2::Contains(const BoundingArea2&) const
{
    return false;
}

bool OBB2::Contains(const Vec2& p) const
{
    if (IsEmpty()) return false;
    Vec2 q = p - m_center;
    return std::fabs(q.Dot(m_axis[0])) <= m_extents.x && std::fabs(q.Dot(m_axis[1])) <= m_extents.y;
}

void OBB2::SetFrom(const BoundingArea2& other)
{
    // An area of unknown kind leaves this box as it was.
    AsOrientedBox(other, *this);
}

void OBB2::Merge(const BoundingArea2&) {}

void OBB2::Translate(const Vec2& v)
{
    m_center += v;
}

void OBB2::Scale(float s)
{
    // Dividing the empty marker would give extents that IsEmpty no longer recognises.
    if (IsEmpty()) return;
    m_extents = m_extents / s;
}

void OBB2::Rotate(float angle)
{
    float s, c;
    SinCos(angle, s, c);
    const Vec2 a0 = m_axis[0];
    m_axis[0] = Vec2(c * a0.x - s * a0.y, s * a0.x + c * a0.y);
    // Deriving axis 1 from axis 0 keeps the two perpendicular over many turns. From (1, 0) and (0,
    // 1), an angle of 0 gives axis 1 = (0, -1), which spans the same box.
    m_axis[1] = Vec2(m_axis[0].y, -m_axis[0].x);
}

void OBB2::DebugRender(void* context, unsigned color) const
{
    DebugDrawBox(m_center, m_axis[0] * m_extents.x, m_axis[1] * m_extents.y, context, color);
}

} // namespace Scene
} // namespace Pellux
