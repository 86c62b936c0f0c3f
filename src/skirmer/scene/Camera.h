#pragma once
// Which rectangle of the world is on screen, and how a height above the
// ground is projected onto it. World coordinates are canvas pixels with y
// growing downward; the position is the world point at the screen centre.
#include "pellux/math/Vector2.h"
#include "pellux/math/Vector3.h"
#include "pellux/scene/AABB2.h"

namespace Skirmer {
namespace Scene {

class Camera {
public:
    typedef Pellux::Math::Vector2<float> Vec2;
    typedef Pellux::Math::Vector3<float> Vec3;

    // At (0, 0), both view boxes a single point at the origin, 45 degrees.
    Camera();

    // Screen-y offset of a height: -cos(90 - angle degrees) x height, so a
    // positive height is drawn higher up (0.70710671 x height at 45 degrees).
    float GetHeightOffset(float height) const;
    // The ground point at which a point at height z is drawn.
    Vec2 ProjectToWorld(const Vec3& point) const;
    // The same relative to the camera position, that is to the screen centre.
    Vec2 ProjectToView(const Vec3& point) const;

    // Moves the camera; the world view box follows, keeping the local box's
    // offset from the position.
    void SetPosition(const Vec2& position);
    // A viewport of width x height pixels centred on the position.
    void SetViewSize(float width, float height);

    Vec2 m_position;
    Pellux::Scene::AABB2 m_localView; // relative to the position
    Pellux::Scene::AABB2 m_worldView; // minimum: the world point at the top-left pixel
    float m_angle;                    // degrees
};

} // namespace Scene
} // namespace Skirmer
