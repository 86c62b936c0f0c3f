/*
 * Converts bounding areas between box, circle and oriented box, and tests pairs of them for
 * overlap. Dispatch goes by GetKind followed by an unchecked static_cast, so an object's kind must
 * match its real class. Intersects filters out empty circles and unknown kinds, then picks the
 * test for the pair, turning a plain box into an oriented one when it meets an oriented one. Empty
 * shapes are carried as inverted corners or negative sizes, which the conversions preserve.
 */
#include "pellux/scene/BoundingArea2.h"

#include <cmath>

#include "pellux/scene/AABB2.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Sphere2.h"

namespace Pellux {
namespace Scene {

namespace {

const float MAX_REAL = NumberTraits<float>::MAX_REAL;

const Vec2& UnitAxis(int i)
{
    return Math::CoordSystem<float, Vec2, 2>::GetUnitAxis(i);
}

BoxValue EnclosingBoxOf(const ObbValue& obb)
{
    // Each axis adds the absolute share of its half-length to x and y. Extents (2, 1) with axes
    // (0, 1) and (-1, 0) give a half-size of (1, 2).
    Vec2 half(std::fabs(obb.m_extents.x * obb.m_axis[0].x) + std::fabs(obb.m_extents.y * obb.m_axis[1].x),
              std::fabs(obb.m_extents.x * obb.m_axis[0].y) + std::fabs(obb.m_extents.y * obb.m_axis[1].y));
    return BoxValue(obb.m_center - half, obb.m_center + half);
}

CircleValue CircleThroughCorners(const BoxValue& box)
{
    // The radius is half the diagonal: a 6 by 8 box gives 5.
    return CircleValue((box.m_min + box.m_max) / 2.0f, ((box.m_max - box.m_min) / 2.0f).Length());
}

} // namespace

// The caller owns the new area; an unknown kind gives null.
BoundingArea2* BoundingArea2::Create(int kind)
{
    switch (kind) {
    case KIND_AABB: return new AABB2();
    case KIND_OBB: return new OBB2();
    case KIND_SPHERE: return new Sphere2();
    default: return nullptr;
    }
}

bool EnclosingBox(const BoundingArea2& area, BoxValue& out)
{
    switch (area.GetKind()) {
    case BoundingArea2::KIND_AABB:
        out = static_cast<const AABB2&>(area);
        return true;
    case BoundingArea2::KIND_OBB:
        // EnclosingBoxOf takes absolute values, which would turn the negative extents of an empty
        // box into a huge valid one.
        if (IsEmptyOrientedBox(static_cast<const OBB2&>(area))) {
            out = BoxValue(Vec2(MAX_REAL, MAX_REAL), Vec2(-MAX_REAL, -MAX_REAL));
        } else {
            out = EnclosingBoxOf(static_cast<const OBB2&>(area));
        }
        return true;
    case BoundingArea2::KIND_SPHERE: {
        // An empty circle's radius gives the empty box's corners already.
        const Sphere2& c = static_cast<const Sphere2&>(area);
        Vec2 r(c.m_radius, c.m_radius);
        out = BoxValue(c.m_center - r, c.m_center + r);
        return true;
    }
    default:
        return false;
    }
}

// An oriented box is measured by its enclosing box, so the circle can be larger than needed: a
// square of half-size 1 turned by 45 degrees gets radius 2, not 1.41. On false, out is untouched.
bool EnclosingCircle(const BoundingArea2& area, CircleValue& out)
{
    int kind = area.GetKind();
    if (kind == BoundingArea2::KIND_SPHERE) {
        out = static_cast<const Sphere2&>(area);
        return true;
    }
    BoxValue box;
    if (!EnclosingBox(area, box)) return false;
    out = IsEmptyArea(area) ? CircleValue(Vec2(), -MAX_REAL) : CircleThroughCorners(box);
    return true;
}

bool AsOrientedBox(const BoundingArea2& area, ObbValue& out)
{
    switch (area.GetKind()) {
    case BoundingArea2::KIND_OBB:
        out = static_cast<const OBB2&>(area);
        return true;
    case BoundingArea2::KIND_AABB:
    case BoundingArea2::KIND_SPHERE:
        // Halving the inverted corners of an empty box would give infinite extents, so the empty
        // form is written out directly.
        if (IsEmptyArea(area)) {
            out = ObbValue(Vec2(), Vec2(-MAX_REAL, -MAX_REAL), UnitAxis(0), UnitAxis(1));
        } else if (area.GetKind() == BoundingArea2::KIND_AABB) {
            const AABB2& b = static_cast<const AABB2&>(area);
            out = ObbValue((b.m_min + b.m_max) / 2.0f, (b.m_max - b.m_min) / 2.0f, UnitAxis(0), UnitAxis(1));
        } else {
            const Sphere2& c = static_cast<const Sphere2&>(area);
            out = ObbValue(c.m_center, Vec2(c.m_radius, c.m_radius), UnitAxis(0), UnitAxis(1));
        }
        return true;
    default:
        return false;
    }
}

bool OverlapBoxes(const BoxValue& a, const BoxValue& b)
{
    // Strict comparisons: boxes that merely touch, such as 0 to 2 and 2 to 4 on x, do not overlap.
    return a.m_min.x < b.m_max.x && a.m_min.y < b.m_max.y && a.m_max.x > b.m_min.x && a.m_max.y > b.m_min.y;
}

// Separating-axis test: two rectangles are apart exactly when their projections are apart on one
// of their four edge directions. Touching counts as overlap here, unlike in OverlapBoxes. Negative
// extents of an empty box make ra + rb negative, so the first axis already separates it.
bool OverlapOrientedBoxes(const ObbValue& a, const ObbValue& b)
{
    Vec2 t = b.m_center - a.m_center;
    const Vec2* axes[4] = {&a.m_axis[0], &a.m_axis[1], &b.m_axis[0], &b.m_axis[1]};
    for (const Vec2* l : axes) {
        float ra = a.m_extents.x * std::fabs(a.m_axis[0].Dot(*l)) + a.m_extents.y * std::fabs(a.m_axis[1].Dot(*l));
        float rb = b.m_extents.x * std::fabs(b.m_axis[0].Dot(*l)) + b.m_extents.y * std::fabs(b.m_axis[1].Dot(*l));
        if (std::fabs(t.Dot(*l)) > ra + rb) return false;
    }
    return true;
}

bool OverlapCircles(const CircleValue& a, const CircleValue& b)
{
    float r = a.m_radius + b.m_radius;
    // Squares avoid the root but lose the sign of a negative radius, so empty circles must be
    // filtered out beforehand. Touching circles do not overlap.
    return (a.m_center - b.m_center).SquaredLength() < r * r;
}

// Sums the squared distance from the centre to the nearest point of the box; an axis on which the
// centre lies within the box adds nothing. For a box from (0, 0) to (2, 2) and centre (5, 6) the
// sum is 9 + 16 = 25, so a radius of 5 just meets it.
bool OverlapCircleBox(const CircleValue& c, const BoxValue& b)
{
    float sum = 0.0f;
    const float centre[2] = {c.m_center.x, c.m_center.y};
    const float lo[2] = {b.m_min.x, b.m_min.y};
    const float hi[2] = {b.m_max.x, b.m_max.y};
    for (int i = 0; i < 2; ++i) {
        if (centre[i] < lo[i]) {
            sum += (lo[i] - centre[i]) * (lo[i] - centre[i]);
        } else if (centre[i] > hi[i]) {
            sum += (centre[i] - hi[i]) * (centre[i] - hi[i]);
        }
    }
    return sum <= c.m_radius * c.m_radius;
}

bool OverlapCircleOrientedBox(const CircleValue& c, const ObbValue& b)
{
    Vec2 q = c.m_center - b.m_center;
    const float extents[2] = {b.m_extents.x, b.m_extents.y};
    float sum = 0.0f;
    for (int i = 0; i < 2; ++i) {
        // Projecting onto the box's axes reduces this to the plain box test around the origin; p
        // is a true distance only while the axes have unit length.
        float p = q.Dot(b.m_axis[i]);
        if (p < -extents[i]) {
            sum += (p + extents[i]) * (p + extents[i]);
        } else if (p > extents[i]) {
            sum += (p - extents[i]) * (p - extents[i]);
        }
    }
    return sum <= c.m_radius * c.m_radius;
}

bool BoundingArea2::Intersects(const BoundingArea2& other) const
{
    // An empty circle's radius squared is infinite; without this it would
    // overlap everything. Empty boxes and oriented boxes fail their tests
    // anyway, the conversion to an oriented box keeping them empty.
    if ((m_kind == KIND_SPHERE && IsEmptyCircle(static_cast<const Sphere2&>(*this))) ||
        (other.m_kind == KIND_SPHERE && IsEmptyCircle(static_cast<const Sphere2&>(other)))) {
        return false;
    }
    // The pair number is unique only for kinds 0 to 2: kinds 0 and 3 would give 3, the same as 1
    // and 0.
    if (m_kind < 0 || m_kind > 2 || other.m_kind < 0 || other.m_kind > 2) return false;
    int pair = m_kind * 3 + other.m_kind;
    ObbValue a, b;
    switch (pair) {
    case KIND_AABB * 3 + KIND_AABB:
        return OverlapBoxes(static_cast<const AABB2&>(*this), static_cast<const AABB2&>(other));
    case KIND_SPHERE * 3 + KIND_SPHERE:
        return OverlapCircles(static_cast<const Sphere2&>(*this), static_cast<const Sphere2&>(other));
    case KIND_SPHERE * 3 + KIND_AABB:
        return OverlapCircleBox(static_cast<const Sphere2&>(*this), static_cast<const AABB2&>(other));
    case KIND_AABB * 3 + KIND_SPHERE:
        return OverlapCircleBox(static_cast<const Sphere2&>(other), static_cast<const AABB2&>(*this));
    case KIND_SPHERE * 3 + KIND_OBB:
        return OverlapCircleOrientedBox(static_cast<const Sphere2&>(*this), static_cast<const OBB2&>(other));
    case KIND_OBB * 3 + KIND_SPHERE:
        return OverlapCircleOrientedBox(static_cast<const Sphere2&>(other), static_cast<const OBB2&>(*this));
    default:
        // Box with oriented box either way round, or two oriented boxes.
        AsOrientedBox(*this, a);
        AsOrientedBox(other, b);
        return OverlapOrientedBoxes(a, b);
    }
}

bool IsEmptyArea(const BoundingArea2& area)
{
    switch (area.GetKind()) {
    case BoundingArea2::KIND_AABB: return IsEmptyBox(static_cast<const AABB2&>(area));
    case BoundingArea2::KIND_OBB: return IsEmptyOrientedBox(static_cast<const OBB2&>(area));
    case BoundingArea2::KIND_SPHERE: return IsEmptyCircle(static_cast<const Sphere2&>(area));
    // Unknown kinds count as not empty, so callers must reject them separately.
    default: return false;
    }
}

// The angle is in radians. Rounding leaves a quarter turn with a cosine near, but not exactly,
// zero.
void SinCos(float angle, float& s, float& c)
{
    s = static_cast<float>(std::sin(static_cast<double>(angle)));
    c = static_cast<float>(std::cos(static_cast<double>(angle)));
}

} // namespace Scene
} // namespace Pellux
