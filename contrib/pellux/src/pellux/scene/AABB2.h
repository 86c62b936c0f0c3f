#pragma once
// The axis-aligned box: render extents, tree nodes and most obstacles.
#include "pellux/scene/BoundingArea2.h"

namespace Pellux {
namespace Scene {

class AABB2 : public BoundingArea2, public BoxValue {
public:
    // A single point at the origin.
    AABB2();
    AABB2(const AABB2&) = default;
    AABB2(const Vec2& center, const Vec2& halfSize);
    AABB2(float cx, float cy, float width, float height);
    explicit AABB2(const BoundingArea2& other);
    AABB2& operator=(const AABB2&) = default;

    // Empty: only max is looked at.
    void MakeEmpty() override;
    bool IsEmpty() const override;
    void SetPoint(const Vec2& p) override;
    bool IsPoint() const override;

    // Contains: the other shape's enclosing box lies inside, touching allowed.
    bool Contains(const BoundingArea2& other) const override;
    bool Contains(const Vec2& p) const override;
    void SetFrom(const BoundingArea2& other) override;
    // Grows to hold the other shape's enclosing box; an empty box becomes it.
    void Merge(const BoundingArea2& other) override;
    // Translate, Scale and Rotate leave an empty box empty.
    void Translate(const Vec2& v) override;
    // Scales the half-size about the centre.
    void Scale(float s) override;
    // Becomes the box around itself turned by angle (radians) about its centre.
    void Rotate(float angle) override;
    void DebugRender(void* context, unsigned color) const override;
};

} // namespace Scene
} // namespace Pellux
