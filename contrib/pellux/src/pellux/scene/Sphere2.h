#pragma once
// The circle: characters' bodies, talk areas and attack reach.
#include "pellux/scene/BoundingArea2.h"

namespace Pellux {
namespace Scene {

class Sphere2 : public BoundingArea2, public CircleValue {
public:
    // Radius 0 at the origin.
    Sphere2();
    Sphere2(const Sphere2&) = default;
    Sphere2(const Vec2& center, float radius);
    Sphere2(float x, float y, float radius);
    explicit Sphere2(float radius);
    explicit Sphere2(const BoundingArea2& other);
    Sphere2& operator=(const Sphere2&) = default;

    // Empty: the radius is exactly minus the largest float.
    void MakeEmpty() override;
    bool IsEmpty() const override;
    void SetPoint(const Vec2& p) override;
    bool IsPoint() const override;

    // A circle inside this one, or a box (an oriented box through its
    // enclosing box) whose farthest corner lies within the radius.
    bool Contains(const BoundingArea2& other) const override;
    bool Contains(const Vec2& p) const override;
    void SetFrom(const BoundingArea2& other) override;
    // The smallest circle around this one and the other shape's circle; an
    // empty circle becomes the other one.
    void Merge(const BoundingArea2& other) override;
    void Translate(const Vec2& v) override;
    void Scale(float s) override;
    // Does nothing: a circle looks the same turned.
    void Rotate(float angle) override;
    void DebugRender(void* context, unsigned color) const override;
};

} // namespace Scene
} // namespace Pellux
