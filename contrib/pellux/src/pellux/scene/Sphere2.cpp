/*
 * Implements a circle as a bounding area, with the centre and radius held in the CircleValue base.
 * Two values of the radius carry meaning: 0 is a point and minus the largest float is the empty
 * circle, so the methods that test or change the radius have to respect both. Other shapes come in
 * through EnclosingCircle and EnclosingBox, which reduce them to a circle or an axis-aligned box
 * before the arithmetic here.
 */
#include "pellux/scene/Sphere2.h"

#include <algorithm>
#include <cmath>

#include "pellux/scene/SceneDebug.h"

namespace Pellux {
namespace Scene {

namespace {
const float MAX_REAL = NumberTraits<float>::MAX_REAL;
} // namespace

Sphere2::Sphere2() : BoundingArea2(KIND_SPHERE) {}

Sphere2::Sphere2(const Vec2& center, float radius) : BoundingArea2(KIND_SPHERE), CircleValue(center, radius) {}

Sphere2::Sphere2(float x, float y, float radius) : BoundingArea2(KIND_SPHERE), CircleValue(Vec2(x, y), radius)
{
}

Sphere2::Sphere2(float radius) : BoundingArea2(KIND_SPHERE), CircleValue(Vec2(), radius) {}

Sphere2::Sphere2(const BoundingArea2& other) : BoundingArea2(KIND_SPHERE)
{
    SetFrom(other);
}

void Sphere2::MakeEmpty()
{
    m_center = Vec2();
    m_radius = -MAX_REAL;
}

bool Sphere2::IsEmpty() const
{
    return IsEmptyCircle(*this);
}

void Sphere2::SetPoint(const Vec2& p)
{
    m_center = p;
    m_radius = 0.0f;
}

bool Sphere2::IsPoint() const
{
    return m_radius == 0.0f;
}

bool Sphere2::Contains(const BoundingArea2& other) const
{
    if (IsEmpty()) return false;
    if (other.GetKind() == KIND_SPHERE) {
        const Sphere2& d = static_cast<const Sphere2&>(other);
        float room = m_radius - d.m_radius;
        // Squaring drops the sign of room, so the radii are compared first; otherwise a small
        // circle would seem to hold a larger concentric one.
        return m_radius >= d.m_radius && (d.m_center - m_center).SquaredLength() <= room * room;
    }
    BoxValue box;
    if (!EnclosingBox(other, box)) return false;
    Vec2 far(std::max(std::fabs(box.m_min.x - m_center.x), std::fabs(box.m_max.x - m_center.x)),
             std::max(std::fabs(box.m_min.y - m_center.y), std::fabs(box.m_max.y - m_center.y)));
    return far.SquaredLength() <= m_radius * m_radius;
}

bool Sphere2::Contains(const Vec2& p) const
{
    if (IsEmpty()) return false;
    return (p - m_center).SquaredLength() <= m_radius * m_radius;
}

void Sphere2::SetFrom(const BoundingArea2& other)
{
    EnclosingCircle(other, *this);
}

void Sphere2::Merge(const BoundingArea2& other)
{
    CircleValue o;
    if (!EnclosingCircle(other, o)) return;
    Vec2 d = o.m_center - m_center;
    float room = m_radius - o.m_radius;
    // One circle holds the other. With an empty circle on either side the
    // squared difference overflows to infinity, so an empty circle takes the
    // other one and an empty other changes nothing.
    if (d.SquaredLength() <= room * room) {
        // A negative room means the other circle is the larger one, so it replaces this one.
        if (room < 0.0f) static_cast<CircleValue&>(*this) = o;
        return;
    }
    float dist = d.Length();
    // Circles of radius 3 and 1 whose centres are 6 apart give room 2 and k 2: the centre moves 2
    // towards the other and the radius becomes 5. dist cannot be 0 here, since its square exceeded
    // room squared.
    float k = (dist - room) / 2.0f;
    m_center = m_center + d * (k / dist);
    m_radius = m_radius + k;
}

void Sphere2::Translate(const Vec2& v)
{
    m_center += v;
}

void Sphere2::Scale(float s)
{
    // Scaling the empty radius would lose the exact value that marks it.
    if (IsEmpty()) return;
    m_radius = m_radius * s;
}

void Sphere2::Rotate(float) {}

void Sphere2::DebugRender(void* context, unsigned color) const
{
    if (m_radius > 0.0f) DebugDrawCircle(m_center, m_radius, context, color);
}

} // namespace Scene
} // namespace Pellux
