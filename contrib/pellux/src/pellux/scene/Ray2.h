#pragma once
// An endless ray from an origin along a unit direction.
//
// Its test form against a box answers whether the endless line through the
// ray, beyond the origin side, crosses the box; against a circle it also
// hits when the origin lies strictly inside.
#include "pellux/math/Ray2.h"
#include "pellux/scene/AbstractLine2.h"

namespace Pellux {
namespace Scene {

class AABB2;
class OBB2;
class Segment2;

class Ray2 : public AbstractLine2, public Math::Ray2<float, Vec2> {
public:
    Ray2() = default;
    Ray2(const Vec2& origin, const Vec2& direction) : Math::Ray2<float, Vec2>(origin, direction) {}

    bool Intersect(const BoundingArea2& area, ContactSet2* contacts) const override;
    // A line from the origin 250 units along the direction, with a short tick
    // across the origin.
    void DebugRender(void* context, unsigned color) const override;

    // The part of the ray inside the box as a segment. False, with out the
    // whole ray (length the largest float), when the ray misses or the box
    // does not bound it; a ray that only touches the box gives a segment of
    // length 0 at the touching point.
    virtual bool Clip(const AABB2& box, Segment2& out) const;
    virtual bool Clip(const OBB2& box, Segment2& out) const;
};

} // namespace Scene
} // namespace Pellux
