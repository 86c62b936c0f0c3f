/*
 * Tests the line O + t x D, t in [0, U], against boxes, oriented boxes and circles. Cast is the
 * entry for an area of any kind: it turns empty ones away, takes the yes-or-no path when there is
 * no contact set, and otherwise collects crossings in a local Hits and hands them to the set. The
 * axis-aligned find form intersects slabs by division, while the oriented box and clipping forms
 * narrow one interval half-plane by half-plane. FindCircle and the segment test need D of unit
 * length, because they treat t as a distance.
 */
#include "pellux/scene/LineCast.h"

#include <cmath>
#include <utility>

#include "pellux/scene/AABB2.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Sphere2.h"

namespace Pellux {
namespace Scene {
namespace LineCast {

namespace {

const float TOL = NumberTraits<float>::ZERO_TOLERANCE;
const float MIN_NORMAL_LENGTH = 1.1920929e-7f;

// Hits has room for two entries, so each find form sets m_count to 0 first and adds at most two.
void AddHit(Hits& hits, float t, const Vec2& normal)
{
    hits.m_t[hits.m_count] = t;
    hits.m_normal[hits.m_count] = normal;
    ++hits.m_count;
}

// Gives the zero vector when v is too short to divide by its length, as for a contact on a circle
// of radius 0.
Vec2 UnitOrZero(const Vec2& v)
{
    float len = v.Length();
    return len <= MIN_NORMAL_LENGTH ? Vec2() : v / len;
}

// One Liang-Barsky step on [t0, t1] for the half-plane t x d >= n. Returns
// false when the interval becomes empty; reports which end moved.
bool ClipStep(float d, float n, float& t0, float& t1, bool& movedT0, bool& movedT1)
{
    movedT0 = movedT1 = false;
    // A positive d makes this a lower bound, t >= n / d, so only t0 can rise. Comparing products
    // puts off the division until an end really moves: d = 2, n = 6 on [0, 10] passes 6 > 20, then
    // sets t0 = 3.
    if (d > 0.0f) {
        if (n > d * t1) return false;
        if (n > d * t0) {
            t0 = n / d;
            movedT0 = true;
        }
    } else if (d < 0.0f) {
        // Dividing by a negative d flips the inequality into an upper bound: d = -2, n = -8 on [0,
        // 10] sets t1 = 4.
        if (n > d * t0) return false;
        if (n > d * t1) {
            t1 = n / d;
            movedT1 = true;
        }
    } else if (n > 0.0f) {
        // A line parallel to the edge satisfies 0 >= n for all t or for none.
        return false;
    }
    return true;
}

// The four steps of a box in its own frame: q the origin's and dd the
// direction's coordinates along the axes, e the extents. Each step's outward
// normal is written to n0 or n1 when it moves that end.
bool ClipFrame(float q[2], float dd[2], const float e[2], const Vec2 axes[2], float& t0, float& t1,
               Vec2& n0, Vec2& n1, bool& changed)
{
    changed = false;
    for (int i = 0; i < 2; ++i) {
        // The slab |q + t x dd| <= e is split into two half-planes, the face on the negative side
        // of the axis first. With q = -5, dd = 1, e = 1 they are t >= 4 and -t >= -6, leaving [4,
        // 6].
        const float ds[2] = {dd[i], -dd[i]};
        const float ns[2] = {-q[i] - e[i], q[i] - e[i]};
        const Vec2 normals[2] = {-axes[i], axes[i]};
        for (int side = 0; side < 2; ++side) {
            bool m0, m1;
            // A miss can leave t0, t1 and the normals partly updated, so they mean nothing after
            // false.
            if (!ClipStep(ds[side], ns[side], t0, t1, m0, m1)) return false;
            if (m0) n0 = normals[side];
            if (m1) n1 = normals[side];
            changed = changed || m0 || m1;
        }
    }
    return true;
}

bool FindArea(const Vec2& o, const Vec2& d, float u, const BoundingArea2& area, Hits& hits)
{
    switch (area.GetKind()) {
    case BoundingArea2::KIND_AABB: return FindBox(o, d, u, static_cast<const AABB2&>(area), hits);
    case BoundingArea2::KIND_OBB: return FindOrientedBox(o, d, u, static_cast<const OBB2&>(area), hits);
    case BoundingArea2::KIND_SPHERE: return FindCircle(o, d, u, static_cast<const Sphere2&>(area), hits);
    default: return false;
    }
}

bool TestArea(const Vec2& o, const Vec2& d, float u, bool segment, const BoundingArea2& area)
{
    int kind = area.GetKind();
    if (kind == BoundingArea2::KIND_SPHERE) {
        const Sphere2& c = static_cast<const Sphere2&>(area);
        // The segment form reuses the find form and drops its hits. FindCircle looks for crossings
        // of the outline, so a segment wholly inside the circle is a miss here.
        Hits hits;
        return segment ? FindCircle(o, d, u, c, hits) : RayTestsCircle(o, d, c);
    }
    if (kind == BoundingArea2::KIND_AABB) {
        const AABB2& b = static_cast<const AABB2&>(area);
        // With its centre and half size the box can pass as an oriented one with unit axes: (0, 0)
        // to (4, 2) becomes centre (2, 1), half (2, 1).
        Vec2 center = (b.m_min + b.m_max) * 0.5f, half = (b.m_max - b.m_min) * 0.5f;
        if (!segment) return RayTestsBox(o, d, center, half);
        return SegmentTestsOrientedBox(o, d, u, ObbValue(center, half, Vec2(1, 0), Vec2(0, 1)));
    }
    if (kind != BoundingArea2::KIND_OBB) return false;
    const OBB2& b = static_cast<const OBB2&>(area);
    return segment ? SegmentTestsOrientedBox(o, d, u, b) : RayTestsOrientedBox(o, d, b);
}

} // namespace

// Each axis gives the t interval in which the line is between two faces; what both share with [0,
// u] is inside the box. From (-5, 0) along (1, 0), a box from (-1, -1) to (1, 1) gives contacts at
// 4 and 6.
bool FindBox(const Vec2& o, const Vec2& d, float u, const BoxValue& box, Hits& hits)
{
    float t0 = 0.0f, t1 = u;
    Vec2 n0, n1;
    if (d.x == 0.0f) {
        // Parallel to the slab, the line stays on one side of each face, so the origin alone
        // decides and no division by 0 takes place.
        if (o.x < box.m_min.x || o.x > box.m_max.x) return false;
    } else {
        float inv = 1.0f / d.x;
        float a = (box.m_min.x - o.x) * inv, b = (box.m_max.x - o.x) * inv;
        if (a > b) std::swap(a, b);
        // An origin inside the slab has a <= 0 and leaves t0 at 0, which later means that there is
        // no entry contact.
        if (a > 0.0f) {
            t0 = a;
            n0 = box.m_min.x > o.x ? Vec2(-1.0f, 0.0f) : Vec2(1.0f, 0.0f);
        }
        if (b < u) {
            t1 = b;
            n1 = o.x < box.m_max.x ? Vec2(-1.0f, 0.0f) : Vec2(1.0f, 0.0f);
        }
        if (t0 > t1 || t1 < 0.0f || t0 > u) return false;
    }
    if (d.y == 0.0f) {
        if (o.y < box.m_min.y || o.y > box.m_max.y) return false;
        n0 = d.x > 0.0f ? Vec2(-1.0f, 0.0f) : Vec2(1.0f, 0.0f);
        n1 = -n0;
    } else {
        float inv = 1.0f / d.y;
        float a = (box.m_min.y - o.y) * inv, b = (box.m_max.y - o.y) * inv;
        if (a > b) std::swap(a, b);
        // Strict: on a tie the x slab's values stand.
        if (a > t0) {
            t0 = a;
            n0 = box.m_min.y > o.y ? Vec2(0.0f, -1.0f) : Vec2(0.0f, 1.0f);
        }
        if (b < t1) {
            t1 = b;
            n1 = o.y < box.m_max.y ? Vec2(0.0f, -1.0f) : Vec2(0.0f, 1.0f);
        }
        if (t0 > t1 || t1 < 0.0f || t0 > u) return false;
    }
    hits.m_count = 0;
    // An end still at 0 or u was not set by a face, so it is no contact. Equal ends, as when a
    // corner is touched, give one contact instead of two.
    if (t0 != t1 && t1 < u) {
        if (t0 > 0.0f) AddHit(hits, t0, n0);
        AddHit(hits, t1, n1);
    } else if (t0 > 0.0f) {
        AddHit(hits, t0, n0);
    }
    return hits.m_count > 0;
}

bool FindOrientedBox(const Vec2& o, const Vec2& d, float u, const ObbValue& box, Hits& hits)
{
    Vec2 q = o - box.m_center;
    float qs[2] = {q.Dot(box.m_axis[0]), q.Dot(box.m_axis[1])};
    float ds[2] = {d.Dot(box.m_axis[0]), d.Dot(box.m_axis[1])};
    const float e[2] = {box.m_extents.x, box.m_extents.y};
    float t0 = 0.0f, t1 = u;
    Vec2 n0, n1;
    bool changed;
    if (!ClipFrame(qs, ds, e, box.m_axis, t0, t1, n0, n1, changed) || !changed) return false;
    hits.m_count = 0;
    // Ends that moved are contacts. Unlike FindBox, a line through just a corner can give two
    // contacts with the same t.
    if (t0 != 0.0f) {
        AddHit(hits, t0, n0);
        if (t1 != u) AddHit(hits, t1, n1);
    } else if (t1 != u) {
        AddHit(hits, t1, n1);
    }
    return hits.m_count > 0;
}

bool FindCircle(const Vec2& o, const Vec2& d, float u, const CircleValue& circle, Hits& hits)
{
    Vec2 q = o - circle.m_center;
    float b = d.Dot(q);
    // For a unit D the crossings solve t^2 + 2bt + c = 0, so t = -b -/+ sqrt(b^2 - c). From (-5,
    // 0) along (1, 0) at a circle of radius 2 around the origin: b = -5, c = 21, disc = 4, t = 3
    // and 7.
    float disc = b * b - (q.SquaredLength() - circle.m_radius * circle.m_radius);
    hits.m_count = 0;
    if (disc > TOL) {
        float s = std::sqrt(disc);
        float t0 = -b - s, t1 = -b + s;
        if (t0 > u || t1 < 0.0f) return false;
        if (t1 > u) {
            if (t0 < 0.0f) return false;
            AddHit(hits, t0, Vec2());
        } else if (t0 < 0.0f) {
            AddHit(hits, t1, Vec2());
        } else {
            AddHit(hits, t0, Vec2());
            AddHit(hits, t1, Vec2());
        }
    } else if (disc < -TOL) {
        return false;
    } else {
        // Within the tolerance around 0 the line counts as a tangent with the single root -b.
        float t = -b;
        if (t < 0.0f || t > u) return false;
        AddHit(hits, t, Vec2());
    }
    // The first contact's normal faces out of the circle, a second one's in.
    for (int i = 0; i < hits.m_count; ++i) {
        // The side goes by slot, not by entry or exit: from an origin inside, the exit is contact
        // 0 and its normal faces out.
        Vec2 fromCenter = o + d * hits.m_t[i] - circle.m_center;
        hits.m_normal[i] = UnitOrZero(i == 0 ? fromCenter : -fromCenter);
    }
    return true;
}

bool RayTestsBox(const Vec2& o, const Vec2& d, const Vec2& center, const Vec2& half)
{
    Vec2 q = o - center;
    // Outside a slab and not moving towards it, the ray can't reach the box. The last test
    // compares distances across the ray: q = (-5, 0), d = (1, 1), half = (1, 1) gives 5 <= 2, a
    // miss.
    if (std::fabs(q.x) > half.x && q.x * d.x >= 0.0f) return false;
    if (std::fabs(q.y) > half.y && q.y * d.y >= 0.0f) return false;
    return std::fabs(d.x * q.y - d.y * q.x) <= half.x * std::fabs(d.y) + half.y * std::fabs(d.x);
}

bool RayTestsOrientedBox(const Vec2& o, const Vec2& d, const ObbValue& box)
{
    Vec2 q = o - box.m_center;
    const float e[2] = {box.m_extents.x, box.m_extents.y};
    for (int i = 0; i < 2; ++i) {
        float qi = q.Dot(box.m_axis[i]);
        if (std::fabs(qi) > e[i] && qi * d.Dot(box.m_axis[i]) >= 0.0f) return false;
    }
    // Both sides of the comparison take absolute values and scale with d, so neither the sign of
    // Perp nor the length of d matters.
    Vec2 p = d.Perp();
    return std::fabs(q.Dot(p)) <=
           e[0] * std::fabs(box.m_axis[0].Dot(p)) + e[1] * std::fabs(box.m_axis[1].Dot(p));
}

bool RayTestsCircle(const Vec2& o, const Vec2& d, const CircleValue& circle)
{
    Vec2 q = o - circle.m_center;
    float c = q.SquaredLength() - circle.m_radius * circle.m_radius;
    if (c < 0.0f) return true;
    float dq = d.Dot(q);
    // Outside the circle, a ray that does not approach the centre misses. A zero direction also
    // ends here, before the division by a.
    if (dq >= 0.0f) return false;
    float a = d.Dot(d);
    float bb = 2.0f * dq / a;
    float disc = bb * bb - 4.0f * c / a;
    if (disc < 0.0f) return false;
    float root = std::sqrt(disc);
    float nearer = std::fmin((-bb + root) / 2.0f, (-bb - root) / 2.0f);
    return nearer >= 0.0f;
}

bool SegmentTestsOrientedBox(const Vec2& o, const Vec2& d, float length, const ObbValue& box)
{
    // A separating-axis test on the segment's midpoint and half-length, so a segment wholly inside
    // hits. Length 4 along (1, 0) from the origin against centre (5, 0), extents (2, 1): 3 <= 2 +
    // 2 on x, a hit.
    float h = length / 2.0f;
    Vec2 q = o + d * length / 2.0f - box.m_center;
    const float e[2] = {box.m_extents.x, box.m_extents.y};
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(q.Dot(box.m_axis[i])) > e[i] + h * std::fabs(d.Dot(box.m_axis[i]))) return false;
    }
    Vec2 p = d.Perp();
    return std::fabs(q.Dot(p)) <=
           e[0] * std::fabs(box.m_axis[0].Dot(p)) + e[1] * std::fabs(box.m_axis[1].Dot(p));
}

bool Cast(const Vec2& o, const Vec2& d, float u, bool segment, const BoundingArea2& area,
          ContactSet2* contacts)
{
    // The empty marker must not reach the arithmetic: the square of an empty circle's radius
    // overflows to infinity, and RayTestsCircle would then see every finite origin as inside.
    if (IsEmptyArea(area)) return false;
    if (!contacts) return TestArea(o, d, u, segment, area);
    Hits hits;
    if (!FindArea(o, d, u, area, hits)) return false;
    // A set that keeps one contact is offered just the nearer one, so KEEP_FARTHEST compares first
    // contacts across shapes and never sees this shape's second.
    int used = contacts->KeepsOne() ? 1 : hits.m_count;
    for (int i = 0; i < used; ++i) contacts->Add(o + d * hits.m_t[i], hits.m_normal[i], hits.m_t[i]);
    return true;
}

bool ClipBox(const Vec2& o, const Vec2& d, const BoxValue& box, float& t0, float& t1)
{
    t0 = 0.0f;
    t1 = NumberTraits<float>::MAX_REAL;
    const float ds[4] = {d.x, -d.x, d.y, -d.y};
    const float ns[4] = {box.m_min.x - o.x, o.x - box.m_max.x, box.m_min.y - o.y, o.y - box.m_max.y};
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        bool m0, m1;
        if (!ClipStep(ds[i], ns[i], t0, t1, m0, m1)) return false;
        changed = changed || m0 || m1;
    }
    // A zero direction from inside the box moves neither end and so returns false.
    return changed;
}

bool ClipOrientedBox(const Vec2& o, const Vec2& d, const ObbValue& box, float& t0, float& t1)
{
    Vec2 q = o - box.m_center;
    float qs[2] = {q.Dot(box.m_axis[0]), q.Dot(box.m_axis[1])};
    float ds[2] = {d.Dot(box.m_axis[0]), d.Dot(box.m_axis[1])};
    const float e[2] = {box.m_extents.x, box.m_extents.y};
    t0 = 0.0f;
    t1 = NumberTraits<float>::MAX_REAL;
    Vec2 n0, n1;
    bool changed;
    return ClipFrame(qs, ds, e, box.m_axis, t0, t1, n0, n1, changed) && changed;
}

} // namespace LineCast
} // namespace Scene
} // namespace Pellux
