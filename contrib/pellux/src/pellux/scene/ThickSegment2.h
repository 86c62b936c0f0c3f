#pragma once
// A segment swept by a half-width on both sides: the oriented box along the
// segment. It only answers hit or miss and leaves a contact set untouched.
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Segment2.h"

namespace Pellux {
namespace Scene {

class ThickSegment2 : public Segment2 {
public:
    ThickSegment2() = default;
    ThickSegment2(const Vec2& origin, const Vec2& direction, float length, float halfWidth)
        : Segment2(origin, direction, length), m_halfWidth(halfWidth)
    {
    }

    // The oriented-box overlap of GetBox() with the area.
    bool Intersect(const BoundingArea2& area, ContactSet2* contacts) const override;
    void DebugRender(void* context, unsigned color) const override;

    // Centre at the midpoint, extents (length / 2, half-width), axis 0 along
    // the direction and axis 1 across it.
    OBB2 GetBox() const;

    float m_halfWidth = 0;
};

} // namespace Scene
} // namespace Pellux
