#pragma once
// A ray swept by a half-width on both sides. It only answers hit or miss and
// leaves a contact set untouched.
#include "pellux/scene/Ray2.h"

namespace Pellux {
namespace Scene {

class ThickRay2 : public Ray2 {
public:
    ThickRay2() = default;
    ThickRay2(const Vec2& origin, const Vec2& direction, float halfWidth)
        : Ray2(origin, direction), m_halfWidth(halfWidth)
    {
    }

    // The ray's test form against the shape grown by the half-width across
    // the direction.
    bool Intersect(const BoundingArea2& area, ContactSet2* contacts) const override;
    void DebugRender(void* context, unsigned color) const override;

    float m_halfWidth = 0;
};

} // namespace Scene
} // namespace Pellux
