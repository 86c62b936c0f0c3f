#pragma once
// The casts shared by rays and segments: points O + t x D for t in [0, U],
// U the largest float for rays and the length for segments.
//
// The find forms report up to two contacts, the nearer first. Their normal
// conventions are relied on by the movement code that slides along them:
// - box: the entry normal faces out of the box; the exit normal is (-1, 0)
//   or (0, -1) while the origin lies below the box's maximum on the exit
//   axis, else (1, 0) or (0, 1), so it points inward for lines heading in +x
//   or +y; a line with D.y = 0 takes both normals from its direction instead,
//   (-1, 0) and (1, 0) for D.x > 0, (1, 0) and (-1, 0) otherwise;
// - oriented box: both normals face out of the box;
// - circle: the first contact's normal faces out, a second contact's in.
// A line starting inside a shape reports its exit point; a segment ending
// inside reports its entry point; a segment wholly inside a box reports
// nothing, although the box test form says it hits.
#include "pellux/scene/AbstractLine2.h"

namespace Pellux {
namespace Scene {
namespace LineCast {

struct Hits {
    Vec2 m_normal[2];
    float m_t[2];
    int m_count = 0;
};

bool FindBox(const Vec2& o, const Vec2& d, float u, const BoxValue& box, Hits& hits);
bool FindOrientedBox(const Vec2& o, const Vec2& d, float u, const ObbValue& box, Hits& hits);
bool FindCircle(const Vec2& o, const Vec2& d, float u, const CircleValue& circle, Hits& hits);

// Ray test forms; the circle form does not need a unit direction.
bool RayTestsBox(const Vec2& o, const Vec2& d, const Vec2& center, const Vec2& half);
bool RayTestsOrientedBox(const Vec2& o, const Vec2& d, const ObbValue& box);
bool RayTestsCircle(const Vec2& o, const Vec2& d, const CircleValue& circle);
// Segment test form against a box given as an oriented one.
bool SegmentTestsOrientedBox(const Vec2& o, const Vec2& d, float length, const ObbValue& box);

// The find or test form against any area, adding found contacts to the set.
bool Cast(const Vec2& o, const Vec2& d, float u, bool segment, const BoundingArea2& area,
          ContactSet2* contacts);

// Clips [0, largest float] of the ray to the box; false on a miss or when
// nothing was clipped. t0 and t1 are the clipped interval.
bool ClipBox(const Vec2& o, const Vec2& d, const BoxValue& box, float& t0, float& t1);
bool ClipOrientedBox(const Vec2& o, const Vec2& d, const ObbValue& box, float& t0, float& t1);

} // namespace LineCast
} // namespace Scene
} // namespace Pellux
