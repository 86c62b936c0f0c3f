#pragma once
// The oriented box: a centre, half-lengths and two axes. Thick segments and
// rotated obstacles use it.
#include "pellux/scene/BoundingArea2.h"

namespace Pellux {
namespace Scene {

class OBB2 : public BoundingArea2, public ObbValue {
public:
    // Size 0 at the origin with the unit axes.
    OBB2();
    OBB2(const OBB2&) = default;
    OBB2(const Vec2& center, const Vec2& extents, const Vec2& axis0, const Vec2& axis1);
    OBB2& operator=(const OBB2&) = default;

    // The separating-axis test; boxes that touch overlap.
    static bool Intersects(const OBB2& a, const OBB2& b);
    using BoundingArea2::Intersects;

    // Empty: both extents at minus the largest float; the axes are kept.
    void MakeEmpty() override;
    bool IsEmpty() const override;
    void SetPoint(const Vec2& p) override;
    bool IsPoint() const override;

    // Containment of shapes is not answered for oriented boxes: always false.
    bool Contains(const BoundingArea2& other) const override;
    bool Contains(const Vec2& p) const override;
    void SetFrom(const BoundingArea2& other) override;
    // Does nothing: nothing grows oriented boxes.
    void Merge(const BoundingArea2& other) override;
    void Translate(const Vec2& v) override;
    // Divides the extents by s, and sets them to the largest float when s is
    // 0. This is the inverse of the other shapes' Scale; callers that size
    // oriented boxes rely on it.
    void Scale(float s) override;
    // Turns the axes by angle (radians), adding to the current orientation;
    // axis 1 is rebuilt as (axis0.y, -axis0.x).
    void Rotate(float angle) override;
    void DebugRender(void* context, unsigned color) const override;
};

} // namespace Scene
} // namespace Pellux
