#pragma once
// A segment from an origin along a unit direction for a length.
//
// Its test form against a box or oriented box is the separating-axis test of
// the segment and the box, so it hits a segment lying wholly inside the box,
// which the find form reports no contact for.
#include "pellux/math/Segment2.h"
#include "pellux/scene/AbstractLine2.h"

namespace Pellux {
namespace Scene {

class Segment2 : public AbstractLine2, public Math::Segment2<float, Vec2> {
public:
    Segment2() = default;
    Segment2(const Vec2& origin, const Vec2& direction, float length)
        : Math::Segment2<float, Vec2>(origin, direction, length)
    {
    }

    bool Intersect(const BoundingArea2& area, ContactSet2* contacts) const override;
    // The segment, with a short tick across the origin.
    void DebugRender(void* context, unsigned color) const override;
};

} // namespace Scene
} // namespace Pellux
